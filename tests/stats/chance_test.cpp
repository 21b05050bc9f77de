// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/chance.h"

#include "stats/chancetext.h"
#include "system/chain.h"
#include "sample_archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace trelivo {
namespace {

// Checks how a panel's result on an archive is compared with pure chance: the Wilson interval, the
// verdict drawn from it, the share of all coupons a panel lets through, and the Italian texts. A
// coupon travels as a 32-bit mask with eight bits set. The level tests get their reference by
// walking everyCoupon through a FilterChain and compare it with the exact, sampled and back-test
// functions, so they stand on the count test that shows the walk is complete. Those tests share
// playerPanel and slices of one archive, where the coupon at index k is judged only against the k
// coupons before it.
TEST(Wilson, TableOfCases)
{
    struct Case {
        long long x, n;
        double lo, hi;
    };
    // Worked out apart from the code, with the same z.
    const Case cases[] = {
        {0, 10, 0.0, 0.2775327998628892},
        {10, 10, 0.7224672001371107, 1.0},
        {1, 1, 0.20654931437723745, 1.0},
        {0, 1, 0.0, 0.7934506856227626},
        {512, 998, 0.4820253156236067, 0.5439268944502363},
        {29, 30, 0.8332960900859082, 0.9940914096183874},
        {0, 0, 0.0, 1.0},
    };
    // The table covers no hits, all hits, a single coupon and an empty archive, where nothing is
    // known and the interval is the whole range 0 to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " of " + std::to_string(c.n));
        const WilsonInterval w = wilsonInterval(c.x, c.n);
        EXPECT_NEAR(w.lo, c.lo, 1e-12);
        EXPECT_NEAR(w.hi, c.hi, 1e-12);
    }
    // The ends are exact where the share is.
    EXPECT_EQ(wilsonInterval(0, 998).lo, 0.0);
    // Compared with EXPECT_EQ, since the 1e-12 tolerance above would let an end such as
    // 0.9999999999999 pass.
    EXPECT_EQ(wilsonInterval(998, 998).hi, 1.0);
}

TEST(Verdict, ThreeCasesBothSidesOfEachBoundAndTheShortArchive)
{
    // 512 of 998: 48,2% to 54,4%.
    const WilsonInterval w = wilsonInterval(512, 998);
    // With this margin 0.45 becomes 0.452, below the lower end 0.482, so Better; 0.56 becomes
    // 0.558, above the upper end 0.544, so Worse; 0.509 lies inside the interval, so Same.
    const double margin = 0.002;
    EXPECT_EQ(chanceVerdict(512, 998, 0.45, margin), ChanceVerdict::Better);
    EXPECT_EQ(chanceVerdict(512, 998, 0.509, margin), ChanceVerdict::Same);
    EXPECT_EQ(chanceVerdict(512, 998, 0.56, margin), ChanceVerdict::Worse);
    // The lower end against chance plus the margin, the upper against chance
    // minus it.
    EXPECT_EQ(chanceVerdict(512, 998, w.lo - margin - 1e-9, margin), ChanceVerdict::Better);
    // A step of 1e-9 to either side pins each boundary without asking what happens at exact
    // equality, which rounding would decide.
    EXPECT_EQ(chanceVerdict(512, 998, w.lo - margin + 1e-9, margin), ChanceVerdict::Same);
    EXPECT_EQ(chanceVerdict(512, 998, w.hi + margin + 1e-9, margin), ChanceVerdict::Worse);
    EXPECT_EQ(chanceVerdict(512, 998, w.hi + margin - 1e-9, margin), ChanceVerdict::Same);
    // Thirty judged coupons give a verdict, twenty-nine none.
    EXPECT_EQ(chanceVerdict(29, 29, 0.1, 0), ChanceVerdict::TooShort);
    // The margin is 0 and chance only 0.1, so the number of judged coupons alone separates this
    // case from the one above.
    EXPECT_EQ(chanceVerdict(30, 30, 0.1, 0), ChanceVerdict::Better);
}

