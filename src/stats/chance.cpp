// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/chance.h"

#include "common/bitcount.h"
#include "common/splitmix.h"
#include "system/chain.h"
#include "system/chancelevels.h"
#include "system/maskfeatures.h"
#include "system/run.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>

namespace trelivo {

// Sets a back-test's count of passed coupons beside what fairly drawn coupons would score. The
// chance level comes by one of two routes into the same structure: a fixed random sample judged
// against every archive prefix, which carries a margin, or exact counts over all possible coupons,
// which carry none. The comparison then joins that level with the Wilson interval of the observed
// share into a verdict. The long computations take threads, cancelling and progress from one
// ChanceWork and give nothing once cancelled.
static_assert(kAllCoupons == kPossibleCoupons);

WilsonInterval wilsonInterval(long long x, long long n)
{
    if (n <= 0)
        return {};
    const double nn = static_cast<double>(n);
    const double p = static_cast<double>(x) / nn;
    const double z2 = kZ95 * kZ95;
    const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
    // For 50 of 100, z2 is about 3.84, the centre stays 0.5 and half is about 0.096, so the
    // interval is about 0.404 to 0.596.
    const double half = kZ95 / (1 + z2 / nn) * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn));
    // At 0 of n and n of n the formula gives the end exactly, save for
    // rounding.
    return {x <= 0 ? 0.0 : std::max(0.0, centre - half), x >= n ? 1.0 : std::min(1.0, centre + half)};
}

ChanceVerdict chanceVerdict(long long passed, long long judged, double chance, double margin)
{
    if (judged < kVerdictMinimum)
        return ChanceVerdict::TooShort;
    // Both comparisons are strict and leave the margin to chance. With 50 of 100 passed (lower end
    // 0.404) and a margin of 0.01, a chance of 0.38 gives Better, while 0.40 gives Same.
    const WilsonInterval w = wilsonInterval(passed, judged);
    if (w.lo > chance + margin)
        return ChanceVerdict::Better;
    if (w.hi < chance - margin)
        return ChanceVerdict::Worse;
    return ChanceVerdict::Same;
}

ChanceComparison compareWithChance(long long passed, long long judged, const ChanceLevels& chance)
{
    ChanceComparison c;
    c.judged = judged;
    c.passed = passed;
    c.wilson = wilsonInterval(passed, judged);
    c.chance = chance;
    // The ratio stays empty rather than dividing by zero. 60 of 100 passed against a chance of 0.5
    // gives 1.2.
    if (chance.expected > 0 && judged > 0)
        c.ratio = static_cast<double>(passed) / static_cast<double>(judged) / chance.expected;
    c.verdict = chanceVerdict(passed, judged, chance.expected, chance.margin);
    return c;
}

namespace {

int threadsFor(const ChanceWork& work) { return work.threads > 0 ? work.threads : availableThreads(); }

// Relaxed order is enough, because the flag only says stop and no other data is read on the
// strength of it.
bool cancelled(const ChanceWork& work) { return work.cancel && work.cancel->load(std::memory_order_relaxed); }

// Runs body(from, to) over [0, total) in chunks on the work's threads, the
// calling thread among them (it alone reports progress). False when
// cancelled.
template <typename Body>
bool inChunks(int total, int chunk, const ChanceWork& work, Body body)
{
    // Both counters live on this stack frame and are shared by reference with the helpers, which
    // must therefore be joined before the function returns.
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    const auto worker = [&](bool reports) {
        for (;;) {
            if (cancelled(work))
                return;
            // The atomic step hands each chunk to exactly one thread. Every worker may push the
            // counter one chunk past the total before it leaves, so the total must stay clear of
            // the int limit by that much.
            const int from = next.fetch_add(chunk);
            if (from >= total)
                return;
            const int to = std::min(total, from + chunk);
            body(from, to);
            // fetch_add returns the count before the addition, so the chunk's own size is added
            // again to get the count after it.
            const int now = done.fetch_add(to - from) + (to - from);
            if (reports && work.progress)
                work.progress(now, total);
        }
    };
    // No more threads than chunks: a total of 5000 in chunks of 2048 makes 3 chunks and at most 3
    // threads. A total of 0 still leaves one, the caller, whose worker ends at once.
    const int threads = std::max(1, std::min(threadsFor(work), (total + chunk - 1) / chunk));
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(worker, false);
    worker(true);
    for (std::thread& h : helpers)
        h.join();
    // A cancel that arrives after the last chunk also counts, so complete results are then dropped
    // too.
    if (cancelled(work))
        return false;
    if (work.progress)
        work.progress(total, total);
    return true;
}

} // namespace

