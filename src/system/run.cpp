// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/run.h"

#include "system/chainimpl.h"

#include <algorithm>
#include <cstring>

namespace trelivo {

using detail::Banks;
using detail::RecentFailures;
using detail::SettleTables;

namespace {

// Columns gathered before the lanes judge them: small enough to stay in the
// first-level cache (3 KB with their outcomes), large enough that the calls
// into the kernels, through pointers, cost little per column. A batch is
// judged once it holds at least kBatch columns: the sweep that fills it is
// written whole, four columns at a time, so the arrays have room for one
// sweep (at most 32 columns) and the last vector's spill past it.
constexpr int kBatch = 256;
constexpr int kBatchRoom = kBatch + 32 + 4;

// Four lanes of the baseline's 16-byte vectors.
using Four = std::uint32_t __attribute__((vector_size(16)));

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
    std::uint32_t batch[kBatchRoom];
    std::uint32_t fail[kBatchRoom];
    std::uint32_t shape[kBatchRoom];
    const std::uint32_t* const signs = assembler.signs();
    int pending = 0;
    std::int64_t taken = 0;
    bool cancelled = false;
    // Judges the pending columns; true when the run stops among them. Kept
    // out of line, while the sweeps' short loop is inlined into the walk.
    auto flush = [&]() __attribute__((noinline))
    {
        tables.laneKernel(tables.lanes, batch, pending, fail, shape);
        if (tables.recentKernel)
            tables.recentKernel(batch, pending, fail, recent.ring, recent.ringCount, tables.archive.lo(),
                                tables.archive.hi());
        taken += settle(tables, batch, fail, shape, pending, stopAt, banks, recent, r);
        pending = 0;
        return r.stopped;
    };

    std::int64_t nextProgress = kProgressInterval;
    std::int64_t nextCheck = kCancelInterval;
    const auto sweep = [&](std::uint32_t baseMask, int first, int last) __attribute__((always_inline))
    {
        // The sweep's columns, base | sign(p) for p = first..last, four at
        // a time; the last vector's spare lanes are written past them and
        // overwritten by the next sweep.
        const Four base = Four{} + baseMask;
        std::uint32_t* out = batch + pending;
        for (int p = first; p <= last; p += 4, out += 4) {
            Four v;
            std::memcpy(&v, signs + p, sizeof v);
            v |= base;
            std::memcpy(out, &v, sizeof v);
        }
        pending += last - first + 1;
        if (pending >= kBatch && flush())
            return false;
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
    for (const auto& bank : banks)
        for (int c = 0; c < kCategories; ++c)
            r.elim[c] += bank[c];
    r.taken = taken;
    if (progress)
        progress(taken, r.colfin);
    return r;
}

} // namespace detail

} // namespace trelivo
