// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/analysis.h"

#include "system/features.h"
#include "worked_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

namespace trelivo {
namespace {

// Compares the texts of a four-coupon archive character by character, so spacing and doubled
// percent signs count. The denominators differ from text to text: ZPP1 divides by the 8 numbers
// found in the zone (2 of 8 is 25%), COMBZ1 and filcp_5 by the 4 coupons, MESSFIL20 and filcp_55
// by the 3 consecutive pairs (1 of 3 is 33%), and messfil22 by all 6 pairs (3 of 6 is 50%).
TEST(Analisi, WorkedArchiveItemByItem)
{
    const AnalisiArchivio a = analisiarchivio(kWorked);
    struct Item {
        const char* name;
        std::string actual;
        std::string expected;
    };
    // Some rows check one another. Two coupons at 4-4 and two at 5-3 in pad give 18 even and 14
    // odd numbers, the two figures of FIL(18). The two agreeing blocks in filcp_3, out of 6 x 4
    // possible, give the 8% of FIL(21). Coupon positions in testofil 4 and 5 count from 1.
    const Item items[] = {
        {"FIL(0)", a.captions[Zona1], " 8   29%%"},
        {"FIL(1)", a.captions[Zona2], " 8   25%%"},
        {"FIL(4)", a.captions[ZoneEguali], " 2"},
        {"FIL(5)", a.captions[ZoneSpeculari], " 1"},
        {"testofil 4", a.testofil[ZoneEguali], "  1  3"},
        {"testofil 5", a.testofil[ZoneSpeculari], "  2"},
        {"zp1", a.zp[0], " * 1_1 * 2_2 * 3_1 * 4_0 * 5_2 * 6_1 * 7_1 * 8_0"},
        {"zp2", a.zp[1], "* 9_0* 10_2* 11_1* 12_1* 13_2* 14_1* 15_0* 16_1"},
        {"ZPP1", a.ZPP[0], "0 * 1_12% * 2_25% * 3_12% * 4_0% * 5_25% * 6_12% * 7_12% * 8_0%"},
        {"COMBZ1", a.COMBZ[0], "*0_0_0%*1_0_0%*2_4_100%*3_0_0%*4_0_0%*5_0_0%*6_0_0%"},
        {"COMBZ4", a.COMBZ[3], " * 0_0_0% * 1_0_0% * 2_4_100% * 3_0_0% * 4_0_0% * 5_0_0% * 6_0_0%"},
        {"FIL(18)", a.captions[PariDispari], " 18  /  14"},
        {"pad", a.pad,
         " * 0-8 = 0_0% * 1-7 = 0_0% * 2-6 = 0_0% * 3-5 = 0_0% * 4-4 = 2_50% * 5-3 = 2_50% * 6-2 = 0_0% * 7-1 = 0_0%"
         " * 8-0 = 0_0%"},
        {"FIL(20)", a.captions[ConfPrec], " 4   0"},
        {"testofil 20", a.testofil[ConfPrec], " * 0_1 * 1_1 * 2_0 * 3_0 * 4_1 * 5_0 * 6_0 * 7_0"},
        {"MESSFIL20", a.MESSFIL20, " * 0_ 33% * 1_ 33% * 2_ 0% * 3_ 0% * 4_ 33% * 5_ 0% * 6_ 0% * 7_ 0%"},
        {"filcp_3", a.filcp_3, " * 1_0 * 2_0 * 3_1 * 4_1 * 5_0 * 6_0"},
        {"filcp_5", a.filcp_5, "0 * 1_0% * 2_0% * 3_25% * 4_25% * 5_0% * 6_0%"},
        {"filcp_55", a.filcp_55, " * 0_2_67% * 1_0_0% * 2_1_33% * 3_0_0% * 4_0_0% * 5_0_0%"},
        {"FIL(21)", a.captions[QuintinePrec], " 8%"},
        {"FIL(22)", a.captions[ConfTotale], " 4   0"},
        {"testofil 22", a.testofil[ConfTotale], " * 0_3 * 1_1 * 2_0 * 3_1 * 4_1 * 5_0 * 6_0 * 7_0"},
        {"messfil22", a.messfil22, " * 0- 50% * 1- 17% * 2- 0% * 3- 17% * 4- 17% * 5- 0% * 6- 0% * 7- 0%"},
        {"FIL(23)", a.captions[MaxVuoti], " 5   4"},
        {"testofil 23", a.testofil[MaxVuoti], " * 4_3 * 5_1"},
        {"MESSFIL23", a.MESSFIL23, " * 4_ 75% * 5_ 25%"},
    };
    // EXPECT_EQ rather than ASSERT_EQ lets one run report all the texts that differ, each under
    // its name.
    for (const Item& i : items)
        EXPECT_EQ(i.actual, i.expected) << i.name;
    EXPECT_EQ(a.totsk, 4);
}

TEST(Analisi, WorkedArchiveRemainingZoneTexts)
{
    // Zone 3 holds 17..24 and zone 4 25..32, whatever the labels say; the
    // outer zones are measured against 7 numbers per coupon.
    const AnalisiArchivio a = analisiarchivio(kWorked);
    EXPECT_EQ(a.captions[Zona3], " 8   25%%"); // 8 of 32
    EXPECT_EQ(a.captions[Zona4], " 8   29%%"); // 8 of 28
    // Separators differ between zones: zp[2] has no leading space and none before its stars,
    // unlike zp[0], and COMBZ[2] is tight where COMBZ[3] is spaced. An expected text cannot be
    // carried over from another zone.
    EXPECT_EQ(a.zp[2], "* 17_0* 18_2* 19_1* 20_2* 21_0* 22_1* 23_1* 24_1");
    EXPECT_EQ(a.ZPP[3], "0 * 25_25% * 26_0% * 27_0% * 28_25% * 29_12% * 30_12% * 31_12% * 32_12%");
    EXPECT_EQ(a.COMBZ[2], "*0_0_0%*1_0_0%*2_4_100%*3_0_0%*4_0_0%*5_0_0%*6_0_0%");
}

// With nothing in 25..32 the per-number percentages of zone 4 have a zero total to divide by, and
// must come out as 0%. The COMBZ text divides by coupons instead, so its row 0 still shows both of
// them, 2_100%.
TEST(Analisi, ZoneWithNoArchivedNumberGivesZeroPercentages)
{
    const std::vector<Column> low{{1, 2, 3, 9, 10, 17, 18, 24}, {4, 5, 6, 11, 12, 19, 20, 21}};
    const AnalisiArchivio a = analisiarchivio(low);
    EXPECT_EQ(a.captions[Zona4], " 0   0%%");
    EXPECT_EQ(a.ZPP[3], "0 * 25_0% * 26_0% * 27_0% * 28_0% * 29_0% * 30_0% * 31_0% * 32_0%");
    EXPECT_EQ(a.COMBZ[3], " * 0_2_100% * 1_0_0% * 2_0_0% * 3_0_0% * 4_0_0% * 5_0_0% * 6_0_0%");
}

// Pins down two effects at once: exact halves go to the even neighbour, and the quotient is taken
// in floating point before rounding. 23 of 40 is 57.5 on paper but lands just below it, so it
// gives 57 where rounding the exact value would give 58.
TEST(Analisi, PercentagesRoundThroughTheCaptions)
{
    const Column single{1, 3, 5, 7, 9, 11, 13, 15}; // class 0
    const Column pair{1, 2, 4, 6, 8, 10, 12, 14};   // class 1
    const Column twoPairs{1, 2, 4, 5, 10, 12, 14, 16};

    std::vector<Column> forty(23, single);
    forty.insert(forty.end(), 17, pair);
    const AnalisiArchivio a = analisiarchivio(forty);
    EXPECT_EQ(a.captions[TutteSingole], " 23     57%"); // 57.4999..., not 57.5
    EXPECT_EQ(a.captions[UnaCoppia], " 17     42%");    // 42.5 to the even neighbour

    // Eighths are exact in binary, so these are true ties. 12.5 goes down to 12 and 37.5 goes up
    // to 38; rounding halves always up would fail the first, always down the second.
    std::vector<Column> eight{single, pair, pair, pair, twoPairs, twoPairs, twoPairs, twoPairs};
    const AnalisiArchivio b = analisiarchivio(eight);
    EXPECT_EQ(b.captions[TutteSingole], " 1     12%"); // 12.5
    EXPECT_EQ(b.captions[UnaCoppia], " 3     38%");    // 37.5
    EXPECT_EQ(b.captions[DueCoppie], " 4     50%");
}

// The tables hold more rows than the texts print. Counts past the last printed row must stay in
// the tables and in the largest and smallest figures of the captions, while the printed rows show
// zeros and do not absorb them.
TEST(Analisi, ValuesBeyondTheRowsAreCountedButNotListed)
{
    // Two equal coupons of eight numbers in a row: 8 numbers in zone 1, all
    // eight shared, all eight blocks agreeing.
    const Column row{1, 2, 3, 4, 5, 6, 7, 8};
    const AnalisiArchivio a = analisiarchivio(std::vector<Column>{row, row});
    const TabelleAnalisi& t = a.tabelle;
    EXPECT_EQ(t.distz[0][8], 2);
    EXPECT_EQ(t.conprec[8], 1);
    EXPECT_EQ(t.contot[8], 1);
    EXPECT_EQ(t.distblocchi[8], 1);
    EXPECT_EQ(t.blocchi[7] + t.blocchi[8], 2); // counted, shown nowhere
    EXPECT_EQ(a.COMBZ[0], "*0_0_0%*1_0_0%*2_0_0%*3_0_0%*4_0_0%*5_0_0%*6_0_0%");
    EXPECT_EQ(a.testofil[ConfPrec], " * 0_0 * 1_0 * 2_0 * 3_0 * 4_0 * 5_0 * 6_0 * 7_0");
    EXPECT_EQ(a.testofil[ConfTotale], " * 0_0 * 1_0 * 2_0 * 3_0 * 4_0 * 5_0 * 6_0 * 7_0");
    EXPECT_EQ(a.filcp_55, " * 0_0_0% * 1_0_0% * 2_0_0% * 3_0_0% * 4_0_0% * 5_0_0%");
    EXPECT_EQ(a.captions[ConfPrec], " 8   8");
    EXPECT_EQ(a.captions[ConfTotale], " 8   8"); // one pair: the same count twice
    EXPECT_EQ(a.captions[QuintinePrec], " 50%"); // 6 shown blocks of 6 x 2 coupons

    // A largest gap of 24 shows in the caption; the lists stop at row 20.
    const AnalisiArchivio g = analisiarchivio(
        std::vector<Column>{{1, 2, 3, 4, 5, 6, 7, 32}, {1, 3, 5, 7, 9, 11, 13, 15}});
    EXPECT_EQ(g.tabelle.vuoti[24], 1);
    EXPECT_EQ(g.captions[MaxVuoti], " 24   1");
    std::string counts, pcts;
    // Row 1 holds one of the two coupons, hence 50%. The other coupon belongs to row 24, past the
    // end of the list, so the printed percentages add up to 50 and not to 100.
    for (int r = 1; r <= 20; ++r) {
        counts += " * " + std::to_string(r) + (r == 1 ? "_1" : "_0");
        pcts += " * " + std::to_string(r) + (r == 1 ? "_ 50%" : "_ 0%");
    }
    EXPECT_EQ(g.testofil[MaxVuoti], counts);
    EXPECT_EQ(g.MESSFIL23, pcts);
}

// The gap lists start at the smallest largest gap found, not at a fixed row: 4 and 5 for the
// worked archive, a single row here because all three coupons have 1. The caption still prints
// both figures.
TEST(Analisi, SameLargestGapGivesOneItem)
{
    const AnalisiArchivio a = analisiarchivio(
        std::vector<Column>{{1, 3, 5, 7, 9, 11, 13, 15}, {2, 4, 6, 8, 10, 12, 14, 16}, {1, 2, 4, 5, 7, 8, 10, 11}});
    EXPECT_EQ(a.captions[MaxVuoti], " 1   1");
    EXPECT_EQ(a.testofil[MaxVuoti], " * 1_3");
    EXPECT_EQ(a.MESSFIL23, " * 1_ 100%");
}

// 400 coupons make 400 x 399 / 2 = 79,800 pairs: 200 x 200 mixed ones and twice 200 x 199 / 2
// equal ones. Each of the three totals exceeds 32,767, so a signed 16-bit counter would wrap.
TEST(Analisi, PairCountsBeyondSixteenBits)
{
    // 200 copies each of two disjoint coupons: 40,000 pairs share nothing,
    // 39,800 share all eight.
    const Column a{1, 2, 3, 4, 5, 6, 7, 8};
    const Column b{9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<Column> coupons;
    for (int i = 0; i < 200; ++i) {
        coupons.push_back(a);
        coupons.push_back(b);
    }
    const AnalisiArchivio r = analisiarchivio(coupons);
    EXPECT_EQ(r.tabelle.coppie, 79800);
    EXPECT_EQ(r.tabelle.contot[0], 40000);
    EXPECT_EQ(r.tabelle.contot[8], 39800);
    EXPECT_EQ(r.testofil[ConfTotale], " * 0_40000 * 1_0 * 2_0 * 3_0 * 4_0 * 5_0 * 6_0 * 7_0");
    // 40,000 of 79,800 is 50.1%, shown as 50%. The other half sits in row 8, which the text does
    // not print.
    EXPECT_EQ(r.messfil22, " * 0- 50% * 1- 0% * 2- 0% * 3- 0% * 4- 0% * 5- 0% * 6- 0% * 7- 0%");
    EXPECT_EQ(r.captions[ConfTotale], " 8   0");
    EXPECT_EQ(r.captions[Zona1], " 1600   57%%"); // 1600 of 400 x 7
}

// --- run shapes, sums, interruptions ---

TEST(Analisi, RunShapeCaptionsAndGroups)
{
    const std::vector<Column> coupons{
        {2, 5, 9, 14, 20, 23, 27, 31}, // 1: class 0
        {1, 2, 3, 5, 6, 9, 20, 30},    // 2: triple then pair, class 5
        {1, 2, 4, 5, 6, 9, 20, 30},    // 3: pair then triple, class 3
        {3, 4, 5, 6, 7, 8, 9, 10},     // 4: eight in a row, no class
        {1, 2, 3, 4, 5, 10, 20, 30},   // 5: one run of five, class 9
        {1, 2, 3, 4, 10, 11, 12, 30},  // 6: class 8
        {1, 2, 3, 4, 10, 20, 25, 30},  // 7: class 11
        {1, 3, 5, 7, 9, 11, 13, 15},   // 8: class 0
    };
    const AnalisiArchivio a = analisiarchivio(coupons);
    EXPECT_EQ(a.captions[TutteSingole], " 2     25%");
    // The order of the runs decides the category. Coupon 3, a pair followed by a triple, counts
    // under UnaTerna, and coupon 2, a triple followed by a pair, under CoppiaTerna.
    EXPECT_EQ(a.captions[UnaTerna], " 1     12%");
    EXPECT_EQ(a.captions[CoppiaTerna], " 1     12%");
    EXPECT_EQ(a.captions[UnaCoppia], " 0     0%");
    // Coupons 4 to 7 land here, including the eight in a row that has no class. With 2, 1, 1 and 0
    // above, all eight coupons are accounted for.
    EXPECT_EQ(a.captions[AltreCombinazioni], " 4     50%");
    EXPECT_EQ(a.testofil[TutteSingole], "_  1  8");
    EXPECT_EQ(a.testofil[UnaTerna], "_  3");
    EXPECT_EQ(a.testofil[CoppiaTerna], "_  2");
    EXPECT_EQ(a.testofil[UnaCoppia], "_");
    // Groups: TERNA+QUAT., QUINTINA, COP+QUINT., QUATERNA, ALTRO.
    EXPECT_EQ(a.testofil[AltreCombinazioni], "_  6  _  5  _  _  7  _  4");
}

// Bands 1 to 10 are ten wide and include their lower edge: 60 opens band 1 and 159 closes band 10.
// Band 11 collects what is left on both sides, so 36 and 59 share it with 160 and 228.
TEST(Analisi, SumBands)
{
    struct Case {
        Column c;
        int sum;
        int band;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 32}, 60, 1},          {{10, 12, 15, 20, 22, 25, 27, 28}, 159, 10},
        {{10, 12, 15, 20, 22, 25, 27, 29}, 160, 11}, {{1, 2, 3, 4, 5, 6, 7, 31}, 59, 11},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 36, 11},          {{2, 5, 9, 14, 20, 23, 27, 31}, 131, 8},
        {{25, 26, 27, 28, 29, 30, 31, 32}, 228, 11},
    };
    for (const Case& k : cases) {
        // Confirms the sum written in the table first, so that a slip in a case is not mistaken
        // for a wrong band.
        ASSERT_EQ(sommacol(k.c), k.sum);
        const AnalisiArchivio a = analisiarchivio(std::vector<Column>{k.c, k.c});
        EXPECT_EQ(a.tabelle.distsomme[k.band], 2) << "sum " << k.sum;
        // Band 1 gives 60 and band 8 gives 130. Band 11 gives 160, so a coupon summing to 36 is
        // captioned 160_170 as well.
        const int edge = 50 + 10 * k.band;
        std::string caption = " ";
        caption += std::to_string(edge);
        caption += "_";
        caption += std::to_string(edge + 10);
        caption += " 2";
        EXPECT_EQ(a.captions[Somme], caption) << "sum " << k.sum;
    }
}

