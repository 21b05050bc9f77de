// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/run.h"

#include "system/chainimpl.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace trelivo {

using detail::ArchiveMemo;
using detail::Banks;
using detail::SettleTables;

namespace {

// Columns gathered before the lanes judge them: small enough to stay in the
// first-level cache (3 KB with their outcomes), large enough that the calls
// into the kernels, through pointers, cost little per column. A batch is
// judged once it holds at least kBatch columns: runs of columns are written
// four at a time, so the arrays have room for a stretch of a run past
// kBatch and the last vector's spill past that.
constexpr int kBatch = 256;
constexpr int kBatchRoom = kBatch + 64;
static_assert(kBatchRoom <= detail::kBatchRoomLimit);

// The combinations of a piece in run order, given in runs of columns:
// run(base, masks, count) stands for the columns base | masks[i] for
// i = 0..count - 1, in that order, and returns false to end the
// enumeration; then this returns false too. The same order as
// forEachSweepInPiece, in longer runs: for each set R of the piece's top
// free positions, every pair of the two lowest ones below R's lowest, the
// second lowest climbing slower. Those pairs are the first C(low, 2) of
// one table built for the piece, so a run is one copy; the walk's cost per
// column, which the sweeps of a few columns each made a fifth of the run's
// time, shrinks to that of the copy.
template <class Run>
bool forEachRunInPiece(const ColumnAssembler& a, const EnumerationPiece& piece, Run&& run)
{
    const int m = piece.rest;
    const int from = piece.from;
    const int below = piece.below;
    if (m < 1 || below - from < m || below > kNumbers || from < 0)
        return true;
    const std::uint32_t fixed = a.mask(piece.fixed);
    const std::uint32_t* signs = a.signs();
    if (m == 1)
        return run(fixed, signs + from, below - from);
    if (m == 2) {
        for (int y = from + 1; y < below; ++y)
            if (!run(fixed | signs[y], signs + from, y - from))
                return false;
        return true;
    }
    // Pairs (p, y), p < y, relative to from: row y holds y of them; four
    // spare entries for the copy's last vector.
    std::uint32_t pairs[kNumbers * (kNumbers - 1) / 2 + 4] = {};
    int n = 0;
    for (int y = 1; y < below - from; ++y)
        for (int p = 0; p < y; ++p)
            pairs[n++] = signs[from + y] | signs[from + p];
    // R as in forEachSweepInPiece: packed at 2..m - 1 above from, then its
    // numeric successors with as many bits (Gosper's step).
    const std::uint64_t end = std::uint64_t{1} << (below - from);
    std::uint64_t r = ((std::uint64_t{1} << (m - 2)) - 1) << 2;
    do {
        const int low = std::countr_zero(r);
        if (!run(fixed | a.mask(r << from), pairs, low * (low - 1) / 2))
            return false;
        const std::uint64_t t = r | (r - 1);
        r = (t + 1) | (((~t & (t + 1)) - 1) >> (std::countr_zero(r) + 1));
    } while (r < end);
    return true;
}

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

// The category of tally slot s (LaneTally).
constexpr std::array<std::int8_t, 32> kSlotCategory = [] {
    std::array<std::int8_t, 32> c{};
    for (int s = 0; s < kStepCount; ++s)
        c[static_cast<std::size_t>(s)] = static_cast<std::int8_t>(kCategoryOfStep[static_cast<std::size_t>(s)]);
    for (int k = TutteSingole; k <= AltreCombinazioni; ++k)
        c[static_cast<std::size_t>(detail::kTallyShapeSlot + k - TutteSingole)] = static_cast<std::int8_t>(k);
    return c;
}();

// Adds the tally's counts to the banks and empties it.
void drainTally(detail::LaneTally& tally, Banks& banks)
{
    for (int p = 0; p < detail::kTallyPlanes; ++p) {
        for (int lane = 0; lane < detail::kTallyLanes; ++lane) {
            for (std::uint32_t w = tally.planes[p][lane]; w != 0; w &= w - 1)
                banks[0][kSlotCategory[static_cast<std::size_t>(std::countr_zero(w))]] += std::int64_t{1} << p;
            tally.planes[p][lane] = 0;
        }
    }
    tally.adds = 0;
}

// Vectors a tally kernel call may add at most: a batch of four-lane vectors.
constexpr int kTallyAddsPerBatch = (kBatchRoom + 3) / 4;

// Counts or stores the survivors of a judged batch in order; the lanes have
// counted every other column already. Returns how many columns were taken:
// all of them, or those up to the one judging ends at, in which case the
// columns after it that the lanes counted are taken out of the counts again.
int settle(const FilterChain::Tables& t, const std::uint32_t* columns, const std::uint32_t* fail,
           const std::uint32_t* shape, const std::uint64_t* live, int n, int stopAt, Banks& banks, ArchiveMemo& memo,
           RunResult& r)
{
    const SettleTables tables{&t.archive};
    for (int i = t.settleKernel(tables, columns, live, 0, n, banks, memo); i < n;
         i = t.settleKernel(tables, columns, live, i + 1, n, banks, memo)) {
        if (store(columns[i], stopAt, r)) {
            r.stopped = true;
            for (int later = i + 1; later < n; ++later) {
                const std::uint32_t f = fail[later] & ~stepBit(StepArchivio);
                if (f == 0)
                    continue; // a survivor, not counted yet
                const int step = std::countr_zero(f);
                --banks[0][step == StepForma ? t.forma[shape[later]] : kCategoryOfStep[step]];
            }
            return i + 1;
        }
    }
    return n;
}

// What judging a run's batches keeps from one batch to the next besides the
// result: the counts of the lanes and of the settling, and the whole-archive
// step's memory (the last base, its planes, the coupons that rejected the
// last columns). `fixed`: the numbers every column of the run has.
struct Counting {
    Counting(const ArchiveTest& archive, std::uint32_t fixed)
        : planes(static_cast<std::size_t>(archive.blocks()) * ArchiveTest::kPlanesPerBlock)
    {
        memo.planes = planes.data();
        // Enough numbers besides the fixed ones for a lead, p and y.
        memo.steady = std::popcount(fixed) <= kColumnSize - 3 ? fixed : 0;
        if (archive.testsCoupons())
            memo.baseCoupon = memo.columnCoupon = archive.coupon(0);
    }
    // The memo points into planes.
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;

