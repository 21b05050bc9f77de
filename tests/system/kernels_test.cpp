// SPDX-License-Identifier: GPL-3.0-or-later
// Every kernel of the engine against the plain run. Each test runs once per
// instruction set; a set the processor lacks (or a build without the fast
// kernels) shows as a skipped test that names it, never as a pass of some
// narrower kernel.

#include "system/kernels.h"
#include "system/run.h"

#include "run_reference.h"
#include "sample_archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace trelivo {
namespace {

using namespace testing;

} // namespace

void PrintTo(VectorSet v, std::ostream* os) { *os << vectorSetName(v); }

namespace {

class EveryKernel : public ::testing::TestWithParam<VectorSet> {
protected:
    void SetUp() override
    {
        set_ = GetParam();
        if (detail::kernelsFor(set_).set != set_)
            GTEST_SKIP() << "kernel " << vectorSetName(set_) << " not tested: this processor (or this build) lacks it";
        RecordProperty("kernel", vectorSetName(set_));
    }

    // A chain or run with this kernel; checked to really use it.
    RunResult run(const Scenario& s, const ProgressFn& progress = {}) const
    {
        return runSystem(s.signs, s.archive, s.settings, progress, set_);
    }

    std::string name() const { return std::string(" kernel ") + vectorSetName(set_); }