TEST(Analisi, SumTextsAndTheBestBandOnATie)
{
    const Column s60{1, 2, 3, 4, 5, 6, 7, 32};
    const Column s159{10, 12, 15, 20, 22, 25, 27, 28};
    const Column s131{2, 5, 9, 14, 20, 23, 27, 31};
    // Bands 1 and 10 tie with two coupons each, in either order: the lower band wins.
    for (const auto& coupons :
         {std::vector<Column>{s159, s60, s159, s60, s131}, std::vector<Column>{s60, s159, s60, s159, s131}}) {
        const AnalisiArchivio a = analisiarchivio(coupons);
        EXPECT_EQ(a.captions[Somme], " 60_70 2");
        EXPECT_EQ(a.somma, " * 60_2 * 70_0 * 80_0 * 90_0 * 100_0 * 110_0 * 120_0 * 130_1 * 140_0 * 150_2 * 160_0");
        // Percentages are of the five coupons: 2 of 5 is 40%, 1 of 5 is 20%.
        EXPECT_EQ(a.sommap,
                  " * 60_40% * 70_0% * 80_0% * 90_0% * 100_0% * 110_0% * 120_0% * 130_20% * 140_0% * 150_40% * 160_0%");
    }
    // A later band must be strictly greater to win.
    const AnalisiArchivio b = analisiarchivio(std::vector<Column>{s131, s159, s159});
    EXPECT_EQ(b.captions[Somme], " 150_160 2");
}