std::vector<std::uint32_t> chanceSample(int size, std::uint64_t seed)
{
    SplitMix rng{seed};
    std::vector<std::uint32_t> sample(static_cast<std::size_t>(std::max(size, 0)));
    for (std::uint32_t& m : sample) {
        // Numbers drawn one by one, repeats drawn again: every set of 8 is
        // equally likely (32 divides 2^64, so each number is too).
        m = 0;
        // A repeated number sets a bit already set, which leaves the count unchanged and makes the
        // loop draw again.
        while (bitCount(m) < kColumnSize)
            m |= std::uint32_t{1} << (rng.next() % kNumbers);
    }
    return sample;
}

std::optional<ChanceLevels> sampledChanceByPrefix(const FilterSettings& settings, std::span<const Column> coupons,
                                                  int first, const ChanceWork& work)
{
    const int n = static_cast<int>(coupons.size());
    first = std::max(first, 0);
    ChanceLevels out;
    // With 10 coupons and first = 3 there are 7 levels, k = 3 to 9, each judged against the k
    // coupons before it.
    out.levels = std::max(0, n - first);
    const int sampleSize = work.sampleSize > 0 ? work.sampleSize : kChanceSample;
    out.perLevel = sampleSize;
    if (out.levels == 0)
        return out;
    const std::vector<std::uint32_t> sample = chanceSample(sampleSize);
    const int size = static_cast<int>(sample.size());

    // What does not change from level to level: the column-only categories
    // (a chain with no archive compares with none), and the first coupon
    // whose common count with the column is out of the conf.totale bounds
    // (the column fails that step at every level past it).
    std::vector<std::uint32_t> base(sample.size());
    std::vector<int> firstOut(sample.size());
    {
        const FilterChain alone(settings, {}, work.widest);
        const FilterChain whole(settings, coupons, work.widest);
        // This pass takes about a tenth of the time: it shows as the first
        // tenth of the progress.
        ChanceWork pass = work;
        if (work.progress)
            pass.progress = [&work](int done, int total) { work.progress(done / 10, total); };
        // Chunks do not overlap, so the threads write to separate elements of base and firstOut
        // and need no lock.
        const bool ok = inChunks(size, 4096, pass, [&](int from, int to) {
            const auto at = static_cast<std::size_t>(from);
            const auto count = static_cast<std::size_t>(to - from);
            alone.rejectingCategories(std::span(sample).subspan(at, count), std::span(base).subspan(at, count));
            for (std::size_t i = at; i < at + count; ++i) {
                // INT_MAX stands for no failing coupon and keeps the later test firstOut < k false
                // at every level. An index of 3 fails the levels from k = 4 on.
                const int j = whole.firstFailingCoupon(sample[i]);
                firstOut[i] = j < 0 ? INT_MAX : j;
            }
        });
        if (!ok)
            return std::nullopt;
    }

    const Limiti& f = settings.limitifiltri;
    // The bounds are turned into lookup tables once, so the inner loop makes one lookup per count.
    // The second table ends at 7, so masks::quintinecp must not return more.
    std::array<std::uint8_t, kColumnSize + 1> confFails{};
    std::array<std::uint8_t, kColumnSize> quintFails{};
    for (int v = 0; v <= kColumnSize; ++v)
        confFails[static_cast<std::size_t>(v)] = v < f[ConfprecMin] || v > f[ConfprecMax];
    for (int v = 0; v < kColumnSize; ++v)
        quintFails[static_cast<std::size_t>(v)] = v < f[QuintineMin] || v > f[QuintineMax];
    std::vector<std::uint32_t> newest(static_cast<std::size_t>(out.levels));
    for (int l = 0; l < out.levels; ++l) {
        const int k = first + l;
        // The 0 for k = 0 is a mere filler: the loop below tests k > 0 before it uses any result
        // of the newest coupon.
        newest[static_cast<std::size_t>(l)] = k > 0 ? columnMask(coupons[static_cast<std::size_t>(k - 1)]) : 0;
    }

    // Per level: accepted, and rejected by conf.col.p., conf.pr.qt. and
    // conf.totale on their own; per sample coupon, the levels it passed.
    struct Tally {
        std::vector<std::int64_t> accepted, conf, quint, total;
        // Sums over the chunk's sample coupons of the share of levels passed and of its square,
        // from which the mean and the variance are made.
        double sumY = 0, sumY2 = 0;
    };
    const int chunk = 2048;
    const int chunks = (size + chunk - 1) / chunk;
    // One tally per chunk, not per thread: no locking is needed, and adding them up in chunk order
    // gives the same floating-point sums however many threads ran.
    std::vector<Tally> tallies(static_cast<std::size_t>(chunks));
    const int levels = out.levels;
    ChanceWork pass = work;
    // Carries on from the tenth where the first pass stopped; at done == total the two tenths
    // cancel and the value is exactly total.
    if (work.progress)
        pass.progress = [&work](int done, int total) { work.progress(total / 10 + done - done / 10, total); };
    const bool ok = inChunks(size, chunk, pass, [&](int from, int to) {
        // Chunks start at multiples of the chunk size, so the division gives each its own index.
        Tally& t = tallies[static_cast<std::size_t>(from / chunk)];
        t.accepted.assign(static_cast<std::size_t>(levels), 0);
        t.conf.assign(static_cast<std::size_t>(levels), 0);
        t.quint.assign(static_cast<std::size_t>(levels), 0);
        t.total.assign(static_cast<std::size_t>(levels), 0);
        std::vector<int> passedLevels(static_cast<std::size_t>(to - from), 0);
        for (int l = 0; l < levels; ++l) {
            const int k = first + l;
            const std::uint32_t nb = newest[static_cast<std::size_t>(l)];
            std::int64_t acc = 0, conf = 0, quint = 0, total = 0;
            for (int i = from; i < to; ++i) {
                const std::uint32_t m = sample[static_cast<std::size_t>(i)];
                const bool c = k > 0 && confFails[static_cast<std::size_t>(masks::comuni(m, nb))];
                const bool q = k > 0 && quintFails[static_cast<std::size_t>(masks::quintinecp(m, nb))];
                const bool a = firstOut[static_cast<std::size_t>(i)] < k;
                // The three archive tests are counted separately, whether or not another test also
                // rejects the coupon; only this one needs them all clear.
                const bool passes = base[static_cast<std::size_t>(i)] == 0 && !c && !q && !a;
                conf += c;
                quint += q;
                total += a;
                acc += passes;
                passedLevels[static_cast<std::size_t>(i - from)] += passes;
            }
            t.accepted[static_cast<std::size_t>(l)] = acc;
            t.conf[static_cast<std::size_t>(l)] = conf;
            t.quint[static_cast<std::size_t>(l)] = quint;
            t.total[static_cast<std::size_t>(l)] = total;
        }
        for (int p : passedLevels) {
            // A coupon that passes 3 of 4 levels adds 0.75 to the first sum and 0.5625 to the
            // second.
            const double y = static_cast<double>(p) / levels;
            t.sumY += y;
            t.sumY2 += y * y;
        }
    });
    if (!ok)
        return std::nullopt;

    double sumY = 0, sumY2 = 0;
    std::int64_t conf = 0, quint = 0, total = 0;
    for (const Tally& t : tallies) {
        sumY += t.sumY;
        sumY2 += t.sumY2;
        for (int l = 0; l < levels; ++l) {
            conf += t.conf[static_cast<std::size_t>(l)];
            quint += t.quint[static_cast<std::size_t>(l)];
            total += t.total[static_cast<std::size_t>(l)];
        }
    }
    const double s = size;
    out.expected = sumY / s;
    // The sample variance of those shares. Shares 1, 1, 0, 0 give (2 - 4 * 0.25) / 3 = 0.333 and a
    // margin of about 0.57. Rounding could take the difference just below zero, hence the floor,
    // and a sample of one divides by 1.
    const double variance = std::max(0.0, (sumY2 - s * out.expected * out.expected) / (s - 1 > 0 ? s - 1 : 1));
    out.margin = kZ95 * std::sqrt(variance / s);
    const double judgedPairs = s * levels;
    std::array<std::int64_t, kCategories> fixed{};
    // Clearing the lowest set bit each time visits only the rejecting categories: the bits 10100
    // count for categories 2 and 4.
    for (std::uint32_t b : base)
        for (; b != 0; b &= b - 1)
            ++fixed[static_cast<std::size_t>(std::countr_zero(b))];
    for (int c = 0; c < kCategories; ++c)
        out.alone[static_cast<std::size_t>(c)] = static_cast<double>(fixed[static_cast<std::size_t>(c)]) / s;
    // These three vary with the level, so they are averaged over all pairs of coupon and level.
    // They must follow the loop above, which writes every category.
    out.alone[ConfPrec] = static_cast<double>(conf) / judgedPairs;
    out.alone[QuintinePrec] = static_cast<double>(quint) / judgedPairs;
    out.alone[ConfTotale] = static_cast<double>(total) / judgedPairs;
    return out;
}

