// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/lines.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace trelivo {
namespace {

// Checks the text forms of a coupon: the 24-character line of eight three-character fields, the
// list line that puts an entry number and a marker before it, and the archive text made of a count
// and the coupon lines. The tests go both ways, so what listLine makes is also fed to
// entryNumberOf and parseListLine, and archiveTextFromList is run on the same kind of list lines.
// This sample column is shared by the tests and is only read.
const Column kSample{3, 7, 12, 15, 20, 24, 28, 32};

TEST(CouponLine, FillsEachNumberToThreeCharacters)
{
    struct Case {
        Column c;
        const char* line;
    };
    const Case cases[] = {
        {kSample, "3__7__12_15_20_24_28_32_"},
        {{1, 2, 3, 4, 5, 6, 7, 8}, "1__2__3__4__5__6__7__8__"},
        {{25, 26, 27, 28, 29, 30, 31, 32}, "25_26_27_28_29_30_31_32_"},
        {{9, 10, 11, 12, 13, 14, 15, 16}, "9__10_11_12_13_14_15_16_"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(couponLine(k.c), k.line);
}

TEST(ListLine, MarkerKeepsTheCouponAtCharacterSeven)
{
    // The number is filled with underscores to four characters and "*_" follows, so the prefix has
    // six characters for 1 as for 999, and the coupon begins at index 6.
    struct Case {
        int entry;
        const char* prefix;
    };
    const Case cases[] = {
        {1, "1___*_"}, {9, "9___*_"}, {10, "10__*_"}, {99, "99__*_"}, {100, "100_*_"}, {999, "999_*_"},
    };
    const std::string coupon = couponLine(kSample);
    for (const Case& k : cases) {
        const std::string line = listLine(k.entry, coupon);
        EXPECT_EQ(line, k.prefix + coupon) << k.entry;
        EXPECT_EQ(line.substr(kCouponOffset), coupon) << k.entry;
        EXPECT_EQ(entryNumberOf(line), k.entry);
    }
}

TEST(FieldValue, DecimalNumberAtTheStart)
{
    struct Case {
        const char* text;
        int value;
    };
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // "1_2" gives 1 and "x1_" gives 0. An empty field gives 0 too, which cannot be mistaken for a
    // coupon number.
    const Case cases[] = {
        {"7__", 7},
        {"32_", 32},
        {"___", 0},
        {"", 0},
        {"  5", 5},
        {"10_", 10},
        {"x1_", 0},
        {"1_2", 1},
        {"105_*_3__", 105},
        {"   ", 0},
        {"99999999999999999999", 1'000'000}, // stops growing instead of overflowing
    };
    for (const Case& k : cases)
        EXPECT_EQ(fieldValue(k.text), k.value) << '"' << k.text << '"';
}

TEST(ListLineParse, AcceptsOnlyWellFormedLinesOfValidCoupons)
{
    struct Case {
        std::string line;
        bool ok;
        int entry;
    };
    const std::string coupon = couponLine(kSample);
    // The value of a field is not enough to accept it: "03_" is worth 3 but couponLine would write
    // "3__". In "3_7___" the first two fields are "3_7" and "___", so the 7 is not at the start of
    // its own field.
    const Case cases[] = {
        {"7___*_" + coupon, true, 7},
        {"10__*_" + coupon, true, 10},
        {"999_*_" + coupon, true, 999},
        {"1___*__1_3_5_9_11_14_22_30", false, 0}, // a result line of a system run
        {std::string(30, ' '), false, 0},         // the blank FINE leaves behind
        {"", false, 0},
        {"10___*_" + coupon, false, 0}, // marker of the wrong width
        {"07___*_" + coupon, false, 0},
        {"0___*_" + coupon, false, 0},
        {"1000*_" + coupon, false, 0},
        {"7___*_" + coupon + "_", false, 0}, // one character too many
        {"7___*_" + coupon.substr(0, 23), false, 0},
        {"7___*_3__7__12_15_20_24_28_33_", false, 0}, // 33 is no number of the game
        {"7___*_3__7__12_12_20_24_28_32_", false, 0}, // repeated number
        {"7___*_3__7__15_12_20_24_28_32_", false, 0}, // not ascending
        {"7___*_3__7__12_15_20_24_28___", false, 0},  // empty field
        {"7___*_03_7__12_15_20_24_28_32_", false, 0}, // not the form the program makes
        {"7___*_3_7___12_15_20_24_28_32_", false, 0},
    };
    for (const Case& k : cases) {
        // Neither starting value is a valid result, so a successful parse has to set both outputs.
        int entry = -1;
        Column c{};
        EXPECT_EQ(parseListLine(k.line, entry, c), k.ok) << k.line;
        if (k.ok) {
            EXPECT_EQ(entry, k.entry);
            EXPECT_EQ(c, kSample);
        }
    }
}

TEST(ListLineParse, EveryMadeLineParsesBack)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::uint32_t mask = 0;
        // A number drawn twice sets the same bit again, so the loop counts bits, not draws, and
        // ends with kColumnSize different numbers.
        while (std::popcount(mask) < kColumnSize)
            mask |= numberBit(static_cast<int>(rng() % kNumbers) + 1);
        const Column c = columnFromMask(mask);
        const int entry = static_cast<int>(rng() % kMaxCoupons) + 1;
        int gotEntry = 0;
        Column got{};
        ASSERT_TRUE(parseListLine(listLine(entry, couponLine(c)), gotEntry, got));
        EXPECT_EQ(gotEntry, entry);
        EXPECT_EQ(got, c);
    }
}

TEST(ArchiveText, CountLineAndCrLf)
{
    EXPECT_EQ(archiveText({}), " 0 \r\n");
    EXPECT_EQ(archiveText({"1__2__3__4__5__6__7__8__", couponLine(kSample)}),
              " 2 \r\n1__2__3__4__5__6__7__8__\r\n3__7__12_15_20_24_28_32_\r\n");
}

TEST(ArchiveTextFromList, WritesTheFirstTotskEntriesInListOrder)
{
    const std::string a = couponLine({1, 2, 3, 4, 5, 6, 7, 8});
    const std::string b = couponLine(kSample);
    // Numbers with gaps (after deletions) and a leftover entry below TOTSK.
    const std::vector<std::string> entries = {listLine(3, b), listLine(1, a), listLine(12, b), std::string(30, ' ')};
    // Three entries are asked for, so the blank fourth one does not matter. The order is that of
    // the list, not of the numbers 3, 1 and 12, and b is written twice.
    const ListArchiveText out = archiveTextFromList(entries, 3);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.text, " 3 \r\n" + b + "\r\n" + a + "\r\n" + b + "\r\n");
    EXPECT_EQ(archiveTextFromList(entries, 0).text, " 0 \r\n");
}