    VectorSet set_ = VectorSet::Portable;
};

TEST_P(EveryKernel, IsTheOneAskedFor)
{
    const Scenario s{};
    EXPECT_EQ(FilterChain(s.settings, s.archive, set_).vectorSet(), set_);
    // Asking for more than the processor has gives the widest it has, at
    // least this one.
    EXPECT_GE(FilterChain(s.settings, s.archive, kWidestVectorSet).vectorSet(), set_);
}

TEST_P(EveryKernel, AgreesWithThePlainRunOnRandomSystems)
{
    Generator g(20261222);
    for (int i = 0; i < 400; ++i) {
        const Scenario s = g.scenario();
        expectSameRun(run(s), referenceRun(s.signs, s.archive, s.settings), describe(s) + name());
        if (HasFailure())
            return;
    }
}

// A system of eight fixed signs is one column, judged by the same kernels
// as the columns of every other system (alone in its batch): random
// columns, some of them coupons of the archive, against the plain run.
TEST_P(EveryKernel, EightFixedSignsAgreeWithThePlainRun)
{
    Generator g(8);
    for (int i = 0; i < 300; ++i) {
        Scenario s = g.scenario();
        const int size = static_cast<int>(s.archive.size());
        const Column c = size > 0 && g.below(3) == 0 ? s.archive[static_cast<std::size_t>(g.below(size))] : g.column();
        s.signs = {{c.begin(), c.end()}, {}};
        expectSameRun(run(s), referenceRun(s.signs, s.archive, s.settings), describe(s) + name());
        if (HasFailure())
            return;
    }
}

// The same with archive bounds that make the whole-archive step decide for
// most columns: the run's shortcuts through recently failing coupons must
// not change a count.
TEST_P(EveryKernel, AgreesWithThePlainRunWhenTheArchiveDecides)
{
    Generator g(31);
    for (int i = 0; i < 150; ++i) {
        Scenario s = g.scenario();
        s.settings.formeammesse.fill(true);
        s.settings.limitifiltri[ComuniMin] = g.below(3);
        s.settings.limitifiltri[ComuniMax] = 2 + g.below(4);
        expectSameRun(run(s), referenceRun(s.signs, s.archive, s.settings), describe(s) + name());
        if (HasFailure())
            return;
    }
}

// The run decides the whole-archive step through each column's base (the
// column without two of its numbers, shared by many neighbours): bounds on
// either side and on both, bounds under which whole bases and whole runs
// fail (a base already above the upper bound, or too low for two more
// numbers to reach the lower), a lower bound equal to the upper; systems
// with fixed signs (which every base keeps) and systems with too few
// variable numbers for a lead and two more; archives of one coupon, of
// part of a block and of several blocks. Each run to its stop, and with
// every column counted, against the plain judgement.
TEST_P(EveryKernel, AgreesWithThePlainRunForEveryArchiveBound)
{
    struct Bounds {
        int lo, hi;
    };
    const Bounds bounds[] = {{0, 0}, {0, 1}, {0, 3}, {0, 6}, {1, 8}, {2, 2}, {2, 5},
                             {3, 3}, {3, 8}, {4, 6}, {5, 8}, {6, 8}, {8, 8}};
    const int fixedCounts[] = {0, 2, 5, 6, 7};
    const int archiveSizes[] = {1, 7, 257, 600};
    Generator g(2027);
    for (const Bounds& b : bounds) {
        for (const int nsf : fixedCounts) {
            for (const int size : archiveSizes) {
                Scenario s;
                // Numbers in random order: fixed first, then variable.
                const Column repeated = g.column();
                std::vector<int> numbers;
                for (int n = 1; n <= 32; ++n)
                    numbers.push_back(n);
                for (int i = 31; i > 0; --i)
                    std::swap(numbers[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(g.below(i + 1))]);
                const int nsv = std::min(32 - nsf, (8 - nsf) + 4 + g.below(nsf >= 6 ? 20 : 4));
                s.signs.fixed.assign(numbers.begin(), numbers.begin() + nsf);
                s.signs.variable.assign(numbers.begin() + nsf, numbers.begin() + nsf + nsv);
                std::sort(s.signs.fixed.begin(), s.signs.fixed.end());
                std::sort(s.signs.variable.begin(), s.signs.variable.end());
                // Coupons near the system's columns as well as random ones.
                for (int i = 0; i < size; ++i)
                    s.archive.push_back(g.below(4) == 0 ? g.columnOf(s.signs) : i % 2 ? repeated : g.column());
                s.settings.formeammesse.fill(true);
                s.settings.limitifiltri[ComuniMin] = b.lo;
                s.settings.limitifiltri[ComuniMax] = b.hi;
                const std::string what = describe(s) + name();
                expectSameRun(run(s), referenceRun(s.signs, s.archive, s.settings), what);

                RunResult plain;
                const ColumnAssembler assembler(s.signs);
                forEachCombination(nsv, 8 - nsf, [&](std::uint64_t positions) {
                    ++plain.taken;
                    const int category = referenceCategory(columnFromMask(assembler.mask(positions)), s.archive,
                                                           s.settings);
                    if (category == kAccepted)
                        ++plain.colfin;
                    else
                        ++plain.elim[category];
                    return true;
                });
                RunOptions options;
                options.threads = 1;
                options.everyColumn = true;
                options.widest = set_;
                expectSameRun(runSystem(s.signs, s.archive, s.settings, options), plain, "every column, " + what);
                if (HasFailure())
                    return;
            }
        }
    }
}

// The chain's whole-archive adders against the plain chain, column by
// column, with archive bounds that make that step decide.
TEST_P(EveryKernel, ChainAgreesColumnByColumn)
{
    Generator g(7);
    for (int i = 0; i < 300; ++i) {
        Scenario s = g.scenario();
        s.settings.formeammesse.fill(true);
        s.settings.limitifiltri[ComuniMin] = g.below(3);
        s.settings.limitifiltri[ComuniMax] = 2 + g.below(5);
        const FilterChain chain(s.settings, s.archive, set_);
        for (int j = 0; j < 200; ++j) {
            const Column c = g.column();
            ASSERT_EQ(chain.judge(columnMask(c)), referenceCategory(c, s.archive, s.settings)) << describe(s) << name();
        }
    }
}

// Bounds no panel can show (the batch tool checks its own, but the chain
// is handed whatever a caller has): from settings that let every value
// through, each bound in turn at the ends of the int range and just past
// the features' values, against the plain chain.
TEST_P(EveryKernel, ChainAgreesForBoundsAtTheEndsOfTheIntRange)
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
            const FilterChain chain(s.settings, s.archive, set_);
            for (int j = 0; j < 200; ++j) {
                const Column c = g.column();
                ASSERT_EQ(chain.judge(columnMask(c)), referenceCategory(c, s.archive, s.settings))
                    << "bound " << i << " = " << value << ", " << describe(s) << name();
            }
            expectSameRun(run(s), referenceRun(s.signs, s.archive, s.settings), describe(s) + name());
        }
    }
}

