// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/charts.h"

#include "system/features.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

namespace trelivo {
namespace {

// Checks the chart data built for each filter category against the archive analysis it is drawn
// from: bar counts, which bars lie within the panel's bounds, the share inside, and the wording.
// The fixture makes a random but repeatable archive, analyses it once and asks chartsOf for a
// category's charts under the current settings. A test therefore sets its limits first and calls
// of() afterwards. The helpers turn charts and analysis tables into plain vectors that can be
// compared whole. The text tests fill a ChartData by hand and need no archive.
std::vector<Column> randomArchive(int n)
{
    // Fixed seed, and the engine's output is taken directly: the standard fixes the numbers
    // mt19937 gives but not those of its distributions, so the archive is the same with every
    // library.
    std::mt19937 rng(8);
    std::vector<Column> coupons;
    while (static_cast<int>(coupons.size()) < n) {
        std::uint32_t m = 0;
        // A number drawn twice sets a bit already set and leaves the count alone, so the loop goes
        // on until eight different numbers are in.
        while (std::popcount(m) < kColumnSize)
            m |= numberBit(static_cast<int>(rng() % kNumbers) + 1);
        coupons.push_back(columnFromMask(m));
    }
    return coupons;
}

std::vector<long long> counts(const ChartData& d)
{
    std::vector<long long> r;
    for (const ChartBar& b : d.bars)
        r.push_back(b.count);
    return r;
}

// Takes rows first to last, both included, so the table needs at least last + 1 entries.
// Converting to long long lets tables of different types be compared with a chart's counts.
template <class Table>
std::vector<long long> rows(const Table& t, int first, int last)
{
    std::vector<long long> r;
    for (int v = first; v <= last; ++v)
        r.push_back(static_cast<long long>(t[static_cast<std::size_t>(v)]));
    return r;
}

// Equals the chart's own inside figure only where each bar lies wholly within or wholly outside
// the bounds; the bands of the sums can straddle a limit.
long long insideSum(const ChartData& d)
{
    long long s = 0;
    for (const ChartBar& b : d.bars)
        s += b.inside ? b.count : 0;
    return s;
}

class Charts : public ::testing::Test {
protected:
    // Declared before the analysis on purpose: members are initialised in this order, and the next
    // one reads the coupons.
    std::vector<Column> coupons = randomArchive(300);
    AnalisiArchivio a = analisiarchivio(coupons);
    // Built anew for each test, as GoogleTest makes a fresh fixture every time, so limits set in
    // one test do not reach another.
    FilterSettings s;

