// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/walkforward.h"

#include "stats/backtest.h"
#include "stats/proposal.h"
#include "sample_archive.h"

#include <gtest/gtest.h>

#include <vector>

namespace trelivo {
namespace {

// The plain loop: for each coupon from the 31st, the proposal of the
// coupons before it alone, and that coupon judged by it.
TEST(WalkForward, IsThePlainLoopThatProposesAndJudgesCouponByCoupon)
{
    const std::vector<Column> all = archive999();
    for (int share : {kShareMin, 75, kShareDefault, kShareMax}) {
        for (std::size_t n : {std::size_t{0}, std::size_t{30}, std::size_t{31}, std::size_t{160}}) {
            SCOPED_TRACE("share " + std::to_string(share) + " coupons " + std::to_string(n));
            const std::span<const Column> coupons = std::span(all).first(n);
            const WalkForward w = walkForwardVerdicts(coupons, share);
            int judged = 0, passed = 0;
            for (std::size_t k = kWalkForwardStart; k < n; ++k) {
                const Proposal p = proponiLimiti(coupons.first(k), share);
                const bool ok = backtest(p.settings, coupons.first(k + 1)).verdicts.back().accepted();
                ASSERT_EQ(w.accepted[static_cast<std::size_t>(judged)], ok) << "coupon " << k;
                ++judged;
                passed += ok;
            }
            EXPECT_EQ(w.judged, judged);
            EXPECT_EQ(w.passed, passed);
            EXPECT_EQ(w.share, share);
        }
    }
}

// A proposal made from a prefix with the whole archive's values is the
// proposal of that prefix alone.
TEST(WalkForward, PrefixProposalIsTheProposalOfThePrefix)
{
    const std::vector<Column> all = archive999();
    const std::span<const Column> coupons = std::span(all).first(120);
    const PairValues values = allCouponValues(coupons);
    for (std::size_t k :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{30}, std::size_t{119}, std::size_t{120}}) {
        const Proposal a = proponiLimitiPrefix(values, coupons, k, 80);
        const Proposal b = proponiLimiti(coupons.first(k), 80);
        EXPECT_EQ(a.settings.limitifiltri, b.settings.limitifiltri) << k;
        EXPECT_EQ(a.settings.formeammesse, b.settings.formeammesse) << k;
        EXPECT_EQ(a.bases, b.bases) << k;
        EXPECT_EQ(a.shapesHeld, b.shapesHeld) << k;
        for (int i = 0; i < kBoundPairs; ++i)
            EXPECT_EQ(a.intervals[static_cast<std::size_t>(i)].held, b.intervals[static_cast<std::size_t>(i)].held);
    }
}

// The sampled mean chance level of the proposals against the exact levels,
// each proposal judging every possible coupon against its own archive.
TEST(WalkForward, ChanceLevelAgreesWithTheExactLevelsWithinItsMargin)
{
    const std::vector<Column> all = archive999();
    const std::span<const Column> coupons = std::span(all).first(kWalkForwardStart + 3);
    ChanceWork work;
    work.threads = 4;
    const std::optional<WalkForward> w = walkForward(coupons, kShareDefault, work);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->judged, 3);
    EXPECT_EQ(w->chance.levels, 3);
    double exact = 0;
    for (std::size_t k = kWalkForwardStart; k < coupons.size(); ++k) {
        const Proposal p = proponiLimiti(coupons.first(k), kShareDefault);
        const std::optional<std::int64_t> accepted = exactAccepted(p.settings, coupons.first(k), work);
        ASSERT_TRUE(accepted);
        exact += static_cast<double>(*accepted) / kAllCoupons / 3;
    }
    EXPECT_GT(exact, 0);
    EXPECT_GT(w->chance.margin, 0);
    EXPECT_NEAR(w->chance.expected, exact, 2 * w->chance.margin);

    std::atomic<bool> cancel{true};
    work.cancel = &cancel;
    EXPECT_FALSE(walkForward(coupons, kShareDefault, work));
}

} // namespace
} // namespace trelivo
