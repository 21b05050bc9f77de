#include "system/run.h"

#include "system/chainimpl.h"

#include <algorithm>
#include <array>

namespace trelivo {

using detail::Banks;
using detail::RecentFailures;
using detail::SettleTables;

namespace {

// Columns gathered before the lanes judge them: small enough to stay in the
// first-level cache, large enough to keep the lanes busy.
constexpr int kBatch = 64;

// Stores an accepted column; true when it was the 501st.
bool store(std::uint32_t column, RunResult& r)
{
    r.colris.push_back(columnFromMask(column));
    return ++r.colfin > kAcceptedLimit;
}

// Counts or stores the judged columns of a batch in order. Returns how many
// were taken: all of them, or those up to the 501st accepted one.
int settle(const FilterChain::Tables& t, const std::uint32_t* columns, const std::uint32_t* fail,
           const std::uint32_t* shape, int n, Banks& banks, RecentFailures& recent, RunResult& r)
{
    const SettleTables tables{t.forma.data(), &t.archive};
    for (int i = t.settleKernel(tables, columns, fail, shape, 0, n, banks, recent); i < n;
         i = t.settleKernel(tables, columns, fail, shape, i + 1, n, banks, recent)) {
        if (store(columns[i], r)) {
            r.stopped = true;
            return i + 1;
        }
    }
    return n;
}

} // namespace

RunResult runSystem(const SystemSigns& signs, std::span<const Column> archive,
                    const FilterSettings& settings, const ProgressFn& progress, VectorSet widest)
{
    RunResult r;
    r.colris.reserve(kAcceptedLimit + 1);
    const ColumnAssembler assembler(signs);
    const FilterChain chain(settings, archive, widest);
    const FilterChain::Tables& tables = chain.tables();
    const int nsv = static_cast<int>(signs.variable.size());
    const int k = kColumnSize - static_cast<int>(signs.fixed.size());

    Banks banks = {};
    RecentFailures recent;
    std::uint32_t batch[kBatch];
    std::uint32_t fail[kBatch];
    std::uint32_t shape[kBatch];
    int pending = 0;
    std::int64_t taken = 0;
    // Judges the pending columns; true when the run stops among them. Kept
    // out of line, while the sweeps' short loop is inlined into the walk.
    auto flush = [&]() __attribute__((noinline)) {
        tables.laneKernel(tables.lanes, batch, pending, fail, shape);
        if (tables.recentKernel)
            tables.recentKernel(batch, pending, fail, recent.ring, recent.ringCount, tables.archive.lo(),
                                tables.archive.hi());
        taken += settle(tables, batch, fail, shape, pending, banks, recent, r);
        pending = 0;
        return r.stopped;
    };

    if (k == 0 && nsv <= kNumbers) {
        const std::uint32_t column = assembler.mask(0);
        taken = 1;
        const int category = detail::judgeColumn(tables, column);
        if (category != kAccepted)
            ++banks[0][category];
        else
            r.stopped = store(column, r);
    }
    std::int64_t nextProgress = kProgressInterval;
    forEachSweepIn(assembler, nsv, k, [&](std::uint32_t baseMask, int first, int last) __attribute__((always_inline)) {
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
        return true;
    });
    if (!r.stopped && pending > 0)
        flush();
    for (const auto& bank : banks)
        for (int c = 0; c < kCategories; ++c)
            r.elim[c] += bank[c];
    r.taken = taken;
    if (progress)
        progress(taken, r.colfin);
    return r;
}

} // namespace trelivo