// The largest empty stretch decides alone (every other bound open, every
// shape allowed): its bounds on both sides of the lengths where the lanes'
// run doubling takes one more step (1, 2, 4, 8, 16), past the longest
// possible stretch, below 1 and crossed either way, on a system whose
// columns have stretches of many lengths up to 24 (1 and 26..32).
TEST_P(EveryKernel, LargestEmptyStretchBoundsAgreeWithThePlainRun)
{
    Scenario s;
    s.signs.variable = {1, 2, 3, 5, 8, 12, 17, 26, 27, 28, 29, 30, 31, 32};
    s.settings.formeammesse.fill(true);
    for (int i = 0; i < kBounds; i += 2) {
        s.settings.limitifiltri[i] = 0;
        s.settings.limitifiltri[i + 1] = 400;
    }
    s.settings.limitifiltri[SommaMax] = 400;
    s.settings.limitifiltri[SommaMin] = 0;
    for (const int lo : {-1, 0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 25}) {
        for (const int hi : {-1, 0, 1, 2, 3, 6, 7, 8, 13, 15, 16, 23, 24, 30}) {
            s.settings.limitifiltri[VuotiMin] = lo;
            s.settings.limitifiltri[VuotiMax] = hi;
            expectSameRun(run(s), referenceRun(s.signs, s.archive, s.settings),
                          "stretch " + std::to_string(lo) + ".." + std::to_string(hi) + name());
            if (HasFailure())
                return;
        }
    }
}

// Each run-shape box aimed at on its own: a column of each class, alone in
// its system (eight fixed signs), is rejected under that class's category
// when only its box is unchecked and accepted when only its box is checked;
// classes 8 to 11 are never allowed.
TEST_P(EveryKernel, EachRunShapeBoxDecidesItsOwnClass)
{
    struct Case {
        Column c;
        int shape;
    };
    const Case cases[] = {
        {{1, 4, 7, 10, 13, 17, 21, 26}, 0}, {{1, 2, 5, 9, 13, 18, 22, 27}, 1}, {{1, 2, 5, 6, 10, 15, 20, 27}, 2},
        {{1, 2, 3, 7, 11, 16, 22, 28}, 3},  {{1, 2, 3, 8, 9, 10, 20, 27}, 4},  {{1, 2, 3, 8, 9, 14, 20, 27}, 5},
        {{1, 2, 6, 7, 12, 13, 20, 27}, 6},  {{1, 2, 3, 4, 9, 10, 20, 27}, 7},  {{1, 2, 3, 4, 5, 10, 20, 27}, 9},
        {{1, 2, 3, 4, 10, 20, 25, 30}, 11},
    };
    FilterSettings open;
    for (int i = 0; i < kBounds; i += 2) {
        open.limitifiltri[i] = 0;
        open.limitifiltri[i + 1] = 400;
    }
    open.limitifiltri[SommaMax] = 400;
    open.limitifiltri[SommaMin] = 0;
    for (const Case& k : cases) {
        ASSERT_EQ(classeforma(k.c), std::optional<int>(k.shape));
        Scenario s;
        s.signs.fixed.assign(k.c.begin(), k.c.end());
        for (const bool onlyThisBox : {false, true}) {
            s.settings = open;
            for (int j = 0; j < kShapes; ++j)
                s.settings.formeammesse[j] = (j == k.shape) == onlyThisBox;
            const bool accepted = onlyThisBox && k.shape < kShapes;
            const int category = k.shape < kShapes ? shapeCategory(k.shape) : AltreCombinazioni;
            const std::string what = "class " + std::to_string(k.shape)
                                     + (onlyThisBox ? ", only its box" : ", all but its box") + name();
            EXPECT_EQ(FilterChain(s.settings, s.archive, set_).judge(columnMask(k.c)), accepted ? kAccepted : category)
                << what;
            const RunResult r = run(s);
            EXPECT_EQ(r.colfin, accepted ? 1 : 0) << what;
            EXPECT_EQ(r.elim[category], accepted ? 0 : 1) << what;
        }
    }
}

