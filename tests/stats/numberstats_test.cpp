// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/numberstats.h"

#include "sample_archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace trelivo {
namespace {

// Four coupons worked by hand: 1 is out only in the last; 2 in the third;
// 5 only in the first; 20 only in the last; 27 never.
const std::vector<Column> kFour{
    {1, 2, 3, 4, 5, 6, 7, 8},
    {1, 2, 3, 4, 9, 10, 11, 12},
    {1, 13, 14, 15, 16, 17, 18, 19},
    {2, 20, 21, 22, 23, 24, 25, 26},
};

TEST(NumberStats, HandWorkedArchive)
{
    const NumberStats s = numberStats(kFour, 2);
    EXPECT_EQ(s.coupons, 4);
    struct Case {
        int number, drawn, delay, longest;
        bool never;
    };
    for (const Case& c : std::vector<Case>{{1, 3, 1, 1, false},
                                           {2, 3, 0, 1, false},
                                           {5, 1, 3, 3, false},
                                           {20, 1, 0, 3, false},
                                           {27, 0, 4, 4, true}}) {
        const NumberRow& r = s.numbers[std::size_t(c.number - 1)];
        EXPECT_EQ(r.number, c.number);
        EXPECT_EQ(r.drawn, c.drawn) << c.number;
        EXPECT_EQ(r.delay, c.delay) << c.number;
        EXPECT_EQ(r.longestDelay, c.longest) << c.number;
        EXPECT_EQ(r.neverDrawn, c.never) << c.number;
        EXPECT_DOUBLE_EQ(r.share, c.drawn / 4.0);
        EXPECT_DOUBLE_EQ(r.expected, 1);
        EXPECT_DOUBLE_EQ(r.delayChance, std::pow(0.75, c.delay));
    }
    EXPECT_EQ(numberCells(s.numbers[26], 4)[4], "≥ 4");
    EXPECT_EQ(numberCells(s.numbers[4], 4)[5], "1 su 2,4 (42,2%)"); // (3/4)^3
    EXPECT_EQ(numberCells(s.numbers[0], 4)[5], "1 su 1,3 (75,0%)");
    EXPECT_EQ(numberCells(s.numbers[1], 4)[5], "—"); // in the newest coupon
    // Delays: numbers out at least 1, 2, 3, 4 coupons (1..4 rows of 10).
    ASSERT_GE(s.delays.size(), 4u);
    EXPECT_EQ(s.delays.size(), 4u);                  // never beyond the archive
    EXPECT_EQ(s.delays[0].numbers, 32 - 8);          // all but the newest coupon's
    EXPECT_EQ(s.delays[3].numbers, 32 - 26 + 1 - 1); // 27..32 never drawn
    EXPECT_DOUBLE_EQ(s.delays[1].expected, 32 * 0.5625);

    // Pairs: the six of 1..4 twice; the first pair never seen is 1-20.
    EXPECT_DOUBLE_EQ(s.pairExpected, 4 * 28 / 496.0);
    ASSERT_EQ(s.most.size(), 20u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.most[std::size_t(i)].count, 2);
    EXPECT_EQ(s.most[0].first, 1);
    EXPECT_EQ(s.most[0].second, 2);
    EXPECT_EQ(s.most[5].first, 3);
    EXPECT_EQ(s.most[5].second, 4);
    EXPECT_EQ(s.most[6].count, 1);
    EXPECT_EQ(s.least[0].first, 1);
    EXPECT_EQ(s.least[0].second, 20);
    EXPECT_EQ(s.least[0].count, 0);

    // Under 20 coupons: no test, and it says so.
    EXPECT_FALSE(s.chiSquare);
    EXPECT_NE(chiSquareSentence(s).find("meno di 20 schedine"), std::string::npos);
}

// The exact chance against every pattern of hits and misses.
TEST(NumberStats, LongestDelayChanceAgainstEveryPattern)
{
    for (int n = 1; n <= 12; ++n)
        for (int longest = 0; longest <= n + 1; ++longest) {
            double p = 0;
            for (unsigned pattern = 0; pattern < (1u << n); ++pattern) { // bit set: drawn
                int run = 0, most = 0, drawn = 0;
                for (int t = 0; t < n; ++t) {
                    const bool hit = pattern >> t & 1;
                    drawn += hit;
                    run = hit ? 0 : run + 1;
                    most = std::max(most, run);
                }
                if (most >= longest)
                    p += std::pow(0.25, drawn) * std::pow(0.75, n - drawn);
            }
            EXPECT_NEAR(longestDelayChance(n, longest), p, 1e-12) << n << " " << longest;
        }
    // 30 coupons out of 999: 1 in 5.600 for a given stretch, about 4% for
    // a given number.
    EXPECT_NEAR(longestDelayChance(999, 30), 0.0425, 0.003);
}

TEST(NumberStats, ChiSquare)
{
    // Closed forms: 2 degrees of freedom e^(-x/2); 4 e^(-x/2)(1 + x/2).
    for (double x : {0.5, 3.0, 10.0, 40.0}) {
        EXPECT_NEAR(chiSquareTail(x, 2), std::exp(-x / 2), 1e-12) << x;
        EXPECT_NEAR(chiSquareTail(x, 4), std::exp(-x / 2) * (1 + x / 2), 1e-12) << x;
    }
    // Every number exactly 8 times in 32 coupons: no deviation at all.
    std::vector<Column> even;
    for (int k = 0; k < 32; ++k) {
        std::uint32_t m = 0;
        for (int j = 0; j < 8; ++j)
            m |= numberBit((k + 4 * j) % 32 + 1);
        even.push_back(columnFromMask(m));
    }
    NumberStats s = numberStats(even, 1);
    ASSERT_TRUE(s.chiSquare);
    EXPECT_DOUBLE_EQ(*s.chiSquare, 0);
    EXPECT_DOUBLE_EQ(*s.pValue, 1);
    EXPECT_NE(chiSquareSentence(s).find("in linea"), std::string::npos);
    // 20 copies of 1..8: 1..8 drawn 20 times, the rest never, 5 expected:
    // 8 × 15² / 5 + 24 × 5² / 5 = 480, scaled by 31/24 to 620.
    s = numberStats(std::vector<Column>(20, Column{1, 2, 3, 4, 5, 6, 7, 8}), 1);
    ASSERT_TRUE(s.chiSquare);
    EXPECT_NEAR(*s.chiSquare, 620, 1e-9);
    EXPECT_LT(*s.pValue, 1e-50);
    EXPECT_NE(chiSquareSentence(s).find("controlla l'archivio"), std::string::npos);
    // 19 coupons: no test.
    EXPECT_FALSE(numberStats(std::vector<Column>(19, Column{1, 2, 3, 4, 5, 6, 7, 8}), 1).chiSquare);
}

TEST(NumberStats, SimulatedFiguresAreFixedAndSound)
{
    const std::vector<Column> archive = archive999();
    const NumberStats one = numberStats(archive, 1);
    const NumberStats many = numberStats(archive, 5);
    for (int x = 0; x < kNumbers; ++x) {
        const NumberRow& r = one.numbers[std::size_t(x)];
        EXPECT_EQ(r.anyLongestChance.p, many.numbers[std::size_t(x)].anyLongestChance.p);
        EXPECT_LE(r.anyLongestChance.low, r.anyLongestChance.p);
        EXPECT_GE(r.anyLongestChance.high, r.anyLongestChance.p);
        // Some one of 32 numbers: about 1 - (1 - p)^32 (the numbers are
        // nearly independent), and never less than for the number itself.
        EXPECT_NEAR(r.anyLongestChance.p, 1 - std::pow(1 - r.longestChance, 32), 0.06) << x + 1;
        EXPECT_GE(r.anyLongestChance.high, r.longestChance) << x + 1;
    }
    EXPECT_EQ(one.mostChance.p, many.mostChance.p);
    EXPECT_EQ(one.leastChance.p, many.leastChance.p);
    // The sample's pairs and frequencies are those of fair draws.
    EXPECT_GT(one.mostChance.p, 0.001);
    EXPECT_GT(one.leastChance.p, 0.001);
    ASSERT_TRUE(one.pValue);
    EXPECT_GT(*one.pValue, 0.001);
}

} // namespace
} // namespace trelivo
