// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/hits.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace trelivo {
namespace {

using Error = DrawParse::Error;

// Eight columns worked by hand against the draw 1 2 3 4 5 6 7 8:
//   column 1  1 2 3 4 5 6 7 8          8 hits
//   column 2  1 2 3 4 5 6 7 9          7
//   column 3  1 2 3 4 5 20 21 22       5
//   column 4  3 5 7 9 11 13 15 17      3
//   column 5  10 12 14 16 18 20 22 24  0
//   column 6  2 4 6 8 10 12 14 16      4
//   column 7  1 3 5 7 9 11 13 32       4
//   column 8  4 5 6 7 8 30 31 32       5
const std::vector<Column> kColumns = {
    {1, 2, 3, 4, 5, 6, 7, 8},     {1, 2, 3, 4, 5, 6, 7, 9},         {1, 2, 3, 4, 5, 20, 21, 22},
    {3, 5, 7, 9, 11, 13, 15, 17}, {10, 12, 14, 16, 18, 20, 22, 24}, {2, 4, 6, 8, 10, 12, 14, 16},
    {1, 3, 5, 7, 9, 11, 13, 32},  {4, 5, 6, 7, 8, 30, 31, 32},
};
const Column kDraw = {1, 2, 3, 4, 5, 6, 7, 8};

TEST(Hits, CountsTheColumnsOfAHandWorkedDraw)
{
    const DrawCheck r = checkDraw(columnMasks(kColumns), columnMask(kDraw));
    // Indexed by hits, 0 to 8. The hand counts 8 7 5 3 0 4 4 5 put one column at 0, one at 3, two
    // at 4, two at 5, one at 7 and one at 8; the entries add up to the eight columns, so a column
    // dropped or counted twice shows here.
    const std::array<int, 9> expected = {1, 0, 0, 1, 2, 2, 0, 1, 1};
    EXPECT_EQ(r.byHits, expected);
    // At least 5 hits, best first, equal hits by place.
    const std::vector<ColumnHits> best = {{0, 8}, {1, 7}, {2, 5}, {7, 5}};
    // Places count from 0, so {7, 5} is column 8 with 5 hits. Columns 6 and 7, with 4 hits each,
    // stay out of this list and appear only in byHits.
    EXPECT_EQ(r.best, best);
}

TEST(Hits, BestHitOfEveryArchivedDraw)
{
    // The hand-worked columns against four draws:
    //   draw 1  1 2 3 4 5 6 7 8            best 8 (column 1)
    //   draw 2  9 11 13 15 17 19 23 25     best 5 (column 4: 9 11 13 15 17)
    //   draw 3  25 26 27 28 29 30 31 19    best 2 (column 8: 30 31)
    //   draw 4  1 2 3 4 5 21 22 23         best 7 (column 3: 1 2 3 4 5 21 22)
    //   draw 5  1 2 3 4 5 6 9 31           best 7 (column 2, before column 1's 6)
    const std::vector<Column> draws = {
        {1, 2, 3, 4, 5, 6, 7, 8},    {9, 11, 13, 15, 17, 19, 23, 25}, {19, 25, 26, 27, 28, 29, 30, 31},
        {1, 2, 3, 4, 5, 21, 22, 23}, {1, 2, 3, 4, 5, 6, 9, 31},
    };
    const ArchiveCheck r = checkArchive(columnMasks(kColumns), columnMasks(draws));
    // One count per draw, under the hits of its best column: the bests 8 5 2 7 7 give one draw at
    // 2, one at 5, two at 7 and one at 8.
    const std::array<int, 9> expected = {0, 0, 1, 0, 0, 1, 0, 2, 1};
    EXPECT_EQ(r.byBestHit, expected);
    const std::vector<DrawHits> best = {{0, 8, 0}, {3, 7, 2}, {4, 7, 1}};
    // Each entry is draw, hits, column, with places from 0: {3, 7, 2} is draw 4 with column 3.
    // Draw 2, whose best is 5, is tallied in byBestHit but not listed, because this call leaves
    // the third argument at its default.
    EXPECT_EQ(r.best, best);

    // Without columns a draw has no best hit at all, so the five draws must not be tallied under
    // 0: all nine entries stay zero.
    const ArchiveCheck none = checkArchive({}, columnMasks(draws));
    EXPECT_EQ(none.byBestHit, (std::array<int, 9>{}));
    EXPECT_TRUE(none.best.empty());
}

// The masks against a plain count on the numbers, on random columns.
TEST(Hits, AgreeWithAPlainCount)
{
    // The fixed seed gives the same columns on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    auto column = [&] {
        std::uint32_t m = 0;
        // A number drawn twice sets a bit that is already set, so the loop goes on until eight
        // different numbers are in.
        while (std::popcount(m) < kColumnSize)
            m |= numberBit(static_cast<int>(rng() % kNumbers) + 1);
        return columnFromMask(m);
    };
    std::vector<Column> cols, draws;
    for (int i = 0; i < 200; ++i)
        cols.push_back(column());
    for (int i = 0; i < 100; ++i)
        draws.push_back(column());
    // The 0 asks for every draw, however poor its best hit. The size check below relies on it:
    // without that check, a draw missing from the list would simply never be compared.
    const ArchiveCheck r = checkArchive(columnMasks(cols), columnMasks(draws), 0);
    ASSERT_EQ(r.best.size(), draws.size());
    // The list need not follow the order of the draws, so d.draw leads back to the numbers each
    // entry is about.
    for (const DrawHits& d : r.best) {
        // Starting from -1 lets the first column win even with 0 hits, and the strict comparison
        // below keeps the earliest of equal columns, the tie rule checkArchive must follow.
        int best = -1, where = -1;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            int h = 0;
            for (int a : cols[i])
                for (int b : draws[static_cast<std::size_t>(d.draw)])
                    h += a == b;
            if (h > best) {
                best = h;
                where = static_cast<int>(i);
            }
        }
        EXPECT_EQ(d.hits, best);
        EXPECT_EQ(d.column, where);
    }
}