    detail::LaneTally tally;
    Banks banks = {};
    std::vector<ArchiveTest::Slice> planes;
    ArchiveMemo memo;
};

// The run's judgement of n gathered columns (at most kBatchRoom): the lanes,
// then settle in order. Returns how many were taken.
// fail, shape and live have room for the n columns.
int judgeBatch(const FilterChain::Tables& t, const std::uint32_t* columns, int n, int stopAt, std::uint32_t* fail,
               std::uint32_t* shape, std::uint64_t* live, Counting& c, RunResult& r)
{
    if (c.tally.adds > (1 << detail::kTallyPlanes) - 1 - kTallyAddsPerBatch)
        drainTally(c.tally, c.banks);
    const int survivors = t.laneKernel(t.lanes, columns, n, fail, shape, c.tally, live);
    if (survivors == 0)
        return n;
    return settle(t, columns, fail, shape, live, n, stopAt, c.banks, c.memo, r);
}

// The counts into the result; the counting is emptied.
void addBanks(Counting& c, RunResult& r)
{
    drainTally(c.tally, c.banks);
    const Banks& banks = c.banks;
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
    // No room is reserved for the accepted columns: most chunks of a run on
    // several threads accept none, and freeing 154 reservations of 501
    // columns (16 KB each, made on the helpers' own heaps) in the join cost
    // 80 us of a 13 ms run on 8 threads.
    RunResult r;
    const int stopAt = limits.stopAt;
    const FilterChain::Tables& tables = chain.tables();

    Counting counting(tables.archive, assembler.mask(0));
    std::uint32_t batch[kBatchRoom];
    std::uint32_t fail[kBatchRoom];
    std::uint32_t shape[kBatchRoom];
    std::uint64_t live[(kBatchRoom + 63) / 64];
    int pending = 0;
    std::int64_t taken = 0;
    bool cancelled = false;
    // Judges the pending columns; true when the run stops among them. Kept
    // out of line, while the copy of a run is inlined into the walk.
    auto flush = [&]() __attribute__((noinline))
    {
        taken += judgeBatch(tables, batch, pending, stopAt, fail, shape, live, counting, r);
        pending = 0;
        return r.stopped;
    };

    std::int64_t nextProgress = kProgressInterval;
    std::int64_t nextCheck = kCancelInterval;
    const auto columns = [&](std::uint32_t baseMask, const std::uint32_t* masks, int count)
        __attribute__((always_inline))
    {
        // The run's columns, four at a time; the last vector's spare lanes
        // are written past them and overwritten by the next run.
        const Four base = Four{} + baseMask;
        while (count > 0) {
            const int take = std::min(count, kBatchRoom - 4 - pending);
            std::uint32_t* out = batch + pending;
            for (int i = 0; i < take; i += 4) {
                Four v;
                std::memcpy(&v, masks + i, sizeof v);
                v |= base;
                std::memcpy(out + i, &v, sizeof v);
            }
            pending += take;
            masks += take;
            count -= take;
            if (pending >= kBatch && flush())
                return false;
        }
        if (taken >= nextProgress) {
            // From where this call stands: a whole interval after the last
            // call, never less.
            nextProgress = taken + kProgressInterval;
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
        if (!forEachRunInPiece(assembler, piece, columns))
            break;
    if (!r.stopped && !cancelled && pending > 0)
        flush();
    addBanks(counting, r);
    r.taken = taken;
    if (progress)
        progress(taken, r.colfin);
    return r;
}

RunResult judgeOneColumn(const FilterChain& chain, std::uint32_t column, int stopAt)
{
    RunResult r;
    Counting counting(chain.tables().archive, 0);
    std::uint32_t fail[1];
    std::uint32_t shape[1];
    std::uint64_t live[1];
    r.taken = judgeBatch(chain.tables(), &column, 1, stopAt, fail, shape, live, counting, r);
    addBanks(counting, r);
    return r;
}

} // namespace detail

} // namespace trelivo
