// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/chancelevels.h"

#include "system/archivetest.h"
#include "system/chainimpl.h"
#include "system/crew.h"
#include "system/enumeration.h"
#include "system/kernels.h"
#include "system/run.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace trelivo {

namespace {

using Tables = FilterChain::Tables;

// Possible coupons per part of the work: the part's standing coupons (4
// bytes each) stay in the second-level cache while every prefix's newest
// coupon is compared with them.
constexpr long long kPartSize = 1 << 15;
// Columns judged by the lanes at a time.
constexpr int kBatch = 1024;

SystemSigns everyNumber()
{
    SystemSigns s;
    for (int n = 1; n <= kNumbers; ++n)
        s.variable.push_back(n);
    return s;
}

// Possible coupons by numbers shared with `coupon` (0..8) and quintets
// agreeing with it (0..7), counted number by number: the windows of five
// are 1-5, 5-9, .., 25-29, and a window's end number opens the next one.
std::array<std::array<std::int64_t, 8>, kColumnSize + 1> sharedAndQuintets(std::uint32_t coupon)
{
    // ways[chosen][shared][agreed][open window agrees so far]
    using Ways = std::array<std::array<std::array<std::array<std::int64_t, 2>, 8>, kColumnSize + 1>, kColumnSize + 1>;
    Ways ways{};
    ways[0][0][0][1] = 1;
    for (int b = 0; b < kNumbers; ++b) {
        const bool inCoupon = (coupon >> b) & 1;
        Ways next{};
        for (int chosen = 0; chosen <= kColumnSize; ++chosen)
            for (int shared = 0; shared <= chosen; ++shared)
                for (int agreed = 0; agreed < 8; ++agreed)
                    for (int open = 0; open < 2; ++open) {
                        const std::int64_t w = ways[chosen][shared][agreed][open];
                        if (w == 0)
                            continue;
                        for (int in = 0; in < 2; ++in) {
                            if (chosen + in > kColumnSize)
                                continue;
                            const bool same = (in != 0) == inCoupon;
                            int a = agreed;
                            int o = open;
                            if (b % 4 == 0) {
                                // Ends window b / 4 - 1, opens window b / 4.
                                if (b >= 4 && o && same)
                                    ++a;
                                o = b <= 24 ? same : 1;
                            } else if (b < 28) {
                                o = o && same;
                            }
                            next[chosen + in][shared + (in && inCoupon)][a][o] += w;
                        }
                    }
        ways = next;
    }
    std::array<std::array<std::int64_t, 8>, kColumnSize + 1> counts{};
    for (int shared = 0; shared <= kColumnSize; ++shared)
        for (int agreed = 0; agreed < 8; ++agreed)
            counts[shared][agreed] = ways[kColumnSize][shared][agreed][0] + ways[kColumnSize][shared][agreed][1];
    return counts;
}

// One thread's counts, added up at the end. On its own cache lines, so
// that threads counting at once do not share one.
struct alignas(64) Tally {
    std::vector<std::int64_t> accepted;  // by prefix length k, the standing coupons that pass the rest
    std::vector<std::int64_t> firstFail; // by the first archived coupon out of bounds; the last: none
    std::array<std::int64_t, kCategories> alone{};
    std::int64_t standing = 0; // passing every step that does not look at the archive
};

struct Part {
    std::size_t first = 0; // pieces first..last - 1
    std::size_t last = 0;
};

class Count {
public:
    Count(const FilterSettings& settings, std::span<const Column> coupons, int first, const ChanceOptions& options)
        : coupons_(coupons), first_(first), chain_(settings, coupons, options.widest),
          // The longest prefix judged is coupons.size() - 1 long: its
          // coupons are the only ones the whole-archive step looks at.
          archive_(coupons.first(coupons.size() - 1), settings.limitifiltri[ComuniMin],
                   settings.limitifiltri[ComuniMax], options.widest),
          assembler_(everyNumber()), kernels_(detail::kernelsFor(options.widest)), options_(options)
    {
        // The archive-free steps alone: the comparisons with the newest
        // coupon are taken prefix by prefix.
        own_ = chain_.tables().lanes;
        own_.confLo = own_.quintLo = -1;
        own_.confHi = own_.quintHi = kColumnSize;
        pieces_ = splitEnumeration(kNumbers, kColumnSize, kPartSize);
        long long size = 0;
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const long long s = pieces_[i].size();
            if (parts_.empty() || size + s > kPartSize) {
                parts_.push_back({i, i + 1});
                size = s;
            } else {
                parts_.back().last = i + 1;
                size += s;
            }
        }
    }

