// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading draw files: the past draws of the game as they are found in
// practice (one draw a line, with or without a date and a draw number, a
// heading, blank lines), or the program's own archive file. Then the rules
// that bring them into the archive: their order, the overlap with the
// coupons already archived, and the limit of 999 coupons.
//
// The rule for one line:
//   1. Separators are blanks (no-break spaces too), tabs, commas,
//      semicolons, colons, dashes, "_" and double quotes (around the fields
//      of a CSV); the pieces between them are the line's items. A line of
//      separators only is empty and ignored.
//   1a. The words of results pages (letter case aside): "Estrazione",
//      "Concorso" at the start, "n.", "N°", "nr." before the draw number
//      (that number then must be there, and eight numbers follow it);
//      "del" and a weekday ("mar", "martedì", …) just before a date; a
//      month's name or abbreviation in a date ("19 dic 2026"); a trailing
//      extra number after its word ("Jolly 5", "Superstar 12", "numero
//      aggiuntivo 7"), no part of the eight. Any such word elsewhere, or
//      without what it introduces, refuses the line with its reason.
//   2. A date is an item dd/mm/yyyy, dd-mm-yyyy, dd.mm.yyyy (day and month
//      of one or two digits) or yyyy-mm-dd, which must name a real day of
//      the years 1900..2100. A line holds at most one, and it comes first
//      or second: second only after the draw number.
//   3. Every other item must be a whole number written with digits alone.
//   4. After the date, the numbers must be eight, or nine of which the
//      first is the draw number (any whole number; a draw number also
//      stands before a date in second place).
//   5. The eight numbers must lie in 1..32 and be distinct; any order, they
//      are sorted.
// A line that passes is a draw; any other is refused with its reason,
// except the file's first non-empty line when it holds a letter: that is
// its heading, skipped. A first line that passes may still look like a
// heading (PossibleHeading): the player decides.
//
// One draw on several lines (two downloads joined, overlapping) is one
// draw: a line with the same date as an earlier line (or, when neither has
// a date, the same draw number) and the same eight numbers is a repeat,
// a "doppione", counted and left out. The same date or draw number with
// other numbers is a contradiction, and the whole file will not do.
//
// Dated draws go by date only while the dates, in line order, run one way
// (never falling, or never rising). Where they do not, but every date also
// names a real day read with day and month swapped and that reading runs
// one way, that reading is taken; otherwise the dates disagree with the
// lines, and the player says how the file runs, as for undated draws.
//
// A file whose first line is a count and whose lines after it are exactly
// that many coupon lines is the program's own archive, read as the reader
// reads it, and its order is known. The text is taken as UTF-8 when it is
// valid UTF-8, as Latin-1 otherwise; only the texts of refused lines depend
// on it.

#include "common/numbers.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trelivo {

struct DrawDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const DrawDate&) const = default;
};

// "12/03/2024"
std::string dateText(const DrawDate& d);

struct RecognisedDraw {
    int line = 0;     // of the file, from 1
    Column numbers{}; // ascending
    bool hasDate = false;
    DrawDate date;
    long long drawNumber = -1; // when the line carries one
    // The date was written day first and also names a real day with day
    // and month swapped.
    bool dateSwappable = false;
    // The eight numbers were written 1 2 3 4 5 6 7 8, as column titles are.
    bool columnLabels = false;
};

struct RefusedLine {
    int line = 0;       // of the file, from 1
    std::string text;   // the line as it stands, UTF-8
    std::string reason; // Italian
};

// Refused lines beyond these are counted, not kept: a large file of junk
// must not fill the memory with their texts.
inline constexpr int kRefusedKept = 100;

// Two lines that give one draw (one date, or one draw number) different
// numbers.
struct DrawConflict {
    int firstLine = 0;
    int secondLine = 0; // 0: no conflict
    std::string reason; // Italian: "le righe 3 e 9 hanno la stessa data (12/03/2024) ma numeri diversi"
};

// A first line that reads as a draw but looks like a heading: it lacks the
// date (or the draw number) that every line after it has, or it reads 1 to 8
// in order (the titles of the columns). The player takes it or skips it;
// until then it is skipped.
struct PossibleHeading {
    int line = 0;       // 0: none
    std::string text;   // the line as it stands, UTF-8
    std::string reason; // Italian: "non ha la data che hanno le righe dopo"
    bool taken = false; // read as a draw
};