TEST(Analisi, InterruptionsWriteZeroCountsDifferently)
{
    // 2 5 9 14 20 23 27 31: steps 3 4 5 6 3 4 4, so 0 single, 2 double,
    // 3 triple, 1 quadruple; the step of 6 counts nowhere.
    const Column c{2, 5, 9, 14, 20, 23, 27, 31};
    const Column d{1, 3, 5, 10, 15, 16, 20, 30}; // steps 2 2 5 5 1 4 10
    const AnalisiArchivio a = analisiarchivio(std::vector<Column>{c, d});
    EXPECT_EQ(a.captions[IntSing], " 2");
    EXPECT_EQ(a.captions[IntDopp], " 2");
    EXPECT_EQ(a.captions[IntTripQuad], " 4  /   3");
    // A row without coupons leaves its count blank in the first three texts, as in 1__0%, but the
    // fourth writes the zero, as in 0_0_0%.
    EXPECT_EQ(a.INTER[0], " * 0_1_50% * 1__0% * 2_1_50% * 3__0% * 4__0% * 5__0%");
    EXPECT_EQ(a.INTER[1], " * 0_1_50% * 1__0% * 2_1_50% * 3__0% * 4__0% * 5__0%");
    EXPECT_EQ(a.INTER[2], " * 0__0% * 1_1_50% * 2__0% * 3_1_50% * 4__0% * 5__0%");
    EXPECT_EQ(a.INTER[3], " * 0_0_0% * 1_1_50% * 2_1_50% * 3_0_0% * 4_0_0% * 5_0_0%");
}

