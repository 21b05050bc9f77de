// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/run.h"

#include "system/chainimpl.h"

#include <algorithm>

namespace trelivo {

using detail::Banks;
using detail::RecentFailures;
using detail::SettleTables;

namespace {

// Columns gathered before the lanes judge them: small enough to stay in the
// first-level cache (3 KB with their outcomes), large enough that the calls
// into the kernels, through pointers, cost little per column.
constexpr int kBatch = 256;

// Counts an accepted column, stored unless every column is counted; true
// when it was the one judging ends at.
bool store(std::uint32_t column, int stopAt, RunResult& r)
{
    if (stopAt == 0) {
        ++r.colfin;
        return false;
    }
    r.colris.push_back(columnFromMask(column));
    return ++r.colfin == stopAt;
}

// Combinations between two looks at whether judging is cancelled.
constexpr std::int64_t kCancelInterval = 1 << 13;

// Counts or stores the judged columns of a batch in order. Returns how many
// were taken: all of them, or those up to the one judging ends at.
int settle(const FilterChain::Tables& t, const std::uint32_t* columns, const std::uint32_t* fail,
           const std::uint32_t* shape, int n, int stopAt, Banks& banks, RecentFailures& recent, RunResult& r)
{
    const SettleTables tables{t.forma.data(), &t.archive};
    for (int i = t.settleKernel(tables, columns, fail, shape, 0, n, banks, recent); i < n;
         i = t.settleKernel(tables, columns, fail, shape, i + 1, n, banks, recent)) {
        if (store(columns[i], stopAt, r)) {
            r.stopped = true;
            return i + 1;
        }
    }
    return n;
}

// The run's judgement of n gathered columns: the lanes, the recent kernel,
// then settle in order. Returns how many were taken.
int judgeBatch(const FilterChain::Tables& t, const std::uint32_t* columns, int n, int stopAt, std::uint32_t* fail,
               std::uint32_t* shape, Banks& banks, RecentFailures& recent, RunResult& r)
{
    t.laneKernel(t.lanes, columns, n, fail, shape);
    if (t.recentKernel)
        t.recentKernel(columns, n, fail, recent.ring, recent.ringCount, t.archive.lo(), t.archive.hi());
    return settle(t, columns, fail, shape, n, stopAt, banks, recent, r);
}

void addBanks(const Banks& banks, RunResult& r)
{
    for (const auto& bank : banks)
        for (int c = 0; c < kCategories; ++c)
            r.elim[c] += bank[c];
}

} // namespace

RunResult runSystem(const SystemSigns& signs, std::span<const Column> archive, const FilterSettings& settings,
                    const ProgressFn& progress, VectorSet widest)
{
    RunOptions options;
    options.widest = widest;
    return runSystem(signs, archive, settings, options, progress);
}

namespace detail {

RunResult judgePieces(const FilterChain& chain, const ColumnAssembler& assembler,
                      std::span<const EnumerationPiece> pieces, const PieceLimits& limits, const ProgressFn& progress)
{
    RunResult r;
    const int stopAt = limits.stopAt;
    if (stopAt > 0)
        r.colris.reserve(static_cast<std::size_t>(std::min(stopAt, kAcceptedLimit + 1)));
    const FilterChain::Tables& tables = chain.tables();

    Banks banks = {};
    RecentFailures recent;
    std::uint32_t batch[kBatch];
    std::uint32_t fail[kBatch];
    std::uint32_t shape[kBatch];
    int pending = 0;
    std::int64_t taken = 0;
    bool cancelled = false;
    // Judges the pending columns; true when the run stops among them. Kept
    // out of line, while the sweeps' short loop is inlined into the walk.
    auto flush = [&]() __attribute__((noinline))
    {
        taken += judgeBatch(tables, batch, pending, stopAt, fail, shape, banks, recent, r);
        pending = 0;
        return r.stopped;
    };

    std::int64_t nextProgress = kProgressInterval;
    std::int64_t nextCheck = kCancelInterval;
    const auto sweep = [&](std::uint32_t baseMask, int first, int last) __attribute__((always_inline))
    {
        int n = pending;
        for (int p = first; p <= last; ++p) {
            batch[n++] = baseMask | assembler.sign(p);
            if (n == kBatch) {
                pending = n;
                if (flush())
                    return false;
                n = 0;
            }
        }
        pending = n;
        if (taken >= nextProgress) {
            nextProgress += kProgressInterval;
            if (progress)
                progress(taken, r.colfin);
        }
        if (taken >= nextCheck && limits.cancelled) {
            nextCheck += kCancelInterval;
            if (limits.cancelled()) {
                cancelled = true;
                return false;
            }
        }
        return true;
    };
    for (const EnumerationPiece& piece : pieces)
        if (!forEachSweepInPiece(assembler, piece, sweep))
            break;
    if (!r.stopped && !cancelled && pending > 0)
        flush();
    addBanks(banks, r);
    r.taken = taken;
    if (progress)
        progress(taken, r.colfin);
    return r;
}

RunResult judgeOneColumn(const FilterChain& chain, std::uint32_t column, int stopAt)
{
    RunResult r;
    Banks banks = {};
    RecentFailures recent;
    std::uint32_t fail[1];
    std::uint32_t shape[1];
    r.taken = judgeBatch(chain.tables(), &column, 1, stopAt, fail, shape, banks, recent, r);
    addBanks(banks, r);
    return r;
}

} // namespace detail

} // namespace trelivo