    std::vector<ChartData> of(int category) const { return chartsOf(category, a, coupons, s); }
};

// Every chart drawn from a table of the analysis shows that table's rows,
// and its share is what its bars inside the bounds add up to.
TEST_F(Charts, BarsAreTheAnalysisTables)
{
    s.limitifiltri[Zona2Min] = 1;
    s.limitifiltri[Zona2Max] = 3;
    s.limitifiltri[InttripMax] = 2;
    s.limitifiltri[PariMin] = 3;
    s.limitifiltri[ConfprecMax] = 2;
    s.limitifiltri[ComuniMax] = 3;
    s.limitifiltri[VuotiMin] = 6;
    const auto& t = a.tabelle;
    struct Case {
        int category;
        std::size_t chart;
        std::vector<long long> expected;
        long long total;
    };
    // The totals differ by what is counted: 300 coupons, 299 comparisons with the coupon before,
    // as the first has none, and 300 × 299 / 2 = 44850 pairs.
    const Case cases[] = {
        {Zona1, 0, rows(t.distz[0], 0, 8), 300},
        {Zona2, 0, rows(t.distz[1], 0, 8), 300},
        {Zona4, 0, rows(t.distz[3], 0, 8), 300},
        {IntSing, 0, rows(t.distint[0], 0, 7), 300},
        {IntDopp, 0, rows(t.distint[1], 0, 7), 300},
        {IntTripQuad, 0, rows(t.distint[2], 0, 7), 300},
        {IntTripQuad, 1, rows(t.distint[3], 0, 7), 300},
        {PariDispari, 0, rows(t.distpari, 0, 8), 300},
        {ConfPrec, 0, rows(t.conprec, 0, 8), 299},
        {QuintinePrec, 1, rows(t.distblocchi, 0, 8), 299},
        {ConfTotale, 0, rows(t.contot, 0, 8), 300 * 299 / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        const auto charts = of(c.category);
        ASSERT_GT(charts.size(), c.chart);
        const ChartData& d = charts[c.chart];
        EXPECT_EQ(counts(d), c.expected);
        EXPECT_EQ(d.total, c.total);
        // A chart without bounds has no inside share to compare.
        if (d.hasBounds) {
            EXPECT_EQ(d.inside, insideSum(d));
        }
    }
    // Zone 2 from 1 to 3: the bars of 1, 2 and 3 only.
    const ChartData zone2 = of(Zona2)[0];
    for (int v = 0; v <= 8; ++v)
        EXPECT_EQ(zone2.bars[static_cast<std::size_t>(v)].inside, v >= 1 && v <= 3) << v;
    EXPECT_EQ(zone2.setting, "entro i limiti 1\u20133");
}

TEST_F(Charts, ShapesMarkTheAllowedBoxesAndTheUnclassed)
{
    // Only these two boxes are ticked, and the setting text below must name just them.
    s.formeammesse[0] = s.formeammesse[3] = true;
    const auto& t = a.tabelle;
    // All these categories show the same chart: twelve shapes and a thirteenth bar for coupons
    // that fit none. The loop relies on their values being consecutive.
    for (int category = TutteSingole; category <= AltreCombinazioni; ++category) {
        const auto charts = of(category);
        ASSERT_EQ(charts.size(), 1u);
        const ChartData& d = charts[0];
        ASSERT_EQ(d.bars.size(), 13u);
        for (int v = 0; v < 12; ++v)
            EXPECT_EQ(d.bars[static_cast<std::size_t>(v)].count, t.forma[static_cast<std::size_t>(v)]);
        EXPECT_EQ(d.bars[12].count, t.altre);
        // The unclassed coupons count as inside though no box stands for them, so leaving them out
        // would give too small a share.
        EXPECT_EQ(d.inside, t.forma[0] + t.forma[3] + t.altre);
        EXPECT_EQ(d.setting, "forme ammesse SINGOLE, UNA TERNA");
    }
}

TEST_F(Charts, SumsDrawTheReportBandsAndCountTheBoundsExactly)
{
    s.limitifiltri[SommaMin] = 100;
    s.limitifiltri[SommaMax] = 130;
    const ChartData d = of(Somme)[0];
    // The category's caption keeps its trailing blank on the panel, not here.
    EXPECT_EQ(d.title, "SOMME: schedine per fascia della somma");
    ASSERT_EQ(d.bars.size(), 11u);
    // Table rows 1 to 11 become bars 0 to 10, so the band starting at 100 is bar 4.
    EXPECT_EQ(counts(d), rows(a.tabelle.distsomme, 1, 11));
    // Counted from each coupon's sum, both limits included. A sum of 130 is inside here although
    // its bar is not marked, so adding up the marked bars could fall short.
    long long inside = 0;
    for (const Column& c : coupons)
        inside += sommacol(c) >= 100 && sommacol(c) <= 130;
    EXPECT_EQ(d.inside, inside);
    // Bands 100, 110 and 120 lie wholly inside; 130 reaches past 130.
    for (int b = 0; b < 11; ++b)
        EXPECT_EQ(d.bars[static_cast<std::size_t>(b)].inside, b >= 4 && b <= 6) << b;
}

TEST_F(Charts, QuintetsCountEachCouponWithTheOneBefore)
{
    const ChartData d = of(QuintinePrec)[0];
    std::vector<long long> expected(8);
    // Starts at 1 because the first coupon has none before it, which leaves 299 comparisons.
    for (std::size_t k = 1; k < coupons.size(); ++k)
        ++expected[static_cast<std::size_t>(quintinecp(coupons[k], coupons[k - 1]))];
    EXPECT_EQ(counts(d), expected);
    // The limits are untouched in this test, and under them the values 6 and 7 fall outside.
    EXPECT_EQ(d.inside, 299 - expected[6] - expected[7]);
    EXPECT_FALSE(of(QuintinePrec)[1].hasBounds);
}

TEST_F(Charts, EqualAndMirroredZonesAreAlwaysRejected)
{
    const ChartData eq = of(ZoneEguali)[0];
    // Two bars, coupons with the trait and coupons without. Only the second counts as inside,
    // though the test sets no limit at all.
    EXPECT_EQ(counts(eq), (std::vector<long long>{a.tabelle.eguali, 300 - a.tabelle.eguali}));
    EXPECT_EQ(eq.inside, 300 - a.tabelle.eguali);
    const ChartData mi = of(ZoneSpeculari)[0];
    EXPECT_EQ(counts(mi), (std::vector<long long>{a.tabelle.speculari, 300 - a.tabelle.speculari}));
}

TEST_F(Charts, GapsSpanTheValuesAndTheBounds)
{
    s.limitifiltri[VuotiMin] = 5;
    s.limitifiltri[VuotiMax] = 4; // crossed: nothing passes
    const ChartData d = of(MaxVuoti)[0];
    long long all = 0;
    for (const ChartBar& b : d.bars)
        all += b.count;
    EXPECT_EQ(all, 300);
    EXPECT_EQ(d.inside, 0);
    // The axis has to reach both limits even where no coupon has such a value, or a bound would
    // lie off the chart. With the limits crossed, the lower end is the maximum, 4, and the upper
    // the minimum, 5.
    EXPECT_LE(std::stoi(d.bars.front().label), 4);
    EXPECT_GE(std::stoi(d.bars.back().label), 5);
    EXPECT_EQ(shareText(d), "entro i limiti 5\u20134: 0 schedine su 300 (0%)");
}

// The share on a chart is never rounded to all or none when one coupon is
// outside or inside; the text a screen reader hears lists every bar.
TEST(ChartTexts, ShareAndBarsReadOut)
{
    ChartData d;
    d.counted = "schedine";
    d.hasBounds = true;
    d.setting = "entro i limiti 0\u20135";
    d.bars = {{"0", 998, true}, {"6", 1, false}};
    d.inside = 998;
    d.total = 999;
    EXPECT_EQ(shareText(d), "entro i limiti 0\u20135: 998 schedine su 999 (99,9%)");
    // A count of one takes the singular, schedina, with the total still 999.
    d.inside = 1;
    EXPECT_EQ(shareText(d), "entro i limiti 0\u20135: 1 schedina su 999 (0,1%)");
    d.inside = 998;
    EXPECT_EQ(barsText(d), "0: 998 schedine, entro i limiti; 6: 1 schedina, fuori dai limiti. " + shareText(d) + ".");
    // A counted phrase other than schedine is used as it stands.
    d.counted = "coppie di schedine";
    EXPECT_EQ(shareText(d), "entro i limiti 0\u20135: 998 coppie di schedine su 999 (99,9%)");
    d.counted = "schedine";
    // Without bounds the bars lose their inside or outside note, while the closing share sentence
    // stays.
    d.hasBounds = false;
    EXPECT_EQ(barsText(d), "0: 998 schedine; 6: 1 schedina. " + shareText(d) + ".");
}

TEST_F(Charts, QuintetChartsSayWhatTheirGroupsAre)
{
    const auto charts = of(QuintinePrec);
    ASSERT_EQ(charts.size(), 2u);
    // The two charts divide the numbers differently, in groups of five and in blocks of four, so
    // each has to explain its own; an ordinary zone chart leaves the explanation empty.
    EXPECT_NE(charts[0].explained.find("7 gruppi di cinque"), std::string::npos);
    EXPECT_NE(charts[1].explained.find("8 blocchi di quattro"), std::string::npos);
    EXPECT_TRUE(of(Zona1)[0].explained.empty());
}

} // namespace
} // namespace trelivo