// Eight numbers have seven steps between them, so seven is the highest count a kind can reach. The
// text stops at row 5: the coupons with 7 and 6 single interruptions appear in the table and in
// the total of 13, but not in INTER[0].
TEST(Analisi, SevenInterruptionsOfOneKindStillCount)
{
    const Column odd{1, 3, 5, 7, 9, 11, 13, 15}; // seven single interruptions
    const Column six{1, 3, 5, 7, 9, 11, 13, 14}; // six
    const Column other{2, 5, 9, 14, 20, 23, 27, 31};
    const AnalisiArchivio a = analisiarchivio(std::vector<Column>{odd, six, other});
    EXPECT_EQ(a.captions[IntSing], " 13");
    EXPECT_EQ(a.tabelle.distint[0][7], 1);
    EXPECT_EQ(a.tabelle.distint[0][6], 1);
    EXPECT_EQ(a.INTER[0], " * 0_1_33% * 1__0% * 2__0% * 3__0% * 4__0% * 5__0%");
    // The statistics after it are still computed.
    EXPECT_EQ(a.captions[IntDopp], " 2");
    EXPECT_EQ(a.captions[IntTripQuad], " 3  /   1");
}

// --- the all-pairs and block comparisons against plain scans ---

int comuniByScan(const Column& a, const Column& b)
{
    int shared = 0;
    for (int n : a) {
        for (int m : b) {
            if (m == n) {
                ++shared;
                break;
            }
            // Relies on both columns being in ascending order: once m passes n, n cannot follow.
            // On an unsorted column this would miss shared numbers.
            if (m > n)
                break;
        }
    }
    return shared;
}

