// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/run.h"

#include "run_reference.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace trelivo {
namespace {

using namespace testing;

// The kernels, each against the plain run: kernels_test.cpp.

TEST(RunSystem, SpecialSizes)
{
    const std::vector<Column> archive{{2, 5, 7, 10, 18, 23, 28, 31}};
    FilterSettings open;
    open.formeammesse.fill(true);
    struct Case {
        SystemSigns signs;
        std::int64_t taken;
    };
    const Case cases[] = {
        {{{1, 2, 8, 9, 15, 16, 22, 23}, {4, 30}}, 1},     // eight fixed signs
        {{{1, 2, 8, 9, 15, 16, 22, 23, 30}, {4, 31}}, 0}, // nine fixed signs
        {{{1, 2, 8}, {9, 15, 16, 22}}, 0},                // fewer variable signs than needed
        {{{1, 2, 8, 9, 15, 16, 22}, {3, 20, 29}}, 3},
    };
    for (const Case& c : cases) {
        const RunResult r = runSystem(c.signs, archive, open);
        EXPECT_EQ(r.taken, c.taken);
        expectSameRun(r, referenceRun(c.signs, archive, open), "special size");
    }
    const RunResult eight = runSystem(cases[0].signs, archive, open);
    ASSERT_EQ(eight.colris.size(), 1u);
    EXPECT_EQ(eight.colris[0], (Column{1, 2, 8, 9, 15, 16, 22, 23}));
}

TEST(RunSystem, ThirtyTwoVariableSignsAndProgress)
{
    SystemSigns signs;
    for (int n = 1; n <= 32; ++n)
        signs.variable.push_back(n);
    // Crossed zone-1 bounds reject every column at the first step, which
    // keeps the 10,518,300 columns quick.
    FilterSettings closed;
    closed.limitifiltri[Zona1Max] = 0;
    closed.limitifiltri[Zona1Min] = 1; // crossed: every column fails its first step
    std::vector<std::pair<std::int64_t, int>> calls;
    const RunResult r = runSystem(signs, {}, closed, RunOptions{.threads = 1},
                                  [&](std::int64_t taken, int colfin) { calls.emplace_back(taken, colfin); });
    EXPECT_EQ(r.taken, 10518300);
    EXPECT_EQ(r.elim[Zona1], 10518300);
    // About every kProgressInterval combinations, rising, and once at the end.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_GE(calls.front().first, kProgressInterval);
    EXPECT_LT(calls.front().first, 2 * kProgressInterval);
    for (std::size_t i = 1; i + 1 < calls.size(); ++i)
        EXPECT_LT(calls[i].first - calls[i - 1].first, 2 * kProgressInterval) << i;
    EXPECT_EQ(calls.back().first, 10518300);
    EXPECT_NEAR(static_cast<double>(calls.size()), 10518300.0 / kProgressInterval, 3.0);
}

} // namespace
} // namespace trelivo