    std::vector<PrefixChance> run()
    {
        const int threads = std::max(1, std::min<int>(options_.threads > 0 ? options_.threads : availableThreads(),
                                                      static_cast<int>(parts_.size())));
        std::vector<Tally> tallies(static_cast<std::size_t>(threads));
        detail::runWithHelpers(
            threads - 1,
            [this, &tallies, next = std::make_shared<std::atomic<std::size_t>>(1)] {
                work(tallies[next->fetch_add(1)], false);
            },
            [&] { work(tallies[0], true); });
        if (cancelled())
            return {};
        if (options_.progress)
            options_.progress(static_cast<int>(parts_.size()), static_cast<int>(parts_.size()));
        return gather(tallies);
    }

private:
    bool cancelled() const { return options_.cancel && options_.cancel->load(std::memory_order_relaxed); }

    void work(Tally& tally, bool reports)
    {
        const std::size_t n = coupons_.size();
        tally.accepted.assign(n, 0);
        tally.firstFail.assign(n + 1, 0);
        std::vector<std::uint32_t> columns;
        std::vector<std::uint32_t> standing;
        std::vector<std::uint32_t> standingFail;
        std::vector<std::uint32_t> sorted;
        std::vector<std::int64_t> buckets(n + 1);
        for (;;) {
            const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
            if (i >= parts_.size() || cancelled())
                return;
            columns.clear();
            const Part& part = parts_[i];
            for (std::size_t p = part.first; p < part.last; ++p)
                forEachSweepInPiece(assembler_, pieces_[p], [&](std::uint32_t base, int from, int to) {
                    for (int q = from; q <= to; ++q)
                        columns.push_back(base | assembler_.sign(q));
                    return true;
                });
            countPart(columns, tally, standing, standingFail, sorted, buckets);
            const int done = done_.fetch_add(1, std::memory_order_relaxed) + 1;
            if (reports && options_.progress)
                options_.progress(done, static_cast<int>(parts_.size()));
        }
    }

    void countPart(const std::vector<std::uint32_t>& columns, Tally& tally, std::vector<std::uint32_t>& standing,
                   std::vector<std::uint32_t>& standingFail, std::vector<std::uint32_t>& sorted,
                   std::vector<std::int64_t>& buckets)
    {
        const Tables& t = chain_.tables();
        const std::size_t n = coupons_.size();
        standing.clear();
        standingFail.clear();
        std::uint32_t fail[kBatch];
        std::uint32_t shape[kBatch];
        for (std::size_t from = 0; from < columns.size(); from += kBatch) {
            const int count = static_cast<int>(std::min<std::size_t>(kBatch, columns.size() - from));
            const std::uint32_t* batch = columns.data() + from;
            kernels_.everyStep(own_, batch, count, fail, shape);
            for (int i = 0; i < count; ++i) {
                const std::uint32_t m = batch[i];
                // Each failing step's category; the two steps of the triple
                // and quadruple interruptions count once.
                std::uint32_t rejections = 0;
                for (std::uint32_t f = fail[i]; f != 0; f &= f - 1) {
                    const int step = std::countr_zero(f);
                    rejections |= std::uint32_t{1} << (step == StepForma ? t.forma[shape[i]] : kCategoryOfStep[step]);
                }
                for (std::uint32_t r = rejections; r != 0; r &= r - 1)
                    ++tally.alone[static_cast<std::size_t>(std::countr_zero(r))];
                const int j = archive_.failingCoupon(m);
                const std::size_t failsAt = j < 0 ? n : static_cast<std::size_t>(j);
                ++tally.firstFail[failsAt];
                if (rejections == 0) {
                    standing.push_back(m);
                    standingFail.push_back(static_cast<std::uint32_t>(failsAt));
                }
            }
        }
        tally.standing += static_cast<std::int64_t>(standing.size());

        // The standing columns by first failing coupon, latest first: a
        // prefix of k coupons leaves those whose first failing coupon is k
        // or later, the first `left` of them.
        std::fill(buckets.begin(), buckets.end(), 0);
        for (const std::uint32_t f : standingFail)
            ++buckets[f];
        std::int64_t at = 0;
        for (std::size_t f = n + 1; f-- > 0;) {
            const std::int64_t c = buckets[f];
            buckets[f] = at;
            at += c;
        }
        sorted.resize(standing.size());
        for (std::size_t i = 0; i < standing.size(); ++i)
            sorted[static_cast<std::size_t>(buckets[standingFail[i]]++)] = standing[i];
        // buckets[f] is now the count of those failing at f or later.
        const std::size_t from = static_cast<std::size_t>(std::max(first_, 1));
        for (std::size_t k = from; k < n; ++k) {
            const std::size_t left = static_cast<std::size_t>(buckets[k]);
            if (left == 0)
                break;
            tally.accepted[k] += kernels_.newest(t.lanes, sorted.data(), left, columnMask(coupons_[k - 1]));
        }
    }