// Every possible coupon, as number sets in increasing order.
template <typename F>
void everyCoupon(F f)
{
    // Starts at the lowest eight bits and steps to the next larger word with as many bits set.
    // From 0xFF: low is 1, ripple 0x100, the changed bits 0x1FF shifted by two give 0x7F, and the
    // next word is 0x17F, again eight bits.
    for (std::uint32_t m = 0xFFu;;) {
        f(m);
        // Tested before the step: adding low to the last word overflows to 0, the step would then
        // give 0x3F with six bits, and the walk would go on with words that are no coupons.
        if (m == 0xFF000000u)
            return;
        // The lowest set bit, by two's complement negation on an unsigned value. Dividing by it
        // below moves the leftover ones down to bit 0.
        const std::uint32_t low = m & (~m + 1);
        const std::uint32_t ripple = m + low;
        m = ripple | (((m ^ ripple) >> 2) / low);
    }
}

// The one panel behind all the level tests, so the exact count, the sample and the back-test are
// measured on the same settings. Limits not set here keep their defaults.
FilterSettings playerPanel()
{
    FilterSettings s;
    s.formeammesse.fill(true);
    s.formeammesse[6] = false;
    s.limitifiltri[ConfprecMax] = 3;
    s.limitifiltri[Zona1Max] = 4;
    s.limitifiltri[QuintineMax] = 3;
    return s;
}

// Guards the reference itself: the tests below divide everyCoupon's counts by kAllCoupons, so a
// walk that skipped or repeated coupons would spoil their expected values.
TEST(ChanceLevels, EveryPossibleCouponIsCountedOnce)
{
    long long n = 0;
    everyCoupon([&n](std::uint32_t) { ++n; });
    EXPECT_EQ(n, kAllCoupons);
}

// The exact level through the run against the plain count of the chain's
// verdicts on every possible coupon.
TEST(ChanceLevels, ExactLevelIsThePlainCountOverEveryCoupon)
{
    const std::vector<Column> archive = archive999();
    // A view into the vector, not a copy, so archive has to stay alive and unchanged while the
    // chain and the count use it.
    const std::span<const Column> shortArchive = std::span(archive).first(12);
    const FilterSettings s = playerPanel();
    const FilterChain chain(s, shortArchive);
    long long accepted = 0;
    everyCoupon([&](std::uint32_t m) { accepted += chain.judge(m) == kAccepted; });
    ChanceWork work;
    work.threads = 4;
    const std::optional<std::int64_t> exact = exactAccepted(s, shortArchive, work);
    // ASSERT, because the value is dereferenced next and an empty optional must end the test here.
    ASSERT_TRUE(exact);
    EXPECT_EQ(*exact, accepted);
    // Keeps the equality from passing emptily, with both sides at zero because the panel rejects
    // everything.
    EXPECT_GT(accepted, 0);
}