TEST_P(EveryKernel, StopsAtTheFiveHundredAndFirstAcceptedColumn)
{
    Scenario s;
    s.settings.formeammesse.fill(true);
    s.signs = {{}, {1, 3, 4, 6, 9, 11, 14, 16, 17, 20, 22, 25, 27, 30}};
    for (const std::vector<Column>& archive :
         {std::vector<Column>{}, std::vector<Column>{{2, 5, 7, 10, 18, 23, 28, 31}}}) {
        s.archive = archive;
        const RunResult plain = referenceRun(s.signs, s.archive, s.settings);
        EXPECT_TRUE(plain.stopped);
        EXPECT_LT(plain.taken, coltot(14, 8));
        std::pair<std::int64_t, int> lastProgress{};
        const RunResult fast = run(s, [&](std::int64_t taken, int colfin) { lastProgress = {taken, colfin}; });
        expectSameRun(fast, plain, (archive.empty() ? "empty archive" : "one coupon") + name());
        // The window's last refresh shows where the run stopped.
        EXPECT_EQ(lastProgress, (std::pair<std::int64_t, int>{plain.taken, 501}));
    }
}

// Systems of a million columns, so that the lanes' counters are emptied
// into the counts many times during the run: every column counted, and a
// stop at the 501st accepted column a quarter of a million columns in,
// against the chain's own judgement of each column in run order.
TEST_P(EveryKernel, AgreesWithTheChainOnAMillionColumns)
{
    const std::vector<Column> archive = archive999();
    SystemSigns signs;
    for (int n = 3; n <= 27; ++n)
        signs.variable.push_back(n);
    struct Case {
        const char* what;
        bool shapes;
        std::size_t coupons;
        bool every;
    };
    for (const Case& c :
         {Case{"no shape, every column", false, 999, true}, Case{"every shape, every column", true, 999, true},
          Case{"every shape, 450 coupons, stop", true, 450, false}}) {
        FilterSettings settings;
        settings.limitifiltri[ComuniMax] = 4;
        settings.formeammesse.fill(c.shapes);
        const std::span<const Column> coupons(archive.data(), c.coupons);
        const FilterChain chain(settings, coupons, set_);
        const ColumnAssembler assembler(signs);
        RunResult plain;
        forEachCombination(25, 8, [&](std::uint64_t positions) {
            ++plain.taken;
            const bool last = colonnafiltro(chain, assembler.mask(positions), plain);
            return !last;
        });
        RunOptions options;
        options.threads = 1;
        options.everyColumn = c.every;
        options.widest = set_;
        if (c.every) {
            ASSERT_FALSE(plain.stopped) << c.what; // few enough accepted for the chain to count them all
            plain.colris.clear();
        } else {
            ASSERT_TRUE(plain.stopped) << c.what;
            EXPECT_GT(plain.taken, 100000) << c.what;
        }
        expectSameRun(runSystem(signs, coupons, settings, options), plain, c.what + name());
    }
}

// The statistics' comparison of every pair, on sizes around the kernel's
// groups of four and with coupons sharing all eight numbers.
TEST_P(EveryKernel, PairCountsAgreeWithThePlainCount)
{
    Generator g(5);
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{8},
                                std::size_t{9}, std::size_t{300}}) {
        std::vector<std::uint32_t> masks;
        for (std::size_t i = 0; i < n; ++i)
            masks.push_back(i % 7 == 3 ? masks[i - 1] : columnMask(g.column()));
        long long plain[kColumnSize + 1] = {};
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b)
                ++plain[std::popcount(masks[a] & masks[b])];
        long long counts[kColumnSize + 1] = {};
        detail::kernelsFor(set_).pairs(masks.data(), n, counts);
        for (int s = 0; s <= kColumnSize; ++s)
            EXPECT_EQ(counts[s], plain[s]) << n << " coupons, " << s << " shared" << name();
    }
}

std::vector<VectorSet> everySet()
{
    std::vector<VectorSet> sets;
    for (int s = 0; s <= static_cast<int>(kWidestVectorSet); ++s)
        sets.push_back(static_cast<VectorSet>(s));
    return sets;
}

INSTANTIATE_TEST_SUITE_P(Kernels, EveryKernel, ::testing::ValuesIn(everySet()),
                         [](const ::testing::TestParamInfo<VectorSet>& info) {
                             return std::string(vectorSetName(info.param));
                         });

} // namespace
} // namespace trelivo
