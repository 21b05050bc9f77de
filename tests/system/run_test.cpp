#include "system/run.h"

#include "run_reference.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace trelivo {
namespace {

using namespace testing;

TEST(RunSystem, AgreesWithThePlainRunOnRandomSystems)
{
    Generator g(20261222);
    for (int i = 0; i < 400; ++i) {
        const Scenario s = g.scenario();
        const RunResult plain = referenceRun(s.signs, s.archive, s.settings);
        for (const VectorSet v : kVectorSets) {
            const RunResult fast = runSystem(s.signs, s.archive, s.settings, {}, v);
            expectSameRun(fast, plain, describe(s) + nameOf(v));
        }
        if (HasFailure())
            return;
    }
}

// The same with archive bounds that make the whole-archive step decide for
// most columns: the run's shortcuts through recently failing coupons must
// not change a count.
TEST(RunSystem, AgreesWithThePlainRunWhenTheArchiveDecides)
{
    Generator g(31);
    for (int i = 0; i < 150; ++i) {
        Scenario s = g.scenario();
        s.settings.formeammesse.fill(true);
        s.settings.limitifiltri[ComuniMin] = g.below(3);
        s.settings.limitifiltri[ComuniMax] = 2 + g.below(4);
        const RunResult plain = referenceRun(s.signs, s.archive, s.settings);
        for (const VectorSet v : kVectorSets)
            expectSameRun(runSystem(s.signs, s.archive, s.settings, {}, v), plain, describe(s) + nameOf(v));
        if (HasFailure())
            return;
    }
}

// Every whole-archive kernel (the wider ones only where the processor has
// them) against the plain chain, column by column, with archive bounds that
// make that step decide.
TEST(RunSystem, ChainAgreesColumnByColumnOnEveryKernel)
{
    Generator g(7);
    for (int i = 0; i < 300; ++i) {
        Scenario s = g.scenario();
        s.settings.formeammesse.fill(true);
        s.settings.limitifiltri[ComuniMin] = g.below(3);
        s.settings.limitifiltri[ComuniMax] = 2 + g.below(5);
        for (const VectorSet v : kVectorSets) {
            const FilterChain chain(s.settings, s.archive, v);
            for (int j = 0; j < 200; ++j) {
                const Column c = g.column();
                ASSERT_EQ(chain.judge(columnMask(c)), referenceCategory(c, s.archive, s.settings))
                    << describe(s) << nameOf(v);
            }
        }
    }
}

// Bounds no panel can show (the batch tool checks its own, but the chain
// is handed whatever a caller has): from settings that let every value
// through, each bound in turn at the ends of the int range and just past
// the features' values, against the plain chain.
TEST(RunSystem, ChainAgreesForBoundsAtTheEndsOfTheIntRange)
{
    Generator g(11);
    FilterSettings open;
    open.formeammesse.fill(true);
    for (int i = 0; i < kBounds; i += 2) {
        open.limitifiltri[i] = 0;
        open.limitifiltri[i + 1] = 400;
    }
    open.limitifiltri[SommaMax] = 400;
    open.limitifiltri[SommaMin] = 0;
    const int extremes[] = {std::numeric_limits<int>::min(), -1, 25, 300, std::numeric_limits<int>::max()};
    for (int i = 0; i < kBounds; ++i) {
        for (const int value : extremes) {
            Scenario s = g.scenario();
            s.settings = open;
            s.settings.limitifiltri[i] = value;
            for (const VectorSet v : kVectorSets) {
                const FilterChain chain(s.settings, s.archive, v);
                for (int j = 0; j < 200; ++j) {
                    const Column c = g.column();
                    ASSERT_EQ(chain.judge(columnMask(c)), referenceCategory(c, s.archive, s.settings))
                        << "bound " << i << " = " << value << ", " << describe(s) << nameOf(v);
                }
                expectSameRun(runSystem(s.signs, s.archive, s.settings, {}, v),
                              referenceRun(s.signs, s.archive, s.settings), describe(s) + nameOf(v));
            }
        }
    }
}

TEST(RunSystem, StopsAtTheFiveHundredAndFirstAcceptedColumn)
{
    FilterSettings open;
    open.formeammesse.fill(true);
    const SystemSigns signs{{}, {1, 3, 4, 6, 9, 11, 14, 16, 17, 20, 22, 25, 27, 30}};
    for (const std::vector<Column>& archive :
         {std::vector<Column>{}, std::vector<Column>{{2, 5, 7, 10, 18, 23, 28, 31}}}) {
        const RunResult plain = referenceRun(signs, archive, open);
        EXPECT_TRUE(plain.stopped);
        EXPECT_LT(plain.taken, coltot(14, 8));
        for (const VectorSet v : kVectorSets) {
            std::pair<std::int64_t, int> lastProgress{};
            const RunResult fast = runSystem(signs, archive, open, [&](std::int64_t taken, int colfin) {
                lastProgress = {taken, colfin};
            }, v);
            expectSameRun(fast, plain, archive.empty() ? "empty archive" : "one coupon");
            // The window's last refresh shows where the run stopped.
            EXPECT_EQ(lastProgress, (std::pair<std::int64_t, int>{plain.taken, 501}));
        }
    }
}

TEST(RunSystem, SpecialSizes)
{
    const std::vector<Column> archive{{2, 5, 7, 10, 18, 23, 28, 31}};
    FilterSettings open;
    open.formeammesse.fill(true);
    struct Case { SystemSigns signs; std::int64_t taken; };
    const Case cases[] = {
        {{{1, 2, 8, 9, 15, 16, 22, 23}, {4, 30}}, 1},        // eight fixed signs
        {{{1, 2, 8, 9, 15, 16, 22, 23, 30}, {4, 31}}, 0},    // nine fixed signs
        {{{1, 2, 8}, {9, 15, 16, 22}}, 0},                   // fewer variable signs than needed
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
    const RunResult r = runSystem(signs, {}, closed, RunOptions{.threads = 1}, [&](std::int64_t taken, int colfin) {
        calls.emplace_back(taken, colfin);
    });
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
