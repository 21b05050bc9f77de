#include "system/run.h"

#include "system/chainimpl.h"

#include <algorithm>
#include <iterator>

namespace trelivo {

namespace {

// Columns gathered before the lanes judge them: small enough to stay in the
// first-level cache, large enough to keep the lanes busy.
constexpr int kBatch = 64;

// Rejections are counted in four banks, column by column in turn, so that a
// stretch of columns failing in one category does not wait on one memory
// cell; the banks are added up at the end.
using Banks = std::int64_t[4][kCategories];

// Stores an accepted column; true when it was the 501st.
bool store(std::uint32_t column, RunResult& r)
{
    r.colris.push_back(columnFromMask(column));
    return ++r.colfin > kAcceptedLimit;
}

// The two coupons that last rejected a column in the whole-archive step,
// and the last kRecentCoupons for the recent kernel (a ring; the oldest is
// replaced).
struct RecentFailures {
    std::uint32_t coupon[2] = {};
    int count = 0;
    std::uint32_t ring[detail::kRecentCoupons] = {};
    int ringCount = 0;
    int ringNext = 0;
};

bool archiveFails(const ArchiveTest& archive, std::uint32_t column, RecentFailures& recent)
{
    for (int i = 0; i < recent.count; ++i)
        if (archive.outside(column, recent.coupon[i]))
            return true;
    const int j = archive.failingCoupon(column);
    if (j < 0)
        return false;
    recent.coupon[1] = recent.coupon[0];
    recent.coupon[0] = archive.coupon(j);
    recent.count = std::min(recent.count + 1, 2);
    recent.ring[recent.ringNext] = recent.coupon[0];
    recent.ringNext = (recent.ringNext + 1) % detail::kRecentCoupons;
    recent.ringCount = std::min(recent.ringCount + 1, detail::kRecentCoupons);
    return true;
}

// Counts or stores the judged columns of a batch in order. Returns how many
// were taken: all of them, or those up to the 501st accepted one.
int settle(const FilterChain::Tables& t, const std::uint32_t* columns, const std::uint32_t* fail,
           const std::uint32_t* shape, int n, Banks& banks, RecentFailures& recent, RunResult& r)
{
    // The category of each step, the shape step's set per column from its
    // counters: a table look-up instead of a branch the processor would
    // mispredict.
    int categories[std::size(detail::kCategoryOfStep)];
    std::copy(std::begin(detail::kCategoryOfStep), std::end(detail::kCategoryOfStep), categories);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t f = fail[i];
        if (f != 0) {
            categories[detail::StepForma] = t.forma[shape[i]];
            ++banks[i & 3][categories[std::countr_zero(f)]];
        } else if (archiveFails(t.archive, columns[i], recent)) {
            ++banks[i & 3][detail::kCategoryArchive];
        } else if (store(columns[i], r)) {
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
