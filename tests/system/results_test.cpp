// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/results.h"

#include <gtest/gtest.h>

namespace trelivo {
namespace {

// Pins a result line's text, its index padded with underscores to four characters before the star,
// and the strides.
TEST(Results, ResultLinesAndStride)
{
    const Column c{1, 3, 5, 9, 11, 14, 22, 30};
    EXPECT_EQ(resultLine(1, c), "1___*__1_3_5_9_11_14_22_30");
    EXPECT_EQ(resultLine(12, c), "12__*__1_3_5_9_11_14_22_30");
    EXPECT_EQ(resultLine(105, c), "105_*__1_3_5_9_11_14_22_30");

    struct Case {
        long long colfin, wanted, stride;
    };
    // 37 over 20 gives 1 + 1 = 2, yet 20 over 20 stays at 1; the last case leaves no room to add
    // to wanted.
    const Case cases[] = {{100, 10, 11}, {100, 30, 4}, {40, 20, 3},   {37, 20, 2},
                          {20, 20, 1},   {5, 100, 1},  {500, 1, 501}, {7, 9223372036854775807LL, 1}};
    for (const Case& k : cases)
        EXPECT_EQ(strideFor(k.colfin, k.wanted), k.stride) << k.colfin << "/" << k.wanted;
}

} // namespace
} // namespace trelivo
