// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/walkforward.h"

#include "stats/backtest.h"
#include "stats/proposal.h"
#include "system/chain.h"
#include "system/run.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <thread>
#include <utility>

namespace trelivo {

namespace {

bool cancelled(const ChanceWork& work) { return work.cancel && work.cancel->load(std::memory_order_relaxed); }

// The progress in thousandths: the proposals, the whole-archive step of
// the sample, then the chance levels.
constexpr int kProgressTotal = 1000;
constexpr int kProposalsPart = 300;
constexpr int kFirstOutPart = 100;

int threadsFor(const ChanceWork& work) { return std::max(1, work.threads > 0 ? work.threads : availableThreads()); }

// Runs body(i, t) for i in [0, total) on the work's threads (t the thread's
// index, 0 the calling one); the calling thread reports the items done,
// scaled into [offset, offset + span) of `grand`. False when cancelled.
template <typename Body>
bool forEach(int total, const ChanceWork& work, int offset, int span, int grand, Body body)
{
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    const auto worker = [&](int t) {
        const bool reports = t == 0;
        for (;;) {
            if (cancelled(work))
                return;
            const int i = next.fetch_add(1);
            if (i >= total)
                return;
            body(i, t);
            const int now = done.fetch_add(1) + 1;
            if (reports && work.progress)
                work.progress(offset + static_cast<int>(static_cast<long long>(span) * now / total), grand);
        }
    };
    const int threads = std::min(threadsFor(work), std::max(total, 1));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(worker, t);
    worker(0);
    for (std::thread& h : helpers)
        h.join();
    return !cancelled(work);
}

// The proposals of coupons kWalkForwardStart.. and each coupon's verdict by
// its own, on the work's threads (`work` may have no threads asked: then
// all). False when cancelled.
bool judgeProposals(std::span<const Column> coupons, int share, const ChanceWork& work, std::vector<Proposal>& p,
                    WalkForward& w)
{
    const PairValues values = allCouponValues(coupons);
    const int n = std::max(0, static_cast<int>(coupons.size()) - kWalkForwardStart);
    p.assign(static_cast<std::size_t>(n), Proposal{});
    std::vector<char> ok(static_cast<std::size_t>(n), 0);
    if (!forEach(n, work, 0, kProposalsPart, kProgressTotal, [&](int i, int) {
            const std::size_t k = kWalkForwardStart + static_cast<std::size_t>(i);
            Proposal& q = p[static_cast<std::size_t>(i)];
            q = proponiLimitiPrefix(values, coupons, k, share);
            ok[static_cast<std::size_t>(i)] =
                judgeCoupon(q.settings, coupons[k], coupons.first(k), static_cast<int>(k)).accepted();
        }))
        return false;
    w.share = share;
    w.judged = n;
    w.passed = 0;
    w.accepted.assign(ok.begin(), ok.end());
    for (char a : ok)
        w.passed += a != 0;
    return true;
}

} // namespace

WalkForward walkForwardVerdicts(std::span<const Column> coupons, int share)
{
    WalkForward w;
    std::vector<Proposal> p;
    judgeProposals(coupons, share, ChanceWork{}, p, w);
    return w;
}

std::optional<WalkForward> walkForward(std::span<const Column> coupons, int share, const ChanceWork& work)
{
    WalkForward w;
    std::vector<Proposal> p;
    if (!judgeProposals(coupons, share, work, p, w))
        return std::nullopt;
    w.chance.levels = w.judged;
    const int sampleSize = work.sampleSize > 0 ? work.sampleSize : kWalkForwardSample;
    w.chance.perLevel = sampleSize;
    if (w.judged == 0)
        return w;
    const std::vector<std::uint32_t> sample = chanceSample(sampleSize);
    const int size = static_cast<int>(sample.size());

    // The whole-archive step, for each pair of conf.totale bounds the
    // proposals take: the first coupon out of bounds with each sample
    // coupon (it fails at every prefix past that coupon).
    std::map<std::pair<int, int>, std::vector<int>> firstOut;
    for (const Proposal& q : p)
        firstOut[{q.settings.limitifiltri[ComuniMin], q.settings.limitifiltri[ComuniMax]}];
    const int pieces = 64;
    const int boundsPart = kFirstOutPart / static_cast<int>(firstOut.size());
    int offset = kProposalsPart;
    for (auto& entry : firstOut) {
        const std::pair<int, int>& bounds = entry.first;
        std::vector<int>& out = entry.second; // clang 14 cannot capture a structured binding
        FilterSettings s;
        s.limitifiltri[ComuniMin] = bounds.first;
        s.limitifiltri[ComuniMax] = bounds.second;
        const FilterChain whole(s, coupons, work.widest);
        out.assign(sample.size(), INT_MAX);
        const int piece = (size + pieces - 1) / pieces;
        if (!forEach(pieces, work, offset, boundsPart, kProgressTotal, [&](int i, int) {
                for (int j = i * piece; j < std::min(size, (i + 1) * piece); ++j) {
                    const int f = whole.firstFailingCoupon(sample[static_cast<std::size_t>(j)]);
                    out[static_cast<std::size_t>(j)] = f < 0 ? INT_MAX : f;
                }
            }))
            return std::nullopt;
        offset += boundsPart;
    }

    // Each proposal's chain with only the newest coupon as its archive and
    // the whole-archive step open: the other steps, and then the step above.
    // Each thread keeps its own tally of the levels each sample coupon
    // passed.
    const int threads = threadsFor(work);
    std::vector<std::vector<std::uint16_t>> passedBy(static_cast<std::size_t>(threads));
    std::vector<std::vector<std::uint32_t>> categories(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        passedBy[static_cast<std::size_t>(t)].assign(sample.size(), 0);
        categories[static_cast<std::size_t>(t)].assign(sample.size(), 0);
    }
    offset = kProposalsPart + kFirstOutPart;
    if (!forEach(w.judged, work, offset, kProgressTotal - offset, kProgressTotal, [&](int i, int t) {
            const std::size_t k = kWalkForwardStart + static_cast<std::size_t>(i);
            FilterSettings s = p[static_cast<std::size_t>(i)].settings;
            const std::vector<int>& out = firstOut.at({s.limitifiltri[ComuniMin], s.limitifiltri[ComuniMax]});
            s.limitifiltri[ComuniMin] = 0;
            s.limitifiltri[ComuniMax] = kColumnSize;
            const FilterChain chain(s, coupons.subspan(k - 1, 1), work.widest);
            std::vector<std::uint32_t>& c = categories[static_cast<std::size_t>(t)];
            std::vector<std::uint16_t>& tally = passedBy[static_cast<std::size_t>(t)];
            chain.rejectingCategories(sample, c);
            for (int j = 0; j < size; ++j)
                tally[static_cast<std::size_t>(j)] +=
                    c[static_cast<std::size_t>(j)] == 0 && out[static_cast<std::size_t>(j)] >= static_cast<int>(k);
        }))
        return std::nullopt;
    if (work.progress)
        work.progress(kProgressTotal, kProgressTotal);

    double sumY = 0, sumY2 = 0;
    for (int j = 0; j < size; ++j) {
        int levels = 0;
        for (const auto& v : passedBy)
            levels += v[static_cast<std::size_t>(j)];
        const double y = static_cast<double>(levels) / w.judged;
        sumY += y;
        sumY2 += y * y;
    }
    const double s = size;
    w.chance.expected = sumY / s;
    const double variance = std::max(0.0, (sumY2 - s * w.chance.expected * w.chance.expected) / std::max(1.0, s - 1));
    w.chance.margin = kZ95 * std::sqrt(variance / s);
    return w;
}

} // namespace trelivo