    std::vector<PrefixChance> gather(const std::vector<Tally>& tallies) const
    {
        const std::size_t n = coupons_.size();
        Tally all;
        all.accepted.assign(n, 0);
        all.firstFail.assign(n + 1, 0);
        for (const Tally& t : tallies) {
            if (t.accepted.empty())
                continue; // a thread that took no part
            for (std::size_t k = 0; k < n; ++k)
                all.accepted[k] += t.accepted[k];
            for (std::size_t j = 0; j <= n; ++j)
                all.firstFail[j] += t.firstFail[j];
            for (int c = 0; c < kCategories; ++c)
                all.alone[c] += t.alone[c];
            all.standing += t.standing;
        }
        const Tables& t = chain_.tables();
        std::vector<PrefixChance> result;
        result.reserve(n - static_cast<std::size_t>(first_));
        std::int64_t failedBefore = 0; // possible coupons failing against coupons 0..k-1
        for (std::size_t k = 0; k < n; ++k) {
            if (k > 0)
                failedBefore += all.firstFail[k - 1];
            if (k < static_cast<std::size_t>(first_))
                continue;
            PrefixChance p;
            p.rejectedAlone = all.alone;
            if (k == 0) {
                p.accepted = all.standing;
            } else {
                p.accepted = all.accepted[k];
                const auto counts = sharedAndQuintets(columnMask(coupons_[k - 1]));
                for (int s = 0; s <= kColumnSize; ++s)
                    for (int q = 0; q < 8; ++q) {
                        if (t.confprec[static_cast<std::size_t>(s)] != 0)
                            p.rejectedAlone[ConfPrec] += counts[s][q];
                        if (t.quintine[static_cast<std::size_t>(q)] != 0)
                            p.rejectedAlone[QuintinePrec] += counts[s][q];
                    }
                p.rejectedAlone[ConfTotale] = failedBefore;
            }
            result.push_back(p);
        }
        return result;
    }

    std::span<const Column> coupons_;
    int first_;
    FilterChain chain_;
    ArchiveTest archive_;
    ColumnAssembler assembler_;
    const detail::Kernels& kernels_;
    detail::LaneBounds own_;
    const ChanceOptions& options_;
    std::vector<EnumerationPiece> pieces_;
    std::vector<Part> parts_;
    std::atomic<std::size_t> next_{0};
    std::atomic<int> done_{0};
};

} // namespace

std::vector<PrefixChance> exactChanceByPrefix(const FilterSettings& settings, std::span<const Column> coupons,
                                              int first, const ChanceOptions& options)
{
    first = std::max(first, 0);
    if (static_cast<std::size_t>(first) >= coupons.size())
        return {};
    Count count(settings, coupons, first, options);
    return count.run();
}

} // namespace trelivo