// The sample against the exact levels of a few prefixes: within its margin
// (twice it, as a 95% margin may miss), the margin small enough beside the
// interval of 998 judged coupons, and each category's share rejected alone
// close to the plain share.
TEST(ChanceLevels, SampleAgreesWithThePlainCountWithinItsMargin)
{
    const std::vector<Column> archive = archive999();
    const std::span<const Column> coupons = std::span(archive).first(40);
    const FilterSettings s = playerPanel();
    // Of 40 coupons the last three are judged, against prefixes of 37, 38 and 39. The full 40 are
    // no prefix, as no coupon follows them; hence three levels.
    const int first = 37;
    ChanceWork work;
    work.threads = 4;
    const std::optional<ChanceLevels> sampled = sampledChanceByPrefix(s, coupons, first, work);
    ASSERT_TRUE(sampled);
    EXPECT_EQ(sampled->levels, 3);
    EXPECT_FALSE(sampled->exact);

    double exactMean = 0;
    std::array<double, kCategories> aloneMean{};
    for (int k = first; k < 40; ++k) {
        const FilterChain chain(s, coupons.first(static_cast<std::size_t>(k)));
        long long accepted = 0;
        std::array<long long, kCategories> alone{};
        std::vector<std::uint32_t> block, verdicts;
        const auto flush = [&] {
            verdicts.resize(block.size());
            // Each verdict is a set of bits, bit c standing for a rejection by category c. Zero
            // means accepted, and one coupon can count in the alone totals of several categories.
            chain.rejectingCategories(block, verdicts);
            for (std::uint32_t v : verdicts) {
                accepted += v == 0;
                for (int c = 0; c < kCategories; ++c)
                    alone[static_cast<std::size_t>(c)] += (v >> c) & 1;
            }
            // Emptied after each use, or the next flush would count the same coupons again.
            block.clear();
        };
        everyCoupon([&](std::uint32_t m) {
            block.push_back(m);
            if (block.size() == 4096)
                flush();
        });
        // The walk does not end on a full block: 10518300 is 2567 blocks of 4096 and 3868 coupons
        // more, which only this last call counts.
        flush();
        // The cast comes first so that the division is not done in integers; the 3 is the number
        // of prefixes, which makes the sum a mean.
        exactMean += static_cast<double>(accepted) / kAllCoupons / 3;
        for (int c = 0; c < kCategories; ++c)
            aloneMean[static_cast<std::size_t>(c)] += static_cast<double>(alone[static_cast<std::size_t>(c)])
                                                      / kAllCoupons / 3;
    }
    EXPECT_GT(sampled->margin, 0);
    EXPECT_NEAR(sampled->expected, exactMean, 2 * sampled->margin);
    // The half width for 512 of 998 is about 0.031, so the sample's margin has to stay below about
    // 0.0031.
    EXPECT_LT(sampled->margin, wilsonInterval(512, 998).halfWidth() / 10);
    for (int c = 0; c < kCategories; ++c)
        EXPECT_NEAR(sampled->alone[static_cast<std::size_t>(c)], aloneMean[static_cast<std::size_t>(c)], 0.003)
            << categoryName(c);
}

// The back-test's exact levels: one per judged coupon, each the exact level
// of the panel against the coupons before it.
TEST(ChanceLevels, BacktestLevelsAreTheExactLevelOfEachPrefix)
{
    const std::vector<Column> archive = archive999();
    // Four coupons give the prefixes of 1, 2 and 3; the first coupon has nothing before it and is
    // not judged.
    const std::span<const Column> coupons = std::span(archive).first(4);
    const FilterSettings s = playerPanel();
    ChanceWork work;
    work.threads = 4;
    const std::optional<ChanceLevels> levels = backtestChance(s, coupons, work);
    ASSERT_TRUE(levels);
    EXPECT_TRUE(levels->exact);
    EXPECT_EQ(levels->levels, 3);
    EXPECT_EQ(levels->margin, 0);
    double mean = 0;
    for (std::size_t k = 1; k < 4; ++k)
        mean += static_cast<double>(*exactAccepted(s, coupons.first(k), work)) / kAllCoupons / 3;
    // The tolerance covers only the rounding of a mean summed in another order; the counts behind
    // it are whole numbers.
    EXPECT_NEAR(levels->expected, mean, 1e-12);
}

TEST(ChanceLevels, SampleIsFixedAndCancelGivesNothing)
{
    // Two separate calls must give the same masks in the same order, so a level can be repeated
    // from run to run.
    const std::vector<std::uint32_t> a = chanceSample(1000), b = chanceSample(1000);
    EXPECT_EQ(a, b);
    for (std::uint32_t m : a)
        EXPECT_EQ(std::popcount(m), kColumnSize);
    const std::vector<Column> archive = archive999();
    // Set before any work starts: each function must then return an empty optional, not a level
    // from a partial count. The work holds only a pointer, so the flag must outlive the calls.
    std::atomic<bool> cancel{true};
    ChanceWork work;
    work.cancel = &cancel;
    EXPECT_FALSE(sampledChanceByPrefix(playerPanel(), archive, 1, work));
    EXPECT_FALSE(exactAccepted(playerPanel(), archive, work));
    EXPECT_FALSE(backtestChance(playerPanel(), archive, work));
}