ChanceLevels exactChanceLevels(std::span<const PrefixCounts> levels)
{
    ChanceLevels out;
    out.levels = static_cast<int>(levels.size());
    out.exact = true;
    out.perLevel = kAllCoupons;
    if (levels.empty())
        return out;
    std::int64_t accepted = 0;
    std::array<std::int64_t, kCategories> alone{};
    for (const PrefixCounts& p : levels) {
        accepted += p.accepted;
        for (int c = 0; c < kCategories; ++c)
            alone[static_cast<std::size_t>(c)] += p.rejectedAlone[static_cast<std::size_t>(c)];
    }
    // All levels have the same base, so the pooled share equals the mean of the shares: two levels
    // accepting 1,000,000 and 3,000,000 give about 0.190.
    const double all = static_cast<double>(kAllCoupons) * static_cast<double>(levels.size());
    out.expected = static_cast<double>(accepted) / all;
    for (int c = 0; c < kCategories; ++c)
        out.alone[static_cast<std::size_t>(c)] = static_cast<double>(alone[static_cast<std::size_t>(c)]) / all;
    return out;
}

std::optional<ChanceLevels> backtestChance(const FilterSettings& settings, std::span<const Column> coupons,
                                           const ChanceWork& work)
{
    ChanceOptions options;
    options.threads = work.threads;
    options.cancel = work.cancel;
    options.progress = work.progress;
    options.widest = work.widest;
    // Starts at level 1, as coupon 0 has no earlier coupons to be judged against.
    const std::vector<PrefixChance> levels = exactChanceByPrefix(settings, coupons, 1, options);
    if (cancelled(work))
        return std::nullopt;
    std::vector<PrefixCounts> counts;
    counts.reserve(levels.size());
    for (const PrefixChance& p : levels)
        counts.push_back({p.accepted, p.rejectedAlone});
    return exactChanceLevels(counts);
}

std::optional<std::int64_t> exactAccepted(const FilterSettings& settings, std::span<const Column> archive,
                                          const ChanceWork& work)
{
    // With all 32 numbers variable, the run ranges over every possible column.
    SystemSigns every;
    for (int n = 1; n <= kNumbers; ++n)
        every.variable.push_back(n);
    RunOptions options;
    options.threads = work.threads;
    options.everyColumn = true;
    options.cancel = work.cancel;
    options.widest = work.widest;
    ProgressFn progress;
    if (work.progress)
        progress = [&work](std::int64_t taken, int) {
            // The counts fit an int, since the total of 10,518,300 is far below its limit.
            work.progress(static_cast<int>(taken), static_cast<int>(kAllCoupons));
        };
    const RunResult r = runSystem(every, archive, settings, options, progress);
    if (cancelled(work))
        return std::nullopt;
    return r.colfin;
}

} // namespace trelivo
