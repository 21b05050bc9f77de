// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/chain.h"
#include "system/kernels.h"
#include "system/steps.h"

#include "column_text.h"
#include "run_reference.h"

#include <gtest/gtest.h>

#include <vector>

namespace trelivo {
namespace {

using testing::text;

// Checks the filter chain that judges columns against settings and an archive. A FilterChain is
// built from both, then judge names the first category that rejects a column, and
// rejectingCategories gives all failing categories of a batch as bits. colonnafiltro passes
// columns through the chain into a RunResult, which counts, stores and stops. Hand-made columns
// pin single steps and their order, while random scenarios compare the vector code with a plain
// reference built from the feature functions.
Forme allShapes()
{
    Forme f;
    f.fill(true);
    return f;
}

// An archive whose coupons share little with the columns below: the newest
// coupon is far from them and leaves confprec and quintets within bounds.
const std::vector<Column> kArchive{
    {3, 7, 12, 19, 21, 26, 29, 31},
    {4, 6, 11, 14, 19, 24, 27, 32},
};

TEST(Colonnafiltro, FirstFailingStepNamesTheCategory)
{
    struct Case {
        Column c;
        FilterSettings settings;
        int expected;
        const char* why;
    };
    // The initial settings leave the one-pair box unchecked, as a row below shows. The other
    // settings are copies with every box ticked, so that the shape step lets such a column through
    // and the one changed bound decides.
    FilterSettings initial;
    FilterSettings shapesAllowed;
    shapesAllowed.formeammesse = allShapes();
    FilterSettings crossedVuoti = shapesAllowed;
    // With the minimum above the maximum no value is within bounds, so this step rejects whatever
    // column reaches it.
    crossedVuoti.limitifiltri[VuotiMin] = 5;
    crossedVuoti.limitifiltri[VuotiMax] = 4;
    FilterSettings lowSumCap = shapesAllowed;
    lowSumCap.limitifiltri[SommaMax] = 90;
    FilterSettings fewSingles = shapesAllowed;
    fewSingles.limitifiltri[IntsingMax] = 1;
    FilterSettings noQuadruple = shapesAllowed;
    noQuadruple.limitifiltri[IntquadMax] = 0;
    FilterSettings zone3Required = shapesAllowed;
    zone3Required.limitifiltri[Zona3Min] = 3;
    // The expected figures are category numbers, not places in the chain. The first column fails
    // 18, the even count, ahead of 4, although its first two zones hold the same positions.
    const Case cases[] = {
        {{1, 3, 5, 7, 9, 11, 13, 15}, initial, 18, "no even number, before its class 0"},
        {{2, 5, 10, 13, 18, 22, 25, 28}, initial, 4, "equal zones"},
        {{1, 6, 10, 13, 18, 20, 25, 30}, initial, 5, "mirrored zones"},
        {{1, 2, 3, 4, 10, 20, 25, 30}, shapesAllowed, 14, "a lone quadruple, whatever the boxes"},
        {{1, 2, 8, 9, 15, 16, 22, 23}, initial, kAccepted, "four pairs have no class"},
        {{1, 2, 8, 9, 15, 16, 22, 23}, crossedVuoti, 23, "crossed stretch bounds"},
        {{1, 2, 8, 9, 15, 16, 22, 23}, lowSumCap, 19, "sum 96 above FF(26)"},
        {{1, 2, 5, 10, 13, 18, 22, 30}, initial, 7, "one pair, its box unchecked"},
        {{1, 2, 5, 10, 13, 18, 22, 30}, shapesAllowed, kAccepted, "one pair allowed"},
        {{1, 3, 5, 10, 13, 18, 22, 30}, fewSingles, 15, "two single interruptions"},
        {{1, 2, 5, 10, 13, 18, 22, 30}, noQuadruple, 17, "18 to 22 and 13 to 18 are quadruple ones"},
        {{1, 2, 5, 10, 13, 18, 22, 30}, zone3Required, 2, "two numbers in 17..24"},
        {{1, 2, 3, 4, 5, 6, 9, 30}, initial, 0, "six numbers in zone 1"},
    };
    for (const Case& k : cases) {
        const FilterChain chain(k.settings, kArchive);
        EXPECT_EQ(chain.judge(columnMask(k.c)), k.expected) << text(k.c) << ": " << k.why;
    }
}

TEST(Colonnafiltro, ComparisonsWithTheArchive)
{
    const Column newest = kArchive.back();
    const Column c{1, 2, 8, 9, 15, 16, 22, 23};
    FilterSettings settings;
    // Identical to the newest coupon: confprec 8 is above any upper bound.
    const Column same = {4, 6, 11, 14, 19, 24, 27, 32};
    EXPECT_EQ(FilterChain(settings, kArchive).judge(columnMask(same)), 20);
    EXPECT_EQ(newest, same);

    // Six numbers shared with the oldest coupon, every earlier step passed.
    const Column six{3, 7, 12, 19, 21, 26, 30, 31};
    // The newest coupon stays last, because the comparison with the previous coupon reads the end
    // of the archive. It shares only 19 with the column judged below, so the six numbers in common
    // with the older coupon are left to the whole-archive step.
    const std::vector<Column> archive{six, newest};
    settings.formeammesse = allShapes();
    const Column close{2, 3, 7, 12, 19, 21, 26, 29};
    // The common numbers are 3, 7, 12, 19, 21 and 26. A maximum of 5 rejects the column and a
    // maximum of 6 accepts it, as the bound is inclusive.
    settings.limitifiltri[ComuniMax] = 5;
    EXPECT_EQ(FilterChain(settings, archive).judge(columnMask(close)), 22);
    settings.limitifiltri[ComuniMax] = 6;
    EXPECT_EQ(FilterChain(settings, archive).judge(columnMask(close)), kAccepted);
    // A lower bound on the common numbers asks something of every coupon.
    settings.limitifiltri[ComuniMin] = 1;
    // This column shares no number with either coupon, which is below the minimum of 1.
    EXPECT_EQ(FilterChain(settings, archive).judge(columnMask(c)), 22);

    // Quintets with the newest coupon: five numbers in common and agreement
    // on every window but 1-5 and 5-9.
    FilterSettings quint;
    quint.formeammesse = allShapes();
    // Five common numbers pass the step just before, so it is the cap on equal quintets that
    // rejects the column.
    quint.limitifiltri[QuintineMax] = 4;
    const Column near{1, 11, 14, 19, 24, 27, 30, 31};
    EXPECT_EQ(FilterChain(quint, kArchive).judge(columnMask(near)), 21);
}

TEST(Colonnafiltro, EmptyArchivePassesTheComparisonSteps)
{
    FilterSettings settings;
    settings.formeammesse = allShapes();
    // Each of these minimums would reject a column that shares nothing with a coupon. With no
    // coupons there is nothing to compare, and that passes instead of counting as zero.
    settings.limitifiltri[ConfprecMin] = 1;
    settings.limitifiltri[QuintineMin] = 5;
    settings.limitifiltri[ComuniMin] = 5;
    const FilterChain chain(settings, std::span<const Column>{});
    EXPECT_EQ(chain.judge(columnMask(Column{1, 2, 8, 9, 15, 16, 22, 23})), kAccepted);
}

TEST(Colonnafiltro, StoresUpToTheFiveHundredAndFirst)
{
    FilterSettings settings;
    settings.formeammesse = allShapes();
    const FilterChain chain(settings, std::span<const Column>{});
    RunResult r;
    const Column base{1, 2, 8, 9, 15, 16, 22, 23};
    const Column rejected{1, 3, 5, 7, 9, 11, 13, 15};
    int stops = 0;
    // The rejected column goes first in each round, so all 501 rejections are counted before the
    // 501st acceptance stops the run. The other way round, the last rejection would come after the
    // stop.
    for (int i = 0; i < 501; ++i) {
        stops += colonnafiltro(chain, columnMask(rejected), r);
        stops += colonnafiltro(chain, columnMask(base), r);
        if (i < 500) {
            EXPECT_FALSE(r.stopped) << "after " << r.colfin;
        }
    }
    // The returned flags are added as 0 or 1, so exactly one of the 1002 calls may report the
    // stop.
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.colfin, 501);
    ASSERT_EQ(r.colris.size(), 501u);
    EXPECT_EQ(r.colris[500], base);
    EXPECT_EQ(r.elim[PariDispari], 501);
}


// Every category's own test, from the plain features: the verdicts
// rejectingCategories() must give.
std::uint32_t referenceCategories(const Column& c, const std::vector<Column>& archive, const FilterSettings& s)
{
    using testing::outside;
    const Limiti& f = s.limitifiltri;
    std::uint32_t r = 0;
    // Bit n of the result stands for category n. Every test runs whatever the earlier ones gave,
    // unlike a chain that ends at the first failure.
    const auto set = [&r](int category, bool fails) { r |= std::uint32_t{fails} << category; };
    const auto z = zone(c);
    for (int i = 0; i < 4; ++i)
        set(zoneCategory(i + 1), outside(z[i], f[Zona1Min + 2 * i], f[Zona1Max + 2 * i]));
    set(PariDispari, outside(pari(c), f[PariMin], f[PariMax]));
    set(ZoneEguali, zoneeguali(c));
    set(ZoneSpeculari, zonespeculari(c));
    // Taking the last coupon of an empty archive is undefined, so both comparisons are skipped and
    // their bits stay clear.
    if (!archive.empty()) {
        set(ConfPrec, outside(confprec(c, archive), f[ConfprecMin], f[ConfprecMax]));
        set(QuintinePrec, outside(quintinecp(c, archive.back()), f[QuintineMin], f[QuintineMax]));
    }
    set(MaxVuoti, outside(maxvuoti(c), f[VuotiMin], f[VuotiMax]));
    // A column without a class gets no shape bit. Classes 8 and above share one category and fail
    // whatever the settings; testing for them first keeps the boxes from being read past class 7.
    if (const auto cls = classeforma(c)) {
        set(*cls <= 7 ? shapeCategory(*cls) : AltreCombinazioni, *cls >= 8 || !s.formeammesse[*cls]);
    }
    set(Somme, outside(sommacol(c), f[SommaMin], f[SommaMax]));
    // Triple and quadruple interruptions have separate bounds but one category, so either of them
    // out of bounds sets the same bit.
    const Interruzioni in = interruzioni(c);
    set(IntSing, outside(in.intsing, f[IntsingMin], f[IntsingMax]));
    set(IntDopp, outside(in.intdopp, f[IntdoppMin], f[IntdoppMax]));
    set(IntTripQuad,
        outside(in.inttrip, f[InttripMin], f[InttripMax]) || outside(in.intquad, f[IntquadMin], f[IntquadMax]));
    // One coupon out of bounds is enough to fail the column.
    bool anyOut = false;
    for (const Column& coupon : archive)
        anyOut = anyOut || outside(comuni(c, coupon), f[ComuniMin], f[ComuniMax]);
    set(ConfTotale, anyOut);
    return r;
}

// Every category's verdict from the chain's lanes, on every instruction set
// the processor has, in batches of every length (the lanes skip the sum and
// the interruptions of a vector whose columns all failed by the shape step):
// the plain per-category tests, with judge() the first of them in chain
// order, and the first failing coupon the first in archive order.
TEST(RejectingCategories, EveryCategoryWithoutStoppingAtTheFirst)
{
    testing::Generator g(2412);
    int several = 0;
    for (int i = 0; i < 120; ++i) {
        testing::Scenario s = g.scenario();
        if (i % 2 == 0) {
            s.settings.limitifiltri[ComuniMin] = g.below(3);
            s.settings.limitifiltri[ComuniMax] = 2 + g.below(5);
        }
        const int n = 1 + g.below(70);
        std::vector<Column> columns;
        std::vector<std::uint32_t> masks;
        for (int j = 0; j < n; ++j) {
            columns.push_back(g.column());
            masks.push_back(columnMask(columns.back()));
        }
        for (VectorSet set : testing::kVectorSets) {
            // The kernels returned may belong to another set than the one asked for. Such a set is
            // skipped, as the test would otherwise run other code under its name.
            if (detail::kernelsFor(set).set != set)
                continue;
            const FilterChain chain(s.settings, s.archive, set);
            std::vector<std::uint32_t> got(masks.size());
            chain.rejectingCategories(masks, got);
            for (int j = 0; j < n; ++j) {
                const Column& c = columns[static_cast<std::size_t>(j)];
                const std::uint32_t want = referenceCategories(c, s.archive, s.settings);
                ASSERT_EQ(got[static_cast<std::size_t>(j)], want) << testing::describe(s) << testing::nameOf(set);
                // For a column that fails nothing, judge() must give the same -1 that
                // firstInChainOrder returns for an empty set.
                ASSERT_EQ(firstInChainOrder(want), chain.judge(masks[static_cast<std::size_t>(j)]));
                int first = -1;
                for (std::size_t k = 0; k < s.archive.size() && first < 0; ++k)
                    if (testing::outside(comuni(c, s.archive[k]), s.settings.limitifiltri[ComuniMin],
                                         s.settings.limitifiltri[ComuniMax]))
                        first = static_cast<int>(k);
                ASSERT_EQ(chain.firstFailingCoupon(masks[static_cast<std::size_t>(j)]), first);
                several += std::popcount(want) > 1;
            }
        }
    }
    // Counts the columns that fail more than one category, once for each instruction set tried.
    // With too few of them, lanes that stopped at the first failure could go unnoticed.
    EXPECT_GT(several, 500);
}

TEST(RejectingCategories, ChainOrderFollowsTheSteps)
{
    // Zones, even count, equal and mirrored zones, the newest coupon, the
    // gaps, the shapes, the sum, the interruptions and the whole archive.
    const std::array<int, kCategories> expected = {
        Zona1,       Zona2,     Zona3,         Zona4,          PariDispari, ZoneEguali, ZoneSpeculari, ConfPrec,
        QuintinePrec, MaxVuoti, TutteSingole,  UnaCoppia,      DueCoppie,   UnaTerna,   DueTerne,      CoppiaTerna,
        TreCoppie,   CoppiaQuaterna, AltreCombinazioni, Somme, IntSing,     IntDopp,    IntTripQuad,   ConfTotale,
    };
    EXPECT_EQ(kCategoryChainOrder, expected);
    const auto bits = [](std::initializer_list<int> categories) {
        std::uint32_t b = 0;
        for (int c : categories)
            b |= std::uint32_t{1} << c;
        return b;
    };
    // The table of single steps gives 23 for MaxVuoti, 19 for Somme and 22 for ConfTotale. Taking
    // the lowest bit would answer Somme, while the chain order puts MaxVuoti first.
    EXPECT_EQ(firstInChainOrder(bits({ConfTotale, Somme, MaxVuoti})), MaxVuoti);
    EXPECT_EQ(firstInChainOrder(bits({ConfPrec, ZoneEguali})), ZoneEguali);
    EXPECT_EQ(firstInChainOrder(bits({IntTripQuad, AltreCombinazioni})), AltreCombinazioni);
    EXPECT_EQ(firstInChainOrder(0), -1);
}

} // namespace
} // namespace trelivo