enum class DateReading {
    InOrder,  // as written, the dates run one way
    Swapped,  // read with day and month swapped, they do (the draws hold that reading)
    Disagree, // neither reading runs one way: the player says how the file runs
};

struct DrawFile {
    bool isText = true;      // false: not a text file (NUL bytes, UTF-16): nothing read
    bool utf16 = false;      // and it is a text in UTF-16, which is not read either
    bool ownArchive = false; // the program's archive file
    int headingLine = 0;     // the heading skipped, 0 when none
    int emptyLines = 0;
    std::vector<RecognisedDraw> draws; // in the file's order, repeats left out
    std::vector<RefusedLine> refused;  // the first kRefusedKept refused lines
    int refusedCount = 0;              // every refused line
    int duplicates = 0;                // lines left out as repeats of an earlier line's draw
    DrawConflict conflict;             // when conflicting(), no draw is kept
    int datedDraws = 0;                // draws that carry a date
    DateReading dateReading = DateReading::InOrder;
    PossibleHeading possibleHeading;
    // Every line read as a draw, as written, in the file's order, while
    // there is a possible heading: `draws` are made from them (takeFirstLine).
    std::vector<RecognisedDraw> recognised;

    bool hasPossibleHeading() const { return possibleHeading.line > 0; }

    // Refused lines counted but not kept.
    int refusedNotKept() const { return refusedCount - int(refused.size()); }
    bool conflicting() const { return conflict.secondLine > 0; }
    // Every draw carries a date.
    bool allDated() const { return !ownArchive && !draws.empty() && datedDraws == int(draws.size()); }
    // Every draw carries a date and the dates run one way: they decide the order.
    bool datesDecide() const { return allDated() && dateReading != DateReading::Disagree; }
    // The player must say whether the first line is the oldest or the newest draw.
    bool orderAsked() const { return !ownArchive && !datesDecide() && !draws.empty(); }
};

DrawFile parseDrawFile(std::string_view bytes);

// Takes the possible heading as a draw (`take`) or skips it, and makes the
// draws again from the lines: repeats, a contradiction and the reading of
// the dates follow the choice. parseDrawFile skips it.
void takeFirstLine(DrawFile& file, bool take);

// One line by the rule above: true and the draw, or false and the reason.
// `lineNumber` goes into the draw.
bool parseDrawLine(std::string_view line, int lineNumber, RecognisedDraw& draw, std::string& reason);

enum class FileOrder { OldestFirst, NewestFirst };

struct OrderedDraws {
    std::vector<RecognisedDraw> draws; // oldest first, the archive's order
    bool turned = false;               // the file ran newest first and was turned round
};

// The archive's own file keeps its order; dated draws go by date (a file
// that runs mostly newest first is turned round first, so that draws of one
// day keep their order); otherwise `undated` says how the file runs.
OrderedDraws inArchiveOrder(const DrawFile& file, FileOrder undated);

enum class ImportMode { Append, Replace };

struct ImportPlan {
    int skipped = 0;            // Append: draws up to the end of the overlap, not added
    int overlap = 0;            // Append: the archive's newest coupons found in the file in order
    int added = 0;              // draws written: after the archive (Append) or as the archive (Replace)
    int repeats = 0;            // draws written that equal an archived coupon or an earlier draw
    int total = 0;              // coupons of the result
    int dropped = 0;            // the oldest of them beyond 999, left out when the newest 999 are kept
    int droppedArchived = 0;    // of those, coupons of the archive (Append only)
    int droppedDraws = 0;       // and draws of the file
    std::vector<Column> result; // the new archive, oldest first, the newest 999 at most
    bool exceedsLimit() const { return dropped > 0; }
};

// `draws` oldest first. On Append, the longest run of the file's draws that
// ends with the archive's newest coupon and matches the archive's newest
// coupons in order is the overlap (the earliest of equally long ones): it
// and every draw before it are skipped. Without such a run every draw is
// added.
ImportPlan planImport(std::span<const Column> archive, std::span<const Column> draws, ImportMode mode);

std::vector<Column> columnsOf(const std::vector<RecognisedDraw>& draws);

} // namespace trelivo