TEST(ChanceTexts, SharesCountsAndVerdicts)
{
    EXPECT_EQ(groupedNumber(10518300), "10.518.300");
    EXPECT_EQ(groupedNumber(999), "999");
    EXPECT_EQ(groupedNumber(1000), "1.000");
    EXPECT_EQ(shareText(512, 998), "51,3%");
    EXPECT_EQ(shareText(998, 999), "99,9%");
    // 0.01% would round to 0,0% and 99.99% to 100,0%. Both are held at 0,1% and 99,9%, so that 0%
    // and 100% stand for none and all.
    EXPECT_EQ(shareText(1, 10000), "0,1%");
    EXPECT_EQ(shareText(9999, 10000), "99,9%");
    EXPECT_EQ(shareText(0, 10), "0%");
    EXPECT_EQ(shareText(10, 10), "100%");
    EXPECT_EQ(shareWithInterval(512, 998), "51,3% (da 48,2% a 54,4%)");
    // 10518300 / 250 is 42073.2, shown without decimals.
    EXPECT_EQ(oneIn(250, kAllCoupons), "1 su 42.073");
    EXPECT_EQ(nextWinnerText(250),
              "probabilità che la prossima vincente sia tra queste colonne: 250 su 10.518.300 = 1 su 42.073");
    EXPECT_EQ(nextWinnerText(0), "probabilità che la prossima vincente sia tra queste colonne: nessuna (0 su "
                                 "10.518.300)");
    EXPECT_EQ(panelLevelText(5259150), "i filtri lasciano passare il 50,0% di tutte le combinazioni");
    EXPECT_EQ(panelLevelText(kAllCoupons), "i filtri lasciano passare il 100% di tutte le combinazioni");
    EXPECT_EQ(heldText(3, 4, 90), "3 su 4 (75,0%), sotto il 90%");
    // Exactly 90% meets the target, so the note about falling below it is missing here.
    EXPECT_EQ(heldText(9, 10, 90), "9 su 10 (90,0%)");

    ChanceLevels levels;
    levels.levels = 998;
    levels.expected = 0.509;
    levels.margin = 0.0014;
    levels.perLevel = kChanceSample;
    const ChanceComparison c = compareWithChance(512, 998, levels);
    ASSERT_TRUE(c.ratio);
    // 512 / 998 is 0.5130, and divided by 0.509 gives 1.0079, which the text shows as 1,01.
    EXPECT_NEAR(*c.ratio, 1.0079, 1e-3);
    const std::string t = chanceText(c);
    EXPECT_NE(t.find("per puro caso: 50,9%"), std::string::npos) << t;
    EXPECT_NE(t.find("rendimento rispetto al caso: 1,01"), std::string::npos) << t;
    EXPECT_NE(t.find("i filtri non si distinguono dal caso"), std::string::npos) << t;
    EXPECT_NE(t.find("ottimistico"), std::string::npos) << t;
    EXPECT_NE(t.find("margine ± 0,1%"), std::string::npos) << t;
    // The interval stays at 48,2% to 54,4% while only the chance level moves: 0.4 lies below it
    // and 0.6 above.
    levels.expected = 0.4;
    EXPECT_NE(chanceText(compareWithChance(512, 998, levels)).find("meglio del caso"), std::string::npos);
    levels.expected = 0.6;
    EXPECT_NE(chanceText(compareWithChance(512, 998, levels)).find("peggio del caso"), std::string::npos);
    // Twelve judged coupons are under the thirty a verdict needs; the text says so but must still
    // carry the warning that the figure is optimistic.
    levels.levels = 12;
    const std::string shortText = chanceText(compareWithChance(6, 12, levels));
    EXPECT_NE(shortText.find("archivio troppo corto"), std::string::npos);
    EXPECT_NE(shortText.find("ottimistico"), std::string::npos);
}

} // namespace
} // namespace trelivo
