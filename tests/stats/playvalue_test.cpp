// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/playvalue.h"

#include "stats/moneytext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace trelivo {
namespace {

// The plain way: every draw against every column.
std::array<long long, kColumnSize + 1> bestByLevel(const std::vector<Column>& columns)
{
    // Masks are made once, so each of the ten million draws costs one AND and one bit count per
    // column.
    std::vector<std::uint32_t> masks;
    for (const Column& c : columns)
        masks.push_back(columnMask(c));
    // Indexed by the best number of hits over all columns. Each draw adds to exactly one entry, so
    // the entries sum to all 10518300 draws.
    std::array<long long, kColumnSize + 1> byBest{};
    // Every 32-bit word with 8 bits set, in increasing order (Gosper).
    std::uint32_t d = 0xFF;
    for (;;) {
        // Starts again for each draw; with no columns every draw would land in entry 0.
        int best = 0;
        for (std::uint32_t m : masks)
            best = std::max(best, std::popcount(m & d));
        ++byBest[std::size_t(best)];
        // The draw has been counted by now, so the last one is not lost. Stepping on from it would
        // overflow to a word without eight bits.
        if (d == 0xFF000000u)
            break;
        // For 0x1FE, low is 2, ripple 0x200 and the changed bits 0x3FE. Shifted by two they give
        // 0xFF, and divided by low 0x7F, so the next word is 0x27F. Without the division the ones
        // would not return to the bottom and words would be skipped.
        const std::uint32_t low = d & (~d + 1);
        const std::uint32_t ripple = d + low;
        d = ripple | (((d ^ ripple) >> 2) / low);
    }
    return byBest;
}

// Draws n columns of eight different numbers from the pool, which must hold at least eight.
// Nothing keeps two columns from being equal, likelier with a small pool. The shuffle's result may
// differ between standard libraries, so tests must work out their expected counts and not write
// them down for a given seed.
std::vector<Column> randomColumns(int n, unsigned seed, std::vector<int> pool)
{
    std::mt19937 rng(seed);
    std::vector<Column> out;
    for (int i = 0; i < n; ++i) {
        // The pool is the function's own copy and keeps its order from one column to the next; the
        // caller's vector is not touched.
        std::shuffle(pool.begin(), pool.end(), rng);
        Column c{};
        std::copy_n(pool.begin(), kColumnSize, c.begin());
        // The shuffle leaves the numbers in random order; columns are kept in increasing order
        // like the handwritten ones.
        std::sort(c.begin(), c.end());
        out.push_back(c);
    }
    return out;
}

// Both ends are included; a low end above the high one gives an empty vector.
std::vector<int> numbersFrom(int low, int high)
{
    std::vector<int> v;
    for (int n = low; n <= high; ++n)
        v.push_back(n);
    return v;
}

TEST(PlayValue, OneColumnByHand)
{
    const std::vector<Column> one{{3, 7, 12, 15, 20, 24, 28, 32}};
    const std::optional<PlayValue> v = valuePlay(one, {.threads = 2});
    ASSERT_TRUE(v);
    // Exactly h hits: C(8, h) ways to keep h of the column, C(24, 8 - h) to
    // fill the draw from the other 24 numbers.
    const std::array<long long, 9> exactly{0, 0, 0, 0, 70 * 10626, 56 * 2024, 28 * 276, 8 * 24, 1};
    // Running sums of the row above from the right: 1, then 1 + 192 = 193, then 193 + 7728 = 7921,
    // and so on. The zeros under level 4 are fillers the loop does not reach.
    const std::array<long long, 9> atLeast{0, 0, 0, 0, 865085, 121265, 7921, 193, 1};
    for (int h = kLowLevel; h <= kTopLevel; ++h) {
        EXPECT_EQ(v->exactly[std::size_t(h)], exactly[std::size_t(h)]) << h;
        EXPECT_EQ(v->atLeast[std::size_t(h)], atLeast[std::size_t(h)]) << h;
        EXPECT_EQ(columnsWithin(h), atLeast[std::size_t(h)]) << h;
        // With a single column, the expected number of columns at a level is just the chance of
        // hitting that level.
        EXPECT_DOUBLE_EQ(v->expectedColumns[std::size_t(h)], double(exactly[std::size_t(h)]) / double(kAllDraws));
        // One column drawn at random does as well as any chosen one, so its chance is the same
        // share of draws.
        EXPECT_NEAR(v->randomAtLeast[std::size_t(h)], double(atLeast[std::size_t(h)]) / double(kAllDraws), 1e-15);
    }
    EXPECT_EQ(v->columns, 1);
    EXPECT_EQ(v->distinct, 1);
}

// Two columns sharing seven numbers S: a draw is within 7 of both when it
// is S with one of the 25 other numbers (the two columns among them), or
// six of S with both odd numbers (7 ways): 32 draws counted once, not twice.
TEST(PlayValue, TwoColumnsSharingSevenByHand)
{
    const std::vector<Column> two{{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 9}};
    const std::optional<PlayValue> v = valuePlay(two, {.threads = 1});
    ASSERT_TRUE(v);
    EXPECT_EQ(v->atLeast[8], 2);
    // Each column has 193 draws within 7, so 386 less the 32 shared makes 354. The next check
    // takes off the two draws that hit all eight, leaving 352.
    EXPECT_EQ(v->atLeast[7], 2 * 193 - 32);
    EXPECT_EQ(v->exactly[7], 2 * 193 - 32 - 2);
}

TEST(PlayValue, AgreesWithEveryDrawAgainstEveryColumn)
{
    struct Case {
        const char* name;
        std::vector<Column> columns;
    };
    std::vector<Column> sharing = randomColumns(12, 7, numbersFrom(6, 32));
    // The pool starts at 6, so writing 1 to 5 over the five smallest numbers cannot make a
    // duplicate; the three largest stay and tell the columns apart.
    for (Column& c : sharing) { // 1..5 in every column
        std::copy_n(numbersFrom(1, 5).begin(), 5, c.begin());
        std::sort(c.begin(), c.end());
    }
    std::vector<Column> withRepeats = randomColumns(5, 3, numbersFrom(1, 32));
    // A repeated column cannot raise the best result of a draw, so these two copies must leave the
    // counts by level as they were.
    withRepeats.push_back(withRepeats[0]);
    withRepeats.push_back(withRepeats[2]);
    const std::vector<Case> cases{
        {"one", randomColumns(1, 1, numbersFrom(1, 32))},
        {"two", randomColumns(2, 2, numbersFrom(1, 32))},
        {"thirty", randomColumns(30, 5, numbersFrom(1, 32))},
        {"thirty from 12 numbers", randomColumns(30, 6, numbersFrom(10, 21))},
        {"sharing five numbers", sharing},
        {"with repeats", withRepeats},
    };
    // Goes 1, 2, 3, 4, 1, 2 over the six cases, so the counts are also shown not to depend on how
    // the work is split.
    int threads = 1;
    for (const Case& c : cases) {
        const auto plain = bestByLevel(c.columns);
        const std::optional<PlayValue> v = valuePlay(c.columns, {.threads = threads});
        threads = threads % 4 + 1;
        ASSERT_TRUE(v) << c.name;
        long long above = 0;
        // From the top level down, so that the running sum is at each step the number of draws
        // with at least h hits.
        for (int h = kTopLevel; h >= kLowLevel; --h) {
            above += plain[std::size_t(h)];
            EXPECT_EQ(v->exactly[std::size_t(h)], plain[std::size_t(h)]) << c.name << " level " << h;
            EXPECT_EQ(v->atLeast[std::size_t(h)], above) << c.name << " level " << h;
        }
    }
}

TEST(PlayValue, ExpectedColumnsAndRandomColumns)
{
    std::vector<Column> cols = randomColumns(40, 9, numbersFrom(1, 32));
    cols.push_back(cols[0]); // a repeat is paid and expected, not drawn at random
    const std::optional<PlayValue> v = valuePlay(cols, {.threads = 3});
    ASSERT_TRUE(v);
    EXPECT_EQ(v->columns, 41);
    // Besides the copy added above, this takes the 40 random columns to be all different.
    EXPECT_EQ(v->distinct, 40);
    double total = 0;
    // Runs over every level from 0, not only the paid ones, since only the full set of chances
    // sums to 1.
    for (int h = 0; h <= kColumnSize; ++h)
        total += exactHitChance(h);
    EXPECT_NEAR(total, 1, 1e-12);
    for (int h = kLowLevel; h <= kTopLevel; ++h) {
        // Hypergeometric: each column hits h of the draw's 8 numbers.
        const double one = double(binomial(8, h) * binomial(24, 8 - h)) / double(binomial(32, 8));
        // Uses 41, because a repeated column pays again, whereas the random comparison below uses
        // the 40 different ones.
        EXPECT_NEAR(v->expectedColumns[std::size_t(h)], 41 * one, 1e-15) << h;
        const double n = double(kAllDraws);
        const double nh = double(columnsWithin(h));
        // C(N - n_h, K) / C(N, K) as a sum of logarithms.
        double logMissed = 0;
        // The i-th distinct column misses with chance 1 - nh / (n - i), since the i columns before
        // it are gone from the pool.
        for (int i = 0; i < 40; ++i)
            logMissed += std::log1p(-nh / (n - i));
        // At level 8 the chance is about 40 / 10518300, or 0.0000038. Subtracting a product close
        // to 1 from 1 would lose digits there, and the tolerance is relative to p.
        const double p = -std::expm1(logMissed);
        EXPECT_NEAR(v->randomAtLeast[std::size_t(h)], p, p * 1e-12) << h;
    }
    // Eight: K / N for any K distinct columns; two columns by hand.
    EXPECT_NEAR(randomAtLeastChance(8, 40), 40.0 / double(kAllDraws), 1e-18);
    // Both columns must miss: the first avoids the 193 within reach, the second does so among one
    // column fewer. Long double keeps the small difference from 1 exact enough for the tight
    // tolerance.
    const long double n = kAllDraws;
    const long double n7 = 193;
    EXPECT_NEAR(randomAtLeastChance(7, 2), double(1 - (n - n7) * (n - n7 - 1) / (n * (n - 1))), 1e-17);
    EXPECT_EQ(randomAtLeastChance(4, 0), 0);
    EXPECT_EQ(randomAtLeastChance(8, kAllDraws), 1);
    // Only 10518300 - 865085 = 9653215 columns stay below 4 hits, so one column more than that
    // must include a hit.
    EXPECT_EQ(randomAtLeastChance(4, kAllDraws - 865085 + 1), 1);
    // Short of certain, however near: never written as always.
    EXPECT_LT(randomAtLeastChance(4, kAllDraws - 865085), 1);
    // Each column misses with chance about 0.918, so all 10000 miss with about e^-858, too small
    // for a double. Plain arithmetic would round the result to 1, yet it has to stay below.
    EXPECT_LT(randomAtLeastChance(4, 10'000), 1);
}

TEST(PlayValue, NoColumnsAndCancel)
{
    std::atomic<long long> progress{0};
    const std::optional<PlayValue> none = valuePlay({}, {.progress = &progress});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->atLeast[4], 0);
    // An empty play must still report the full count, or whoever watches the progress would wait
    // for an end that never comes.
    EXPECT_EQ(progress.load(), kAllDraws);

    const std::vector<Column> one{{1, 2, 3, 4, 5, 6, 7, 8}};
    // Reset so that the total read below belongs to the second run alone.
    progress = 0;
    ASSERT_TRUE(valuePlay(one, {.threads = 2, .progress = &progress}));
    EXPECT_EQ(progress.load(), kAllDraws);
    // Already set when the run begins; the result must be empty and not a partial count.
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(valuePlay(one, {.threads = 2, .cancel = &cancel}));
}

TEST(PlayValue, MoneyAndPrizes)
{
    const std::vector<Column> cols = randomColumns(10, 4, numbersFrom(1, 32));
    const PlayValue v = *valuePlay(cols);
    PlayMoney money;
    // An unset price gives no cost at all, which is not the same as a cost of zero.
    EXPECT_FALSE(playCost(v, money));
    EXPECT_FALSE(expectedReturn(v, money));
    money.price = 150;
    // Money is in cents: 10 columns at 150 make 1500.
    EXPECT_DOUBLE_EQ(*playCost(v, money), 1500);
    money.prizes[8] = 100'000'000;
    money.prizes[5] = 1000;
    // Per column 9.51 cents come from the 8 and 10.78 from the 5, since 113344 draws hit exactly
    // 5, so ten columns expect about 203 cents. Levels without a prize add nothing.
    EXPECT_NEAR(*expectedReturn(v, money),
                10 * (100'000'000.0 / double(kAllDraws) + 1000 * 113344.0 / double(kAllDraws)), 1e-9);

    struct Case {
        const char* text;
        bool ok;
        long long eight, four;
    };
    // The comma both separates entries and marks decimals, so 4=1,50,8=3.5 has to be read as 1,50
    // for level 4 and 3.5 for level 8. Refused are a repeated level, a level outside 4 to 8, a
    // missing or unreadable amount and an empty text.
    for (const Case& c : std::vector<Case>{{"8=1000000,4=2", true, 100000000, 200},
                                           {"4=1,50,8=3.5", true, 350, 150},
                                           {"7=10", true, -1, -1},
                                           {"8=1,8=2", false, 0, 0},
                                           {"9=1", false, 0, 0},
                                           {"3=1", false, 0, 0},
                                           {"8=", false, 0, 0},
                                           {"8=abc", false, 0, 0},
                                           {"", false, 0, 0}}) {
        const auto p = parsePrizes(c.text);
        ASSERT_EQ(p.has_value(), c.ok) << c.text;
        // A refused text has no value to read; the lines below would dereference an empty
        // optional.
        if (!c.ok)
            continue;
        EXPECT_EQ((*p)[8].value_or(-1), c.eight) << c.text;
        EXPECT_EQ((*p)[4].value_or(-1), c.four) << c.text;
    }
}

// Two columns on three draws: the first draw is column 1 (8 and 7 hits),
// the second shares 1 2 3 4 with both (4 and 4), the third nothing.
TEST(PlayValue, MoneyOverTheArchive)
{
    const std::vector<std::uint32_t> columns{columnMask({1, 2, 3, 4, 5, 6, 7, 8}),
                                             columnMask({1, 2, 3, 4, 5, 6, 7, 9})};
    const std::vector<std::uint32_t> draws{columnMask({1, 2, 3, 4, 5, 6, 7, 8}),
                                           columnMask({1, 2, 3, 4, 20, 21, 22, 23}),
                                           columnMask({10, 11, 12, 13, 14, 15, 16, 17})};
    PlayMoney money;
    money.prizes[8] = 10000;
    EXPECT_FALSE(archiveMoney(columns, draws, money)); // no price
    // Takes the prize away again before setting the price, so that each of the two missing inputs
    // is tested by itself.
    money.prizes[8].reset();
    money.price = 100;
    EXPECT_FALSE(archiveMoney(columns, draws, money)); // no prize
    money.prizes[8] = 10000;
    money.prizes[4] = 50;
    const std::optional<ArchiveMoney> m = archiveMoney(columns, draws, money);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->draws, 3);
    // Counts plays, not draws: the first draw gives an 8 and a 7, the second two 4s, so one draw
    // can add several entries.
    EXPECT_EQ(m->winningPlays, (std::array<long long, 9>{0, 0, 0, 0, 2, 0, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(m->cost, 600);
    // 10000 for the 8 and 2 × 50 for the 4s. The 7 is counted as a winning play but adds no money.
    EXPECT_DOUBLE_EQ(m->won, 10100); // the 7 has no prize
    std::string all;
    for (const std::string& l : archiveMoneyLines(*m, money, 2))
        all += l + "\n";
    EXPECT_NE(all.find("costo: 2 colonne × 3 schedine × 1,00 € = 6,00 €"), std::string::npos) << all;
    EXPECT_NE(all.find("7 punti 1 volta senza premio"), std::string::npos) << all;
    EXPECT_NE(all.find("= 101,00 €"), std::string::npos) << all;
    EXPECT_NE(all.find("saldo: +95,00 €"), std::string::npos) << all;
    // With the smaller prize the plays win 100 + 2 × 50 = 200 against a cost of 600, so the
    // balance turns negative and the sign is checked too.
    money.prizes[8] = 100;
    const std::optional<ArchiveMoney> loss = archiveMoney(columns, draws, money);
    EXPECT_DOUBLE_EQ(loss->balance(), 200 - 600);
    EXPECT_NE(archiveMoneyLines(*loss, money, 2)[3].find("saldo: -4,00 €"), std::string::npos);
}

TEST(PlayValue, TextsNameTheChoiceAndTheMoney)
{
    const std::vector<Column> one{{1, 2, 3, 4, 5, 6, 7, 8}};
    const PlayValue v = *valuePlay({one.data(), 1});
    std::string all;
    for (const std::string& l : playValueLines(v, {}, "la colonna della LISTA"))
        all += l + "\n";
    EXPECT_NE(all.find("VALUTA GIOCATA: la colonna della LISTA"), std::string::npos);
    EXPECT_NE(all.find("1 su 10.518.300"), std::string::npos);
    // With no money given the text says there is no cost, and the section on the expected return
    // must be absent.
    EXPECT_NE(all.find("nessun costo"), std::string::npos);
    EXPECT_EQ(all.find("RITORNO ATTESO"), std::string::npos);
    PlayMoney money;
    money.price = 100;
    // A prize of 10 million euros in cents: 1000000000 / 10518300 is 95.07 cents, hence 0,95 € and
    // 95,1% of a price of 1,00 €.
    money.prizes[8] = 1'000'000'000;
    // Emptied so that the searches below cannot find words left from the first text.
    all.clear();
    for (const std::string& l : playValueLines(v, money, "x"))
        all += l + "\n";
    EXPECT_NE(all.find("1 colonna a 1,00 €: 1,00 €"), std::string::npos) << all;
    EXPECT_NE(all.find("la tua stima"), std::string::npos);
    EXPECT_NE(all.find("RITORNO ATTESO DI UNA GIOCATA: 0,95 € (95,1% del costo)"), std::string::npos) << all;
}

TEST(ChanceText, ItalianForms)
{
    EXPECT_EQ(groupedNumber(10518300), "10.518.300");
    EXPECT_EQ(groupedNumber(999), "999");
    EXPECT_EQ(groupedNumber(1000), "1.000");
    EXPECT_EQ(groupedNumber(-1234), "-1.234");
    EXPECT_EQ(oneIn(250, kAllDraws), "1 su 42.073");
    EXPECT_EQ(oneIn(0, kAllDraws), "nessuna");
    EXPECT_EQ(oneInChance(1.0 / 5600), "1 su 5.600");
    // 1 / 0.75 is 1.33, and a small figure keeps one decimal unless it is whole, as the 10 below
    // shows.
    EXPECT_EQ(oneInChance(0.75), "1 su 1,3");
    EXPECT_EQ(oneInChance(0.1), "1 su 10");
    EXPECT_EQ(chanceText(0.75), "1 su 1,3 (75,0%)");
    // A rare chance appears only as one in so many, while the common one above adds its
    // percentage.
    EXPECT_EQ(chanceText(1.0 / 5600), "1 su 5.600");
    EXPECT_EQ(chanceText(1), "sempre");
    EXPECT_EQ(shareText(0.513), "51,3%");
    EXPECT_EQ(shareText(0.0001), "0,1%");
    EXPECT_EQ(shareText(0.9999), "99,9%");
    EXPECT_EQ(shareText(0), "0%");
    EXPECT_EQ(shareText(1), "100%");
    EXPECT_EQ(euroText(123450), "1.234,50 €");
    struct Case {
        const char* text;
        // In cents; -1 cannot be mistaken for a real amount, because negative amounts are refused.
        long long cents; // -1: refused
    };
    // Comma and point both mark decimals, at most two of them, and either side of the mark may be
    // empty. A point used for thousands is refused and not guessed at, and a billion euros is the
    // largest amount taken.
    for (const Case& c : std::vector<Case>{{"1", 100},
                                           {"1,5", 150},
                                           {" 0.75 € ", 75},
                                           {"2,", 200},
                                           {",5", 50},
                                           {"1,505", -1},
                                           {"1.000,00", -1},
                                           {"", -1},
                                           {"-1", -1},
                                           {"abc", -1},
                                           {"1000000000", 100000000000},
                                           {"1000000001", -1}}) {
        const auto got = parseEuroCents(c.text);
        EXPECT_EQ(got.value_or(-1), c.cents) << c.text;
    }
}

} // namespace
} // namespace trelivo