TEST(ArchiveTextFromList, RefusesAndNamesTheFirstBadEntry)
{
    const std::string good = listLine(1, couponLine(kSample));
    struct Case {
        std::vector<std::string> entries;
        int totsk;
        int bad;
        const char* says;
    };
    // The bad entry counts from 0 and the message from 1, so entry 1 is told as "riga 2". In the
    // third case the count promises two entries and the list has one, so the index named lies just
    // past its end.
    const Case cases[] = {
        {{good, "2___*__1_3_5_9_11_14_22_30", good}, 3, 1, "la riga 2 della LISTA («2___*__1_3_5_9_11_14_22_30»)"},
        {{good, good, std::string(30, ' ')}, 3, 2, "la riga 3 della LISTA è vuota"},
        {{good}, 2, 1, "la riga 2 della LISTA manca"},
        {{"1___*_3__7__12_15_20_24_28_33_"}, 1, 0, "la riga 1 della LISTA"},
    };
    for (const Case& k : cases) {
        const ListArchiveText out = archiveTextFromList(k.entries, k.totsk);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.text.empty());
        EXPECT_EQ(out.badEntry, k.bad);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the message.
        EXPECT_EQ(out.message.rfind("***  ATTENZIONE  *** ", 0), 0u) << out.message;
        EXPECT_NE(out.message.find(k.says), std::string::npos) << out.message;
        // Listing again is the way out, and the player is told what it costs.
        EXPECT_NE(out.message.find("non è stato scritto\resegui di nuovo LISTA  ARCHIVIO e rifai l'aggiornamento: "
                                   "le modifiche non salvate vanno perse"),
                  std::string::npos)
            << out.message;
    }
    EXPECT_FALSE(archiveTextFromList({good}, -1).ok);
}

} // namespace
} // namespace trelivo
