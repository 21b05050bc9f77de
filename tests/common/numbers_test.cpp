// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbers.h"

#include <gtest/gtest.h>

namespace trelivo {
namespace {

TEST(Percentuale, DividesFirstAndRoundsHalvesToEven)
{
    struct Case {
        long long count, base;
        int expected;
    };
    // The halves tell the rounding rules apart: rounding up would make 1 of 8 give 13, and
    // multiplying before dividing would make 23 of 40 exactly 57.5, which goes to the even 58.
    const Case cases[] = {
        {23, 40, 57}, // 0.575 * 100 is 57.4999..., not 57.5
        {1, 8, 12},   // 12.5 -> 12
        {3, 8, 38},   // 37.5 -> 38
        {7, 40, 18},  // 17.5 -> 18
        {12, 40, 30}, {8, 28, 29}, {4, 4, 100}, {0, 4, 0},
        {1, 3, 33},   {2, 3, 67},  {5, 0, 0}, // an empty base gives 0, never a division by zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentuale(c.count, c.base), c.expected) << c.count << " of " << c.base;
}

TEST(Quota, OneDecimalAndNeverNoneOrAllUnlessExact)
{
    struct Case {
        long long part, whole;
        const char* expected;
    };
    // Only an exact none or all is written without a decimal; whatever lies between stays within
    // 0,1% and 99,9%.
    const Case cases[] = {
        {998, 999, "99,9%"},  // 99.8999...: rounds to 99,9
        {9999, 10000, "99,9%"}, // 99.99 would round to 100,0: not all
        {1, 5000, "0,1%"},    // 0.02 would round to 0,0: not none
        {1, 2000, "0,1%"},    // 0.05, halves up
        {0, 999, "0%"},       {999, 999, "100%"},
        {513, 1000, "51,3%"}, {1, 2, "50,0%"}, {1, 3, "33,3%"}, {2, 3, "66,7%"},
        {5, 0, "0%"},         // no base: nothing to divide
    };
    for (const Case& c : cases)
        EXPECT_EQ(quota(c.part, c.whole), c.expected) << c.part << " of " << c.whole;
}

TEST(NumberForms, PlainAndSigned)
{
    EXPECT_EQ(plainForm(0), "0");
    EXPECT_EQ(plainForm(160), "160");
    EXPECT_EQ(plainForm(-3), "-3");
    // A blank stands where the minus would, so zero and positive numbers keep the sign's place.
    EXPECT_EQ(signedForm(0), " 0");
    EXPECT_EQ(signedForm(18), " 18");
    EXPECT_EQ(signedForm(-4), "-4");
}

TEST(Columns, MaskRoundTripAndValidity)
{
    const Column c{1, 5, 9, 13, 17, 21, 25, 32};
    // Number n sets bit n - 1: 1 is bit 0, 25 is bit 24 and 32 is bit 31, the leading 8.
    EXPECT_EQ(columnMask(c), 0x81111111u);
    EXPECT_EQ(columnFromMask(columnMask(c)), c);
    EXPECT_TRUE(isValidColumn(c));
    // Each column breaks one rule: a repeat, a number below 1, a wrong order, a number above 32. A
    // repeat would share one bit of the mask, and 0 or 33 would have none.
    EXPECT_FALSE(isValidColumn(Column{1, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(isValidColumn(Column{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(isValidColumn(Column{2, 1, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(isValidColumn(Column{1, 2, 3, 4, 5, 6, 7, 33}));
}

} // namespace
} // namespace trelivo