// Setting a bit twice changes nothing, so numbers are drawn until eight distinct ones are in the
// mask. The copying at the end chains: coupon 7 takes coupon 0, then 14 takes 7, so all positions
// divisible by 7 hold the same coupon. Sizes 2 and 3 get no copies.
std::vector<Column> randomArchive(std::mt19937& rng, int size)
{
    std::vector<Column> coupons;
    std::uniform_int_distribution<std::uint32_t> any;
    while (static_cast<int>(coupons.size()) < size) {
        std::uint32_t m = 0;
        while (std::popcount(m) < 8)
            m |= numberBit(static_cast<int>(any(rng) % 32) + 1);
        coupons.push_back(columnFromMask(m));
    }
    // Repeat a few coupons so that the widest rows are reached too.
    for (int i = 0; i + 7 < size; i += 7)
        coupons[i + 7] = coupons[i];
    return coupons;
}

TEST(Analisi, ComparisonsAgreeWithPlainScans)
{
    std::mt19937 rng(20261222);
    for (int size : {2, 3, 17, 120}) {
        const std::vector<Column> coupons = randomArchive(rng, size);
        const AnalisiArchivio a = analisiarchivio(coupons);

        std::array<long long, 9> contot{};
        // min starts above 8, the most two coupons can share, so the first pair replaces it.
        int max = 0, min = 100;
        for (int k = 0; k + 1 < size; ++k) {
            for (int m = k + 1; m < size; ++m) {
                const int s = comuniByScan(coupons[k], coupons[m]);
                ++contot[s];
                max = std::max(max, s);
                min = std::min(min, s);
            }
        }
        EXPECT_EQ(a.tabelle.contot, contot) << size;
        EXPECT_EQ(a.captions[ConfTotale], signedForm(max) + "  " + signedForm(min)) << size;

        std::array<int, 9> blocchi{}, distblocchi{};
        for (int k = 0; k + 1 < size; ++k) {
            // 33 slots let the numbers 1..32 index directly; slot 0 stays false.
            std::array<bool, 33> in1{}, in2{};
            for (int n : coupons[k])
                in1[n] = true;
            for (int n : coupons[k + 1])
                in2[n] = true;
            int q = 0;
            for (int b = 1; b <= 8; ++b) {
                // Block b covers 4b-3 to 4b, so block 3 is 9..12. It agrees when both coupons hold
                // the same numbers of it, which includes holding none.
                bool agree = true;
                for (int n = 4 * b - 3; n <= 4 * b; ++n)
                    agree = agree && in1[n] == in2[n];
                if (agree) {
                    ++blocchi[b];
                    ++q;
                }
            }
            // Adds one entry per consecutive pair, even when no block agrees, so the entries total
            // size - 1.
            ++distblocchi[q];
        }
        EXPECT_EQ(a.tabelle.blocchi, blocchi) << size;
        EXPECT_EQ(a.tabelle.distblocchi, distblocchi) << size;
    }
}

TEST(Analisi, TooShortMessage)
{
    const std::string m = messaggioArchivioCorto(1);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(m.rfind("***  ATTENZIONE  *** ", 0), 0u);
    EXPECT_NE(m.find("almeno 2 schedine"), std::string::npos);
    EXPECT_NE(m.find("ne contiene 1"), std::string::npos);
}

} // namespace
} // namespace trelivo
