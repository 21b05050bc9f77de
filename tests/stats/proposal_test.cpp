// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/proposal.h"

#include "stats/backtest.h"
#include "system/features.h"
#include "worked_archive.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace trelivo {
namespace {

// Checks how bounds and allowed shapes are proposed from an archive of coupons, first piece by
// piece and then as a whole. couponValues turns coupons into value ranges, pairValues lists the
// settings a pair of bounds can take, and narrowestInterval picks an interval from the two.
// fewestShapes chooses which run shapes to allow. The whole proposal is checked on a small worked
// archive, then on random ones against a brute-force search.
std::vector<ValueRange> single(std::initializer_list<int> values)
{
    std::vector<ValueRange> r;
    for (int v : values)
        r.push_back({v, v});
    return r;
}

TEST(NarrowestInterval, RuleAsATable)
{
    const std::vector<int> zero5{0, 1, 2, 3, 4, 5};
    const std::vector<int> sums = pairValues(13);
    struct Case {
        std::vector<ValueRange> values;
        std::vector<int> candidates;
        int share;
        Interval expected;
        const char* why;
    };
    // Width is compared first, then the distance from the median, and the lower interval wins only
    // when both tie. The median is that of the middles of the ranges: 1.5, 2.5, 2 and 3.5 in the
    // fifth row give 2.25, so the middle of 0-4 is 0.25 away and that of 1-5 is 0.75 away.
    const Case cases[] = {
        {single({1, 2, 2, 3, 3, 3, 4, 4, 5}),
         zero5,
         50,
         {2, 3, 5},
         "2-3 and 3-4 hold 5 of 9 and are equally near the median 3: the lower wins"},
        {single({1, 2, 2, 3, 3, 3, 4, 4, 5}), zero5, 90, {1, 5, 9}, "8 of 9 is below 90%: all nine"},
        {single({1, 1, 1, 4, 4, 5, 5, 5}), zero5, 30, {5, 5, 3}, "1 and 5 hold 3 of 8 each; 5 is nearer the median 4"},
        {single({2, 3}), zero5, 100, {2, 3, 2}, "100% takes every value"},
        {{{0, 3}, {1, 4}, {1, 3}, {2, 5}},
         zero5,
         75,
         {0, 4, 3},
         "ranges: 0-4 and 1-5 hold three; the middle 2 of 0-4 is nearer the median 2.25"},
        {single({50, 80, 90}),
         sums,
         100,
         {80, 90, 2},
         "no showable sum holds 50: the interval holding the most, the narrowest of them"},
        {{}, zero5, 90, {0, 5, 0}, "no values: the widest"},
        {single({3, 3, 3}), zero5, 90, {3, 3, 3}, "a single value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Interval got = narrowestInterval(c.values, c.candidates, c.share);
        EXPECT_EQ(got.lo, c.expected.lo);
        EXPECT_EQ(got.hi, c.expected.hi);
        EXPECT_EQ(got.held, c.expected.held);
    }
}

TEST(PairValues, AreWhatTheButtonsShow)
{
    // The argument is the index of a min/max pair, not of a single bound. The values need not
    // start at zero or go up by one: the sums of pair 13 go from 70 to 160 in tens.
    EXPECT_EQ(pairValues(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(pairValues(11), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(pairValues(12), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(pairValues(13), (std::vector<int>{70, 80, 90, 100, 110, 120, 130, 140, 150, 160}));
}

// Runs of consecutive numbers decide the class: none in class 0, one pair in class 1, two pairs in
// class 2, a run of three in class 3 and a run of five in class 9. Four pairs have no class.
const Column kClass0{1, 3, 5, 7, 9, 11, 13, 15};
const Column kClass1{1, 2, 5, 7, 9, 11, 13, 15};
const Column kClass2{1, 2, 5, 6, 9, 11, 13, 15};
const Column kClass3{1, 2, 3, 7, 9, 11, 13, 15};
const Column kClass9{1, 2, 3, 4, 5, 10, 20, 30};
const Column kNoClass{1, 2, 4, 5, 7, 8, 10, 11};

std::vector<Column> repeat(std::initializer_list<std::pair<Column, int>> groups)
{
    std::vector<Column> r;
    for (const auto& [c, n] : groups)
        r.insert(r.end(), static_cast<std::size_t>(n), c);
    return r;
}

TEST(FewestShapes, RuleAsATable)
{
    ASSERT_EQ(classeforma(kClass2), 2);
    ASSERT_EQ(classeforma(kClass9), 9);
    ASSERT_FALSE(classeforma(kNoClass));
    struct Case {
        std::vector<Column> coupons;
        int share;
        std::vector<int> shapes;
        int held;
        const char* why;
    };
    // In the first row 80% asks for 8 of 10: the unclassed coupon and five singles make 6, and the
    // three with one pair bring it to 9. In the third row 60% asks for 6, but the class 9 coupons
    // can't be held, so the count stays at 5.
    const Case cases[] = {
        {repeat({{kClass0, 5}, {kClass1, 3}, {kClass3, 1}, {kNoClass, 1}}),
         80,
         {0, 1},
         9,
         "the unclassed coupon passes anyway; singles and one pair reach 8 of 10"},
        {repeat({{kClass0, 5}, {kClass1, 3}, {kClass3, 1}, {kNoClass, 1}}), 50, {0}, 6, "singles alone"},
        {repeat({{kClass9, 5}, {kClass0, 5}}),
         60,
         {0},
         5,
         "a run of five is never allowed, and no box is ticked for a shape no coupon has"},
        {repeat({{kClass1, 2}, {kClass2, 2}}), 50, {1}, 2, "equal counts: the lower class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Starts at a value no count can have, so a call that leaves it untouched fails the
        // comparison below.
        int held = -1;
        const Forme f = fewestShapes(c.coupons, c.share, held);
        Forme expected{};
        for (int j : c.shapes)
            expected[static_cast<std::size_t>(j)] = true;
        EXPECT_EQ(f, expected);
        EXPECT_EQ(held, c.held);
    }
}

TEST(CouponValues, ComparisonsLookOnlyAtTheCouponsBefore)
{
    const auto confprec = couponValues(0, kWorked);
    ASSERT_EQ(confprec.size(), 3u);
    EXPECT_EQ(confprec[0].min, 4); // 10 13 18 25
    EXPECT_EQ(confprec[1].min, 1); // 20
    EXPECT_EQ(confprec[2].min, 0);
    // A coupon is compared here with every earlier one, so its value is a range. The third coupon
    // shares nothing with the first and one number with the second, which gives 0 to 1.
    const auto comuni = couponValues(2, kWorked);
    ASSERT_EQ(comuni.size(), 3u);
    EXPECT_EQ(comuni[0].min, 4);
    EXPECT_EQ(comuni[0].max, 4);
    EXPECT_EQ(comuni[1].min, 0);
    EXPECT_EQ(comuni[1].max, 1);
    EXPECT_EQ(comuni[2].min, 0);
    EXPECT_EQ(comuni[2].max, 3); // 2 5 28 with the first coupon
    EXPECT_EQ(couponValues(13, kWorked).size(), 4u);
}

TEST(ProponiLimiti, WorkedArchive)
{
    const Proposal p = proponiLimiti(kWorked, 90);
    const Limiti& f = p.settings.limitifiltri;
    // Every coupon has two numbers in each zone.
    for (int z = 0; z < 4; ++z) {
        EXPECT_EQ(f[Zona1Min + 2 * z], 2);
        EXPECT_EQ(f[Zona1Max + 2 * z], 2);
    }
    // Sums 123, 123, 142, 134: 90% of four is all four.
    EXPECT_EQ(f[SommaMin], 120);
    EXPECT_EQ(f[SommaMax], 150);
    // The ranges are 4-4, 0-1 and 0-3, and 90% of three is 2.7, so all three must be held and the
    // interval has to reach from 0 to 4.
    EXPECT_EQ(f[ComuniMin], 0);
    EXPECT_EQ(f[ComuniMax], 4);
    EXPECT_EQ(firstUnshowableBound(f), -1);
    EXPECT_EQ(p.bases[2], 3);
    EXPECT_EQ(p.intervals[2].held, 3);
    // All four coupons are all singles.
    Forme singles{};
    singles[0] = true;
    EXPECT_EQ(p.settings.formeammesse, singles);
    EXPECT_EQ(p.shapesHeld, 4);
    // Each pair holds its share of its own values.
    for (int i = 0; i < kBoundPairs; ++i)
        EXPECT_GE(p.intervals[static_cast<std::size_t>(i)].held * 100, 90 * p.bases[static_cast<std::size_t>(i)]) << i;
    // The equal and mirrored zones of coupons 1 and 2 still reject them.
    EXPECT_EQ(backtest(p.settings, kWorked).passed, 1);
}

// On random archives and shares, every proposal is a state the panel can
// stand at, and no narrower showable interval holds the share of a pair.
TEST(ProponiLimiti, RandomArchivesGiveShowableNarrowestBounds)
{
    std::mt19937 rng(16);
    for (int round = 0; round < 40; ++round) {
        std::vector<Column> coupons;
        const int n = 2 + static_cast<int>(rng() % 60);
        while (static_cast<int>(coupons.size()) < n) {
            // A number drawn twice sets a bit that is already set, so the loop goes on until the
            // mask has kColumnSize different numbers.
            std::uint32_t m = 0;
            while (std::popcount(m) < kColumnSize)
                m |= numberBit(static_cast<int>(rng() % kNumbers) + 1);
            coupons.push_back(columnFromMask(m));
        }
        const int share = kShareMin + static_cast<int>(rng() % (kShareMax - kShareMin + 1));
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << n << " coupons, " << share << "%");
        const Proposal p = proponiLimiti(coupons, share);
        EXPECT_EQ(firstUnshowableBound(p.settings.limitifiltri), -1);
        for (int i = 0; i < kBoundPairs; ++i) {
            const auto values = couponValues(i, coupons);
            const auto candidates = pairValues(i);
            const Interval got = p.intervals[static_cast<std::size_t>(i)];
            const auto held = [&](int lo, int hi) {
                int h = 0;
                for (const ValueRange& v : values)
                    h += lo <= v.min && v.max <= hi;
                return h;
            };
            EXPECT_EQ(got.held, held(got.lo, got.hi)) << i;
            if (got.held * 100 < share * static_cast<int>(values.size()))
                continue; // no interval holds the share (conf.col.p. above 5)
            // Kept in hundredths to stay in whole numbers: 90% of four values is 360, so three
            // held (300) fall short and four (400) reach it.
            const int need = share * static_cast<int>(values.size());
            for (int lo : candidates)
                for (int hi : candidates)
                    if (lo <= hi && hi - lo < got.hi - got.lo) {
                        // Only strictly narrower intervals have to fall short. One of equal width
                        // may hold the share as well; the choice between those is left to the
                        // table of narrowestInterval.
                        EXPECT_LT(held(lo, hi) * 100, need) << i << ": " << lo << "-" << hi;
                    }
        }
    }
}

} // namespace
} // namespace trelivo
