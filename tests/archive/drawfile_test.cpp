// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/drawfile.h"

#include "archive/lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace trelivo {
namespace {

// A line as draw files of the game are found, and what the rule makes of it.
struct LineCase {
    // In a refused row the numbers, date and draw number are placeholders: checkLines compares the
    // reason and moves on.
    const char* line;
    Column numbers;       // when recognised
    const char* date;     // "dd/mm/yyyy", or "" without one
    long long drawNumber; // -1 without one
    const char* reason;   // "" when recognised
};

// Ascending, because a recognised draw holds its numbers sorted: the row that reads 32 28 24 20 15
// 12 7 3 expects this same value.
const Column k12{3, 7, 12, 15, 20, 24, 28, 32};
// The count in this text is fixed at 10, so it fits only rows with ten numbers. A date is not
// counted: "12/03/2024 87 3 7 12 15 20 24 28 32 1" has 87, the eight and a final 1, which makes
// ten.
const char* const kTooMany = "contiene 10 numeri: servono gli 8 dell'estrazione, al più preceduti dal suo numero";

// N is deduced from the array reference, so rows can be added to a table without keeping a count
// anywhere.
template <std::size_t N>
void checkLines(const LineCase (&cases)[N])
{
    for (const LineCase& c : cases) {
        // A fresh result and reason for each row, so nothing left by one line can make the next
        // one pass.
        RecognisedDraw d;
        std::string reason;
        // The 4 is an arbitrary line number. The parser does not find it in the text but copies it
        // into the result, which is checked below.
        const bool ok = parseDrawLine(c.line, 4, d, reason);
        // An empty reason in the table means the line must be recognised. The reason actually
        // given is printed too, so an unexpected refusal explains itself in the test output.
        EXPECT_EQ(ok, *c.reason == '\0') << c.line << ": " << reason;
        if (!ok) {
            EXPECT_EQ(reason, c.reason) << c.line;
            continue;
        }
        EXPECT_EQ(d.numbers, c.numbers) << c.line;
        EXPECT_EQ(d.line, 4);
        // Presence is checked before the value: the date field is compared only when the parser
        // says it holds one.
        EXPECT_EQ(d.hasDate, *c.date != '\0') << c.line;
        if (d.hasDate) {
            EXPECT_EQ(dateText(d.date), c.date) << c.line;
        }
        EXPECT_EQ(d.drawNumber, c.drawNumber) << c.line;
    }
}

TEST(DrawLine, TheRuleOnRealLookingLines)
{
    // What a number means depends on how many there are and where they stand. Nine numbers are a
    // draw number and the eight, so "1234 3 7 ..." gives 1234; a number before the date is a draw
    // number too, so "87 12/03/2024" followed by seven is counted after the date. "Estrazione"
    // makes the next number the draw number: 3 is taken and seven remain. The twenty-digit number
    // exceeds 64 bits and must be quoted in full, not wrapped into the range.
    const LineCase cases[] = {
        // The usual forms.
        {"3 7 12 15 20 24 28 32", k12, "", -1, ""},
        {"32 28 24 20 15 12 7 3", k12, "", -1, ""},
        {"03;07;12;15;20;24;28;32", k12, "", -1, ""},
        {"3,7,12,15,20,24,28,32", k12, "", -1, ""},
        {"3\t7\t12\t15\t20\t24\t28\t32", k12, "", -1, ""},
        {"3-7-12-15-20-24-28-32", k12, "", -1, ""},
        {"  3 , 7 ;12\t15 - 20 24  28 32 ;", k12, "", -1, ""},
        {"3__7__12_15_20_24_28_32_", k12, "", -1, ""},
        {"\"3\",\"7\",\"12\",\"15\",\"20\",\"24\",\"28\",\"32\"", k12, "", -1, ""},
        {"\"12/03/2024\";\"87\";3;7;12;15;20;24;28;32", k12, "12/03/2024", 87, ""},
        // Copied from a web page: no-break spaces; a line of a second file
        // joined to the first, with its mark.
        {"12/03/2024\xC2\xA0"
         "3\xC2\xA0"
         "7 12 15 20 24 28\xE2\x80\xAF"
         "32",
         k12, "12/03/2024", -1, ""},
        {"\xEF\xBB\xBF"
         "3 7 12 15 20 24 28 32",
         k12, "", -1, ""},
        // Dates and draw numbers in front.
        {"12/03/2024 3 7 12 15 20 24 28 32", k12, "12/03/2024", -1, ""},
        {"12-03-2024;3;7;12;15;20;24;28;32", k12, "12/03/2024", -1, ""},
        {"1.2.2024 3 7 12 15 20 24 28 32", k12, "01/02/2024", -1, ""},
        {"2024-03-12,3,7,12,15,20,24,28,32", k12, "12/03/2024", -1, ""},
        {"2024-03-12-3-7-12-15-20-24-28-32", k12, "12/03/2024", -1, ""},
        {"29/02/2024 3 7 12 15 20 24 28 32", k12, "29/02/2024", -1, ""},
        {"1234 3 7 12 15 20 24 28 32", k12, "", 1234, ""},
        {"5;3;7;12;15;20;24;28;32", k12, "", 5, ""},
        {"12/03/2024;87;3;7;12;15;20;24;28;32", k12, "12/03/2024", 87, ""},
        {"87;12/03/2024;3;7;12;15;20;24;28;32", k12, "12/03/2024", 87, ""},
        // Refused, each with its reason.
        {"3 7 12 15 20 24 28", {}, "", -1, "contiene 7 numeri invece di 8"},
        {"1 2 3 4 5 6 7 8 9 10", {}, "", -1, kTooMany},
        {"12/03/2024 3 7 12 15 20 24 28", {}, "", -1, "contiene 7 numeri invece di 8"},
        {"87 12/03/2024 3 7 12 15 20 24 28", {}, "", -1, "dopo la data contiene 7 numeri invece di 8"},
        {"12/03/2024 87 3 7 12 15 20 24 28 32 1", {}, "", -1, kTooMany},
        {"007 03 07 12 15 20 24 28 32", k12, "", 7, ""},
        {"3 7 12 15 20 24 28 33", {}, "", -1, "il numero 33 non è tra 1 e 32"},
        {"0 7 12 15 20 24 28 32", {}, "", -1, "il numero 0 non è tra 1 e 32"},
        {"3 7 12 15 20 24 28 28", {}, "", -1, "il numero 28 è ripetuto"},
        {"3 3 12 15 20 24 28 31", {}, "", -1, "il numero 3 è ripetuto"},
        {"31/02/2024 3 7 12 15 20 24 28 32", {}, "", -1, "la data «31/02/2024» non esiste"},
        {"12/13/2024 3 7 12 15 20 24 28 32", {}, "", -1, "la data «12/13/2024» non esiste"},
        {"3 7 12 15 20 24 28 32 12/03/2024", {}, "", -1, "la data deve stare prima dei numeri"},
        {"12/03/2024 13/03/2024 3 7 12 15 20 24 28 32", {}, "", -1, "contiene due date"},
        {"12/03/24 3 7 12 15 20 24 28 32", {}, "", -1, "contiene «12/03/24», che non è né un numero né una data"},
        {"3 7 12 15 20 24 28 32 ore 20:00", {}, "", -1, "contiene «ore», che non è né un numero né una data"},
        {"3.5 7 12 15 20 24 28 32", {}, "", -1, "contiene «3.5», che non è né un numero né una data"},
        {"Estrazione 3 7 12 15 20 24 28 32",
         {},
         "",
         -1,
         "dopo il numero dell'estrazione contiene 7 numeri invece di 8"},
        {"7___*_3__7__12_15_20_24_28_32_", {}, "", -1, "contiene «*», che non è né un numero né una data"},
        {"99999999999999999999 3 7 12 15 20 24 28", {}, "", -1, "il numero 99999999999999999999 non è tra 1 e 32"},
    };
    checkLines(cases);
}

// Lines as results pages give them, copied whole.
TEST(DrawLine, TheWordsOfResultsPages)
{
    // The first row writes 4 and 8 with leading zeros and dashes between spaces; both must come
    // out as plain numbers.
    const Column k4{4, 8, 12, 15, 20, 24, 28, 32};
    // A word is read by its place. "mar" before a date is a weekday, but between a day and a year,
    // as in "1 mar 2026", it is a month. A number after Jolly, Superstar or "numero aggiuntivo" is
    // set apart from the eight: an extra 7 is no repeat of the 7 already drawn, and in "... 28
    // Jolly 32" the 32 belongs to Jolly, which leaves seven. In "1198 19 dic 2026" the first
    // number is the draw's and 19 is the day.
    const LineCase cases[] = {
        {"Estrazione n. 1200 del 24/12/2026: 04 - 08 - 12 - 15 - 20 - 24 - 28 - 32", k4, "24/12/2026", 1200, ""},
        {"Concorso 1199 del 22/12/2026 3 7 12 15 20 24 28 32", k12, "22/12/2026", 1199, ""},
        {"CONCORSO N\xC2\xB0 1199 DEL 22/12/2026: 3 7 12 15 20 24 28 32 JOLLY 5", k12, "22/12/2026", 1199, ""},
        {"N\xC2\xB0"
         "1199 22/12/2026 3 7 12 15 20 24 28 32",
         k12, "22/12/2026", 1199, ""},
        {"n.87 - 3 7 12 15 20 24 28 32", k12, "", 87, ""},
        {"Estr. nr. 87: 3 7 12 15 20 24 28 32", k12, "", 87, ""},
        {"Estrazione del 24/12/2026: 3 7 12 15 20 24 28 32", k12, "24/12/2026", -1, ""},
        {"mar 24/12/2026 3 7 12 15 20 24 28 32", k12, "24/12/2026", -1, ""},
        {"Marted\xC3\xAC 24/12/2026 3 7 12 15 20 24 28 32", k12, "24/12/2026", -1, ""},
        {"MARTED\xC3\x8C, 24/12/2026 3 7 12 15 20 24 28 32", k12, "24/12/2026", -1, ""},
        {"del sab. 19/12/2026 3 7 12 15 20 24 28 32", k12, "19/12/2026", -1, ""},
        {"1198 19 dic 2026 3 7 12 15 20 24 28 32", k12, "19/12/2026", 1198, ""},
        {"19 dicembre 2026; 3;7;12;15;20;24;28;32", k12, "19/12/2026", -1, ""},
        {"gio 1 sett. 2025 3 7 12 15 20 24 28 32", k12, "01/09/2025", -1, ""},
        {"1 mar 2026 3 7 12 15 20 24 28 32", k12, "01/03/2026", -1, ""},
        {"24/12/2026: 3 7 12 15 20 24 28 32 Superstar 12", k12, "24/12/2026", -1, ""},
        {"3 7 12 15 20 24 28 32 numero aggiuntivo 7", k12, "", -1, ""},
        {"3 7 12 15 20 24 28 32 Jolly: 5 Superstar: 9", k12, "", -1, ""},
        // What cannot mean one thing is refused, with its reason.
        {"del 3 7 12 15 20 24 28 32", {}, "", -1, "«del» deve precedere la data"},
        {"mar 3 7 12 15 20 24 28 32", {}, "", -1, "il giorno della settimana «mar» deve precedere la data"},
        {"24/12/2026 mar 3 7 12 15 20 24 28 32", {}, "", -1, "il giorno della settimana «mar» deve precedere la data"},
        {"3 7 12 15 20 24 28 32 Jolly", {}, "", -1, "dopo «Jolly» manca il suo numero"},
        {"3 7 12 15 20 24 28 32 Jolly 5 6", {}, "", -1, "dopo il numero di «Jolly» c'è ancora «6»"},
        {"3 7 12 15 20 24 28 32 Jolly 24/12/2026", {}, "", -1, "dopo «Jolly» c'è «24/12/2026» invece del suo numero"},
        {"3 7 12 15 20 24 28 Jolly 32", {}, "", -1, "contiene 7 numeri invece di 8"},
        {"3 7 12 15 20 24 28 32 numero 5", {}, "", -1, "contiene «numero», che non è né un numero né una data"},
        {"3 7 12 15 20 24 28 32 n. 5",
         {},
         "",
         -1,
         "«n.» deve stare all'inizio della riga, prima del numero dell'estrazione"},
        {"Estrazione n. del 24/12/2026 3 7 12 15 20 24 28 32", {}, "", -1, "dopo «n.» manca il numero dell'estrazione"},
        {"Estrazione n. 1200 3 7 12 15 20 24 28",
         {},
         "",
         -1,
         "dopo il numero dell'estrazione contiene 7 numeri invece di 8"},
        {"Estrazione 1200 del 24/12/2026 1199 3 7 12 15 20 24 28 32",
         {},
         "",
         -1,
         "dopo la data contiene 9 numeri invece di 8"},
        {"31 feb 2026 3 7 12 15 20 24 28 32", {}, "", -1, "la data «31 feb 2026» non esiste"},
        {"1198 19 dic 2026 3 7 12 15 20 24 28", {}, "", -1, "dopo la data contiene 7 numeri invece di 8"},
        {"19 dic 26 3 7 12 15 20 24 28 32", {}, "", -1, "contiene «dic», che non è né un numero né una data"},
        {"Estrazione del 24/12/2026 rinviata", {}, "", -1, "contiene «rinviata», che non è né un numero né una data"},
    };
    checkLines(cases);
}

TEST(DrawFile, HeadingEmptyLinesRefusalsAndEncodings)
{
    // A CSV as a spreadsheet saves it, Latin-1, CR LF, with a heading and a
    // line the spreadsheet left with a note.
    const std::string text = "Data;N°1;N2;N3;N4;N5;N6;N7;N8\r\n"
                             "02/01/2024;1;2;3;4;5;6;7;8\r\n"
                             "\r\n"
                             ";;;;;;;;\r\n"
                             "05/01/2024;9;10;11;12;13;14;15;16\r\n"
                             "09/01/2024;9;10;11;12;13;14;15;rinviata\xE0\r\n"
                             "Fine\r\n";
    // The seven lines are, in order, heading, draw, empty line, separators alone, draw, a draw
    // with a word in it, and a closing word. The expectations below follow that count.
    const DrawFile f = parseDrawFile(text);
    // Fatal, since nothing below means anything if the bytes were not accepted as text.
    ASSERT_TRUE(f.isText);
    EXPECT_FALSE(f.ownArchive);
    // Line numbers count from 1, and 0 stands for no heading, as the next two files show.
    EXPECT_EQ(f.headingLine, 1);
    EXPECT_EQ(f.emptyLines, 2);
    ASSERT_EQ(f.draws.size(), 2u);
    EXPECT_EQ(f.draws[1].line, 5);
    // The heading and the refused lines do not matter here: both recognised draws have a date, and
    // the dates run one way.
    EXPECT_TRUE(f.datesDecide());
    ASSERT_EQ(f.refused.size(), 2u);
    EXPECT_EQ(f.refused[0].line, 6);
    // The Latin-1 byte E0 becomes the two bytes C3 A0. The reason below quotes the same converted
    // word, so both can be shown as they are.
    EXPECT_EQ(f.refused[0].text, "09/01/2024;9;10;11;12;13;14;15;rinviata\xC3\xA0"); // shown as UTF-8
    EXPECT_EQ(f.refused[0].reason, "contiene «rinviata\xC3\xA0», che non è né un numero né una data");
    EXPECT_EQ(f.refused[1].line, 7); // only the first line can be the heading

    // A page of draws saved as Latin-1 keeps its no-break spaces (0xA0).
    // Its first line, one number short, is refused, not taken for a heading.
    const DrawFile web = parseDrawFile("2\xA0"
                                       "3\xA0"
                                       "4\xA0"
                                       "5\xA0"
                                       "6\xA0"
                                       "7\xA0"
                                       "8\r\n\xA0\r\n"
                                       "1\xA0"
                                       "2\xA0"
                                       "3\xA0"
                                       "4\xA0"
                                       "5\xA0"
                                       "6\xA0"
                                       "7\xA0"
                                       "8\r\n");
    // Every no-break space sits at the end of its own literal because a hex escape takes in any
    // hex digits that follow: A0 and a 3 written together would be read as one escape.
    EXPECT_EQ(web.draws.size(), 1u);
    // The second line holds a single no-break space, which counts as blank like an ordinary one.
    EXPECT_EQ(web.emptyLines, 1);
    EXPECT_EQ(web.headingLine, 0);
    ASSERT_EQ(web.refused.size(), 1u);
    EXPECT_EQ(web.refused[0].reason, "contiene 7 numeri invece di 8");

    // UTF-8 with its mark, LF, a lone CR; the heading holds no letter: refused.
    const DrawFile g = parseDrawFile("\xEF\xBB\xBF"
                                     "8 7 6 5 4 3 2 1\n9 10 11 12 13 14 15 16\r17 18 19 20 21 22 23 24\n");
    // The three draws end in LF, a lone CR and LF, so each kind of ending must split lines even
    // when they are mixed in one file.
    EXPECT_EQ(g.draws.size(), 3u);
    EXPECT_EQ(g.headingLine, 0);
    // Without dates nothing in the file tells which end is the newest, so the player has to be
    // asked.
    EXPECT_TRUE(g.orderAsked());

    // UTF-16 or any binary file: nothing; UTF-16 is told apart, with its
    // mark or without, so that the player can be told what to do.
    struct Unread {
        // Built with an explicit length, because the NUL bytes inside would otherwise end the
        // string early.
        std::string bytes;
        bool utf16;
    };
    // The lengths count every byte, the inner NULs included, and must be changed along with the
    // literals. The rows are UTF-16 with each of the two marks, UTF-16 without a mark, text with
    // two NULs at its end, and a program file. The last two show that NUL bytes alone do not make
    // a file UTF-16.
    const Unread unread[] = {
        {std::string("\xFF\xFE"
                     "1\0 \0"
                     "2\0",
                     8),
         true},
        {std::string("\xFE\xFF"
                     "\0"
                     "1\0 \0"
                     "2",
                     8),
         true},
        {std::string("1\0 \0"
                     "2\0 \0"
                     "3\0\n\0",
                     12),
         true},
        {std::string("1 2 3 4 5 6 7 8\n\0\0", 18), false},
        {std::string("\x7F"
                     "ELF\2\1\1\0\0\0\0\0\0\0\0\0\2\0>\0",
                     20),
         false},
    };
    for (const Unread& u : unread) {
        const DrawFile h = parseDrawFile(u.bytes);
        EXPECT_FALSE(h.isText);
        // The size names the failing row, since the bytes themselves would not print legibly.
        EXPECT_EQ(h.utf16, u.utf16) << u.bytes.size();
        EXPECT_TRUE(h.draws.empty());
    }
}

// The first line of a results page is its newest draw, not a heading; a
// first line unlike the lines after it is offered as a heading.
TEST(DrawFile, AFirstLineThatMayBeAHeading)
{
    // Two draws that agree with each other, used as the lines that follow. A first line is judged
    // against them: one without a date is odd in front of these, one without a draw number in
    // front of the next pair.
    const std::string dated = "22/12/2026 2 3 4 5 6 7 8 9\n20/12/2026 3 4 5 6 7 8 9 10\n";
    const std::string numbered = "1199 2 3 4 5 6 7 8 9\n1198 3 4 5 6 7 8 9 10\n";
    struct Case {
        const char* what;
        std::string text;
        const char* why; // "" when the first line is a draw like the others
    };
    // The lines after must agree among themselves before the first can be unlike them: one
    // follower without a date is enough to keep an undated first line a draw. The numbers 1 to 8
    // raise doubt only when complete, in order and without the date the others have. A line alone
    // has nothing to be compared with and stays a draw.
    const Case cases[] = {
        {"a results page's newest draw",
         "Estrazione n. 1200 del 24/12/2026: 04 - 08 - 12 - 15 - 20 - 24 - 28 - 32\n"
         "Estrazione n. 1199 del 22/12/2026: 03 - 07 - 12 - 15 - 20 - 24 - 28 - 32\n",
         ""},
        {"no date where the others have one", "1 5 9 11 14 20 22 29\n" + dated,
         "non ha la data che hanno le righe dopo"},
        {"no draw number where the others have one", "1 5 9 11 14 20 22 29\n" + numbered,
         "non ha il numero dell'estrazione che hanno le righe dopo"},
        {"1 to 8 in order", "1 2 3 4 5 6 7 8\n2 3 4 5 6 7 8 9\n",
         "porta i numeri da 1 a 8 in fila, come i titoli delle colonne"},
        {"1 to 8, not in order", "1 2 3 4 5 6 8 7\n2 3 4 5 6 7 8 9\n", ""},
        {"1 to 9 but one", "1 2 3 4 5 6 7 9\n2 3 4 5 6 7 8 9\n", ""},
        {"1 to 8 with a date like the others", "24/12/2026 1 2 3 4 5 6 7 8\n" + dated, ""},
        {"no date, nor has one follower", "1 5 9 11 14 20 22 29\n" + dated + "3 5 9 11 14 20 22 29\n", ""},
        {"one line alone", "1 2 3 4 5 6 7 8\n", ""},
    };
    // Not const, because takeFirstLine changes the parsed file in place.
    for (const Case& c : cases) {
        DrawFile f = parseDrawFile(c.text);
        const bool heading = *c.why != '\0';
        EXPECT_EQ(f.hasPossibleHeading(), heading) << c.what;
        EXPECT_EQ(f.possibleHeading.reason, c.why) << c.what;
        // Each text ends every line with LF and holds nothing but readable draws, so counting LF
        // gives the number of draws. New rows must keep to both.
        const auto all = std::size_t(std::count(c.text.begin(), c.text.end(), '\n')); // every line a draw
        // A doubtful first line is held apart from the draws until someone decides. An undated
        // line before the two dated ones gives three lines but two draws.
        EXPECT_EQ(f.draws.size(), all - (heading ? 1 : 0)) << c.what;
        if (!heading)
            continue;
        EXPECT_EQ(f.possibleHeading.line, 1) << c.what;
        EXPECT_EQ(f.draws.front().line, 2) << c.what;
        // The player's answer can be changed: taking the line puts it back at the front, and
        // refusing it afterwards must restore the earlier count, with no second copy left behind.
        takeFirstLine(f, true);
        EXPECT_TRUE(f.possibleHeading.taken);
        EXPECT_EQ(f.draws.size(), all) << c.what;
        EXPECT_EQ(f.draws.front().line, 1) << c.what;
        takeFirstLine(f, false);
        EXPECT_EQ(f.draws.size(), all - 1) << c.what;
    }

    // Taken, the line counts in the repeats and the order like any other.
    DrawFile g = parseDrawFile("1 5 9 11 14 20 22 29\n" + dated);
    // With the undated line held apart, the two draws that remain both have dates.
    EXPECT_TRUE(g.datesDecide());
    takeFirstLine(g, true);
    // Once taken, the undated line leaves a gap in the dates. The decision about order must
    // therefore be worked out again by takeFirstLine, not kept from the parse.
    EXPECT_FALSE(g.datesDecide());
    EXPECT_TRUE(g.orderAsked());
}

TEST(DrawFile, TheProgramsOwnArchive)
{
    // The first line promises the number of draws. Each number fills three characters, padded with
    // underscores, so 1 is followed by two and 12 by one.
    const std::string archive = " 2 \r\n1__2__3__4__5__6__7__8__\r\n3__7__12_15_20_24_28_32_\r\n\r\n";
    const DrawFile f = parseDrawFile(archive);
    // The archive form is known by its content: the parser gets only the bytes, no file name.
    EXPECT_TRUE(f.ownArchive);
    EXPECT_FALSE(f.orderAsked());
    ASSERT_EQ(f.draws.size(), 2u);
    EXPECT_EQ(f.draws[1].numbers, k12);
    EXPECT_EQ(f.draws[1].line, 3);

    // The same file with its lines ended by LF alone, or by a lone CR.
    for (const char* end : {"\n", "\r"}) {
        // Each round starts from the CR LF text again, so the second ending is not applied to the
        // result of the first.
        std::string other = archive;
        // Every replacement shortens the text by one character, and the search goes on from the
        // same place. That way the two neighbouring pairs at the end of the archive are both
        // converted.
        for (std::size_t at = other.find("\r\n"); at != std::string::npos; at = other.find("\r\n", at))
            other.replace(at, 2, end);
        const DrawFile o = parseDrawFile(other);
        // Printed as its code, 10 or 13, because the character itself would only break the line of
        // output.
        EXPECT_TRUE(o.ownArchive) << int(*end);
        EXPECT_TRUE(o.refused.empty()) << int(*end);
        ASSERT_EQ(o.draws.size(), 2u) << int(*end);
        EXPECT_EQ(o.draws[1].numbers, k12);
        EXPECT_EQ(o.draws[1].line, 3);
    }

    // A count that promises fewer lines than follow is no archive file: the
    // lines are read one by one, the count line refused.
    const DrawFile g = parseDrawFile(" 1 \r\n1__2__3__4__5__6__7__8__\r\n3__7__12_15_20_24_28_32_\r\n");
    // Two draws follow where one was promised, so the file falls back to ordinary reading and both
    // are still recognised.
    EXPECT_FALSE(g.ownArchive);
    EXPECT_EQ(g.draws.size(), 2u);
    ASSERT_EQ(g.refused.size(), 1u);
    // The count line is now read like any other line and holds a single number, for which the
    // message uses the singular.
    EXPECT_EQ(g.refused[0].reason, "contiene 1 numero invece di 8");
}

// Makes draws that are the same on every run and platform, since the output of mt19937 for a seed
// is fixed by the standard. Draws are not compared with one another, so a test that needs them
// distinct depends on its seed and count.
std::vector<Column> someDraws(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Column> draws;
    for (int i = 0; i < count; ++i) {
        std::uint32_t mask = 0;
        // Each number sets one bit. A number drawn twice changes nothing, so the loop runs until
        // kColumnSize different ones are in. The remainder plus 1 keeps them from 1 to kNumbers.
        while (std::popcount(mask) < kColumnSize)
            mask |= numberBit(int(rng() % kNumbers) + 1);
        draws.push_back(columnFromMask(mask));
    }
    return draws;
}

// Reduces draws to the lines they came from, which shows at a glance whether a list was turned:
// three lines turned give 3, 2, 1.
std::vector<int> linesOf(const std::vector<RecognisedDraw>& draws)
{
    std::vector<int> lines;
    for (const RecognisedDraw& d : draws)
        lines.push_back(d.line);
    return lines;
}

TEST(DrawOrder, DatesDecideAndAFileNewestFirstIsTurned)
{
    // Newest first: turned, whatever the answer.
    const DrawFile f = parseDrawFile("09/01/2024 1 2 3 4 5 6 7 8\n"
                                     "05/01/2024 2 3 4 5 6 7 8 9\n"
                                     "02/01/2024 4 5 6 7 8 9 10 11\n");
    // Descending dates decide as well as ascending ones; what matters is that they run one way.
    EXPECT_TRUE(f.datesDecide());
    EXPECT_FALSE(f.orderAsked());
    // The answer passed here contradicts the dates, so the result shows that the dates win.
    const OrderedDraws o = inArchiveOrder(f, FileOrder::OldestFirst);
    EXPECT_TRUE(o.turned);
    EXPECT_EQ(linesOf(o.draws), (std::vector<int>{3, 2, 1}));

    // Some lines without a date: the dates cannot decide, the player does.
    const DrawFile h = parseDrawFile("02/01/2024 1 2 3 4 5 6 7 8\n2 3 4 5 6 7 8 9\n");
    EXPECT_TRUE(h.orderAsked());
    // The same file under both answers: NewestFirst puts the last line in front, OldestFirst
    // leaves the lines as they are.
    EXPECT_EQ(inArchiveOrder(h, FileOrder::NewestFirst).draws.front().line, 2);
    EXPECT_EQ(inArchiveOrder(h, FileOrder::OldestFirst).draws.front().line, 1);
}

// Dates that do not run one way in line order are never sorted silently:
// read with day and month swapped when that reading runs one way, otherwise
// the player says how the file runs.
TEST(DrawOrder, DatesOutOfLineOrder)
{
    // The expected oldest date does double duty: it checks the order and also that a swapped
    // reading was written back into the draws.
    struct Case {
        const char* what;
        std::string text;
        DateReading reading;
        const char* oldest; // the oldest date once ordered the player's way (oldest first)
        std::vector<int> lines;
    };
    // In the second row, day first gives 1 May, 1 December, 2 February and 2 September, which runs
    // neither way; month first gives 5 January, 12 January, 2 February and 9 February, which does.
    // The third row swaps to 9 February, 2 February and 12 January, so it is also turned. In the
    // last row the swap gives 5 January, 3 January and 4 February, still out of order, so the
    // dates keep their first reading.
    const Case cases[] = {
        {"in order",
         "01/02/2024 1 2 3 4 5 6 7 8\n02/02/2024 2 3 4 5 6 7 8 9\n",
         DateReading::InOrder,
         "01/02/2024",
         {1, 2}},
        {"month first: swapped",
         "01/05/2024 1 2 3 4 5 6 7 8\n01/12/2024 2 3 4 5 6 7 8 9\n"
         "02/02/2024 3 4 5 6 7 8 9 10\n02/09/2024 4 5 6 7 8 9 10 11\n",
         DateReading::Swapped,
         "05/01/2024",
         {1, 2, 3, 4}},
        {"month first, newest first: swapped and turned",
         "02/09/2024 4 5 6 7 8 9 10 11\n"
         "02/02/2024 3 4 5 6 7 8 9 10\n01/12/2024 2 3 4 5 6 7 8 9\n",
         DateReading::Swapped,
         "12/01/2024",
         {3, 2, 1}},
        {"one line out of place",
         "2024-01-02 1 2 3 4 5 6 7 8\n2024-01-09 2 3 4 5 6 7 8 9\n"
         "2024-01-05 3 4 5 6 7 8 9 10\n2024-01-12 4 5 6 7 8 9 10 11\n",
         DateReading::Disagree,
         "02/01/2024",
         {1, 2, 3, 4}},
        {"a day above 12 cannot be swapped",
         "05/01/2024 1 2 3 4 5 6 7 8\n13/01/2024 2 3 4 5 6 7 8 9\n"
         "10/01/2024 3 4 5 6 7 8 9 10\n",
         DateReading::Disagree,
         "05/01/2024",
         {1, 2, 3}},
        {"swapped, still out of order",
         "01/05/2024 1 2 3 4 5 6 7 8\n01/03/2024 2 3 4 5 6 7 8 9\n"
         "02/04/2024 3 4 5 6 7 8 9 10\n",
         DateReading::Disagree,
         "01/05/2024",
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const DrawFile f = parseDrawFile(c.text);
        EXPECT_EQ(f.dateReading, c.reading) << c.what;
        // A swapped reading settles the order without a question; the player is asked only when
        // neither reading runs one way.
        EXPECT_EQ(f.orderAsked(), c.reading == DateReading::Disagree) << c.what;
        // The answer counts only for the rows that disagree, which must stay in line order and not
        // be sorted by date.
        const OrderedDraws o = inArchiveOrder(f, FileOrder::OldestFirst);
        EXPECT_EQ(linesOf(o.draws), c.lines) << c.what;
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(o.draws.empty());
        EXPECT_EQ(dateText(o.draws.front().date), c.oldest) << c.what;
    }
}

// One draw on several lines is one draw; one draw with two sets of numbers
// makes the file a contradiction.
TEST(DrawFile, RepeatedDraws)
{
    // Two downloads joined, each under its heading: draws 1-30 and 20-40.
    std::string joined;
    // Draw k of the joined file is pool[k - 1], so the pool is also the expected result, oldest
    // first.
    const std::vector<Column> pool = someDraws(40, 11);
    // The second range starts before the first one ends: draws 20 to 30 are in both, eleven in
    // all.
    for (const auto& [from, to] : {std::pair{1, 30}, std::pair{20, 40}}) {
        joined += "Concorso;Data;N1;N2;N3;N4;N5;N6;N7;N8\n";
        for (int k = from; k <= to; ++k) {
            // Months of 28 days keep every date real and in ascending order. Draw 28 falls on
            // 28/01/2024, draw 29 on 01/02/2024 and draw 30 on 02/02/2024.
            joined += std::to_string(k) + ";" + dateText({2024, 1 + (k - 1) / 28, 1 + (k - 1) % 28});
            for (int n : pool[std::size_t(k - 1)])
                joined += ";" + std::to_string(n);
            joined += "\n";
        }
    }
    const DrawFile f = parseDrawFile(joined);
    EXPECT_FALSE(f.conflicting());
    // 30 and 21 lines make 51; less the eleven repeats, 40 draws are left.
    EXPECT_EQ(f.draws.size(), 40u);
    EXPECT_EQ(f.duplicates, 11);
    // The first heading is accepted as one and does not count as refused.
    EXPECT_EQ(f.refusedCount, 1); // the second heading
    EXPECT_TRUE(f.datesDecide());
    // Had the repeats stayed in, or had dropping them moved a draw, this comparison with the pool
    // would fail.
    EXPECT_EQ(columnsOf(inArchiveOrder(f, FileOrder::OldestFirst).draws), pool);

    // A conflict empties the file: its rows expect no draws and no duplicates, not the lines that
    // came before the contradiction.
    struct Case {
        const char* what;
        std::string text;
        int draws, duplicates;
        const char* conflict; // "" when none
    };
    // A draw is known by its date, or by its number when it has no date. The same draw number on
    // two dates is therefore two draws, and equal lines with neither are kept as two. The order of
    // the numbers is ignored, so 8 7 6 5 4 3 2 1 repeats 1 to 8. The lines named in a conflict
    // count empty ones, hence 1 and 4.
    const Case cases[] = {
        {"one date, the same numbers",
         "12/03/2024 1 2 3 4 5 6 7 8\n14/03/2024 2 3 4 5 6 7 8 9\n"
         "12/03/2024 8 7 6 5 4 3 2 1\n",
         2, 1, ""},
        {"one date, other numbers",
         "12/03/2024 1 2 3 4 5 6 7 8\n14/03/2024 2 3 4 5 6 7 8 9\n"
         "12/03/2024 1 2 3 4 5 6 7 9\n",
         0, 0, "le righe 1 e 3 hanno la stessa data (12/03/2024) ma numeri diversi"},
        {"one draw number without dates, the same numbers", "87 1 2 3 4 5 6 7 8\n87 1 2 3 4 5 6 7 8\n", 1, 1, ""},
        {"one draw number without dates, other numbers",
         "87 1 2 3 4 5 6 7 8\n\n88 2 3 4 5 6 7 8 9\n"
         "87 1 2 3 4 5 6 7 9\n",
         0, 0, "le righe 1 e 4 hanno lo stesso numero di estrazione (87) ma numeri diversi"},
        {"the same numbers on two dates", "12/03/2024 1 2 3 4 5 6 7 8\n14/03/2024 1 2 3 4 5 6 7 8\n", 2, 0, ""},
        {"one draw number on two dates (numbered by year)",
         "1 02/01/2024 1 2 3 4 5 6 7 8\n"
         "1 03/01/2025 2 3 4 5 6 7 8 9\n",
         2, 0, ""},
        {"equal lines without date or number", "2 3 4 5 6 7 8 9\n2 3 4 5 6 7 8 9\n", 2, 0, ""},
    };
    for (const Case& c : cases) {
        const DrawFile g = parseDrawFile(c.text);
        EXPECT_EQ(int(g.draws.size()), c.draws) << c.what;
        EXPECT_EQ(g.duplicates, c.duplicates) << c.what;
        EXPECT_EQ(g.conflicting(), *c.conflict != '\0') << c.what;
        // Compared in every row, so a file without a conflict must also leave the reason empty.
        EXPECT_EQ(g.conflict.reason, c.conflict) << c.what;
    }
}

// A file of junk keeps the count of every refused line but the text of only
// the first ones; a line of junk is not read to its end.
TEST(DrawFile, JunkIsCountedNotKept)
{
    // Exactly at the limit, one past it, and far beyond, where keeping every text would show in
    // the size of the list.
    for (const int junk : {kRefusedKept, kRefusedKept + 1, 5000}) {
        // None of the lines after it is a draw it could be compared with, so this 1 to 8 stays a
        // draw and is not held back as a heading.
        std::string text = "1 2 3 4 5 6 7 8\n";
        for (int k = 0; k < junk; ++k)
            text += "1 2 3\n";
        const DrawFile f = parseDrawFile(text);
        EXPECT_EQ(f.draws.size(), 1u);
        // The full count, kept apart from the list of texts, which stops at kRefusedKept.
        EXPECT_EQ(f.refusedCount, junk);
        EXPECT_EQ(int(f.refused.size()), std::min(junk, kRefusedKept));
        EXPECT_EQ(f.refusedNotKept(), junk - std::min(junk, kRefusedKept));
        EXPECT_EQ(f.refused.back().line, std::min(junk, kRefusedKept) + 1);
    }
    // Becomes 64 numbers, each from 1 to 32: the values run 2 to 32, then 1, twice over.
    std::string numbers;
    for (int k = 1; k <= 64; ++k)
        numbers += std::to_string(k % 32 + 1) + " ";
    RecognisedDraw d;
    std::string reason;
    // Separators at the end add no number, so the line stays at 64 and its exact count is still
    // given.
    EXPECT_FALSE(parseDrawLine(numbers + " ;;", 1, d, reason));
    EXPECT_EQ(reason, "contiene 64 numeri: servono gli 8 dell'estrazione, al più preceduti dal suo numero");
    // The 65th number ends the exact count: the message now says more than 64.
    EXPECT_FALSE(parseDrawLine(numbers + "5", 1, d, reason));
    EXPECT_EQ(reason, "contiene più di 64 numeri: servono gli 8 dell'estrazione, al più preceduti dal suo numero");
    // Had the line been read on, the unknown word could have been the reason. The same message as
    // before shows that reading stopped at the 65th number.
    EXPECT_FALSE(parseDrawLine(numbers + "5 parola", 1, d, reason));
    EXPECT_EQ(reason, "contiene più di 64 numeri: servono gli 8 dell'estrazione, al più preceduti dal suo numero");
}

// The lists hold indices, so a row shows its overlap directly: equal indices are equal draws.
struct OverlapCase {
    const char* name;
    std::vector<int> archive; // indices into a pool of distinct draws
    std::vector<int> file;
    // skipped counts the file's draws up to the end of the overlap, and overlap is the length of
    // the matching run itself. With archive 0 1 2 3 and file 10 11 2 3 4, the run 2 3 has length
    // 2, but 10 and 11 before it go too, so 4 are skipped and 1 is added. In every row skipped and
    // added make up the whole file. repeats counts added draws already in the archive or earlier
    // among those added.
    int skipped, overlap, added, repeats;
};

TEST(ImportPlan, OverlapWithTheNewestCoupons)
{
    // The rows need these draws to differ, which someDraws does not check; another seed could make
    // two indices mean the same draw.
    const std::vector<Column> pool = someDraws(40, 7);
    // An overlap must end with the newest coupon, so a file 1 4 against archive 0 1 2 3 has none,
    // and the 1 is added as a repeat. With 3 5 1 2 3 6 the first 3 matches one coupon and the
    // later 1 2 3 matches three, so the longer run wins and 5 are skipped. When runs are equally
    // long, the older one is taken, which adds more: 3 5 3 6 skips 1 and adds 5, 3 and 6.
    const OverlapCase cases[] = {
        {"the file repeats the whole archive", {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}, 4, 4, 2, 0},
        {"the file begins with the newest coupons", {0, 1, 2, 3}, {2, 3, 4, 5}, 2, 2, 2, 0},
        {"the file holds them in its middle", {0, 1, 2, 3}, {10, 11, 2, 3, 4}, 4, 2, 1, 0},
        {"nothing new", {0, 1, 2, 3}, {1, 2, 3}, 3, 3, 0, 0},
        {"no overlap", {0, 1, 2, 3}, {4, 5}, 0, 0, 2, 0},
        {"only an older coupon: a repeat", {0, 1, 2, 3}, {1, 4}, 0, 0, 2, 1},
        {"the newest coupon out of order", {0, 1, 2, 3}, {3, 2, 4}, 1, 1, 2, 1},
        {"the longest run wins", {0, 1, 2, 3}, {3, 5, 1, 2, 3, 6}, 5, 3, 1, 0},
        {"the newest coupon twice, equal runs: the older one", {0, 1, 2, 3}, {3, 5, 3, 6}, 1, 1, 3, 1},
        {"equal runs of two: the older one", {0, 1, 2, 3}, {2, 3, 7, 2, 3, 8}, 2, 2, 4, 2},
        {"a repeat inside the new draws", {0, 1}, {1, 5, 6, 5}, 1, 1, 3, 1},
        {"empty archive", {}, {4, 5, 4}, 0, 0, 3, 1},
    };
    for (const OverlapCase& c : cases) {
        std::vector<Column> archive, file;
        for (int i : c.archive)
            archive.push_back(pool[i]);
        for (int i : c.file)
            file.push_back(pool[i]);
        const ImportPlan p = planImport(archive, file, ImportMode::Append);
        EXPECT_EQ(p.skipped, c.skipped) << c.name;
        EXPECT_EQ(p.overlap, c.overlap) << c.name;
        EXPECT_EQ(p.added, c.added) << c.name;
        EXPECT_EQ(p.repeats, c.repeats) << c.name;
        // The result is rebuilt from skipped alone: the archive unchanged, then the rest of the
        // file in its order. Repeats are counted but stay in.
        std::vector<Column> expected = archive;
        expected.insert(expected.end(), file.begin() + c.skipped, file.end());
        EXPECT_EQ(p.result, expected) << c.name;
        EXPECT_EQ(p.total, int(expected.size())) << c.name;
        EXPECT_FALSE(p.exceedsLimit()) << c.name;
    }

    // The same in a file that runs newest first: the older occurrence in
    // draw order is the overlap, whatever the order of the lines.
    std::string newestFirst;
    // Read from the last line up, these are 3 5 3 6, the same draws as in the row with the newest
    // coupon twice.
    for (int i : {6, 3, 5, 3}) {
        for (int n : pool[std::size_t(i)])
            newestFirst += std::to_string(n) + " ";
        newestFirst += "\n";
    }
    // The draws 0 to 3, as in the table, with 3 as the newest coupon.
    const std::vector<Column> four = {pool[0], pool[1], pool[2], pool[3]};
    const ImportPlan turned = planImport(
        four, columnsOf(inArchiveOrder(parseDrawFile(newestFirst), FileOrder::NewestFirst).draws), ImportMode::Append);
    // Taken in line order, 6 3 5 3, the first match would have come second and two draws would
    // have been skipped. One shows that the file was turned before the overlap was sought.
    EXPECT_EQ(turned.skipped, 1);
    EXPECT_EQ(turned.added, 3);

    // SOSTITUISCI takes the file as it is, repeats counted.
    const std::vector<Column> archive = {pool[0], pool[1]};
    // pool[1] is also in the archive, so the counts below tell whether the archive still plays a
    // part.
    const std::vector<Column> file = {pool[1], pool[2], pool[1]};
    const ImportPlan r = planImport(archive, file, ImportMode::Replace);
    EXPECT_EQ(r.result, file);
    EXPECT_EQ(r.skipped, 0);
    // One, not two: only the second pool[1] repeats something, because the archive is being
    // replaced and is not compared.
    EXPECT_EQ(r.repeats, 1);
}

TEST(ImportPlan, TheLimitKeepsTheNewest999)
{
    const std::vector<Column> archive = someDraws(990, 1);
    // The file opens with the archive's five newest coupons, which gives an overlap of five before
    // the twenty fresh draws.
    std::vector<Column> file(archive.end() - 5, archive.end());
    const std::vector<Column> fresh = someDraws(20, 2);
    file.insert(file.end(), fresh.begin(), fresh.end());

    const ImportPlan p = planImport(archive, file, ImportMode::Append);
    EXPECT_EQ(p.skipped, 5);
    EXPECT_EQ(p.added, 20);
    // The total before the cut: 990 and 20. The five skipped draws are not counted twice.
    EXPECT_EQ(p.total, 1010);
    EXPECT_TRUE(p.exceedsLimit());
    // 1010 less the limit of 999 leaves 11 to drop.
    EXPECT_EQ(p.dropped, 11);
    // Fatal, since front() and back() below need a result that is not empty.
    ASSERT_EQ(p.result.size(), std::size_t(kMaxCoupons));
    // The cut takes the oldest coupons, so archive[0] to archive[10] go and the result starts at
    // archive[11]. The newest draw stays at the end.
    EXPECT_EQ(p.result.front(), archive[11]);
    EXPECT_EQ(p.result.back(), fresh.back());

    // Exactly 999 is within the limit.
    const ImportPlan q = planImport(archive, std::vector<Column>(fresh.begin(), fresh.begin() + 9), ImportMode::Append);
    // 990 and the nine draws passed here, none of them skipped, reach the limit without crossing
    // it.
    EXPECT_EQ(q.total, 999);
    EXPECT_FALSE(q.exceedsLimit());

    // The limit applies to a replacement as well: of 1200 draws 999 stay and 201 are dropped.
    const ImportPlan r = planImport({}, someDraws(1200, 3), ImportMode::Replace);
    EXPECT_EQ(r.dropped, 201);
    EXPECT_EQ(r.result.size(), std::size_t(kMaxCoupons));
}

} // namespace
} // namespace trelivo