TEST(Hits, ParsesTheTypedDraw)
{
    struct Case {
        const char* text;
        Error error;
        Column column;
        int detail; // number or count at fault, or the bad character
    };
    // The hyphen is a separator and not a sign, while a plus is refused. A good draw comes back
    // sorted whatever order it was typed in. The twelve-digit number is too large for a 32-bit int
    // and is expected to be reported as 1000.
    const Case cases[] = {
        {"1 2 3 4 5 6 7 8", Error::None, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
        {"32,1,17,5,9,22,30,11", Error::None, {1, 5, 9, 11, 17, 22, 30, 32}, 0},
        {"3-7-12-18-21-25-29-31", Error::None, {3, 7, 12, 18, 21, 25, 29, 31}, 0},
        {"  03, 07 - 12\t18,,21  25 29 31 ", Error::None, {3, 7, 12, 18, 21, 25, 29, 31}, 0},
        {"", Error::Empty, {}, 0},
        {" , - ", Error::Empty, {}, 0},
        {"1 2 3 4 5 6 7", Error::TooFew, {}, 7},
        {"1 2 3 4 5 6 7 8 9", Error::TooMany, {}, 9},
        {"1 2 3 4 5 6 7 33", Error::OutOfRange, {}, 33},
        {"0 2 3 4 5 6 7 8", Error::OutOfRange, {}, 0},
        {"1 2 3 4 5 6 7 123456789012", Error::OutOfRange, {}, 1000},
        {"1 2 3 4 5 6 7 7", Error::Repeated, {}, 7},
        {"1;2;3;4;5;6;7;8", Error::BadCharacter, {}, ';'},
        {"1 2 3 4 5 6 7 8.", Error::BadCharacter, {}, '.'},
        {"1 2 3 4 5 6 7 +8", Error::BadCharacter, {}, '+'},
        {"uno 2 3 4 5 6 7 8", Error::BadCharacter, {}, 'u'},
    };
    for (const Case& c : cases) {
        const DrawParse p = parseDraw(c.text);
        EXPECT_EQ(p.error, c.error) << c.text;
        EXPECT_EQ(drawParseMessage(p).empty(), c.error == Error::None) << c.text;
        // Only the field that belongs to the error is compared; Empty has none, so its rows end
        // with the two checks above.
        if (c.error == Error::None) {
            EXPECT_EQ(p.column, c.column) << c.text;
        } else if (c.error == Error::OutOfRange || c.error == Error::Repeated) {
            EXPECT_EQ(p.number, c.detail) << c.text;
        } else if (c.error == Error::TooFew || c.error == Error::TooMany) {
            EXPECT_EQ(p.count, c.detail) << c.text;
        } else if (c.error == Error::BadCharacter) {
            EXPECT_EQ(p.character, static_cast<char>(c.detail)) << c.text;
        }
    }
}

// What the player reads for a wrong draw names the fault in plain Italian.
TEST(Hits, SaysWhatIsWrongWithTheTypedDraw)
{
    // One number and several need different Italian wording, hence the rows with 1 and with 7
    // numbers.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "c'è un numero solo invece di 8"},
        {"1 2 3 4 5 6 7", "ci sono 7 numeri invece di 8"},
        {"1 2 3 4 5 6 7 8 9", "ci sono 9 numeri invece di 8"},
        {"1 2 3 4 5 6 7 40", "c'è il numero 40"},
        {"1 2 3 4 5 6 7 7", "il numero 7 compare due volte"},
        {"1;2;3;4;5;6;7;8", "c'è «;»"},
    };
    for (const auto& [text, says] : cases) {
        const std::string m = drawParseMessage(parseDraw(text));
        EXPECT_NE(m.find(says), std::string::npos) << text << ": " << m;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the warning; the text above may stand anywhere in it.
        EXPECT_EQ(m.rfind("***  ATTENZIONE  *** ", 0), 0u) << text;
    }
}

} // namespace
} // namespace trelivo
