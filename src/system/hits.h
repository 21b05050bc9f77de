// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The check of winnings: how many numbers of a draw each played column
// holds (its hits), on one draw or on every archived draw. A column and a
// draw are each one 32-bit mask (bit n - 1 for number n), so the hits of a
// column are the bits the two masks share.

#include "common/bitcount.h"
#include "common/numbers.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trelivo {

inline int hits(std::uint32_t column, std::uint32_t draw) { return bitCount(column & draw); }

std::vector<std::uint32_t> columnMasks(std::span<const Column> columns);

// One column's hits; `column` is its place (from 0) in the columns checked.
struct ColumnHits {
    int column = 0;
    int hits = 0;
    bool operator==(const ColumnHits&) const = default;
};

struct DrawCheck {
    // Columns by hits: byHits[h] columns hold exactly h numbers of the draw.
    std::array<int, kColumnSize + 1> byHits{};
    // The columns with at least `shownFrom` hits, best first, then by place.
    std::vector<ColumnHits> best;
};

DrawCheck checkDraw(std::span<const std::uint32_t> columns, std::uint32_t draw, int shownFrom = 5);

// One draw's best hit over all the columns; `draw` is its place (from 0)
// in the archive, `column` the first column that reached the best hit.
struct DrawHits {
    int draw = 0;
    int hits = 0;
    int column = 0;
    bool operator==(const DrawHits&) const = default;
};

struct ArchiveCheck {
    // Draws by best hit: byBestHit[h] draws were hit at best h times.
    std::array<int, kColumnSize + 1> byBestHit{};
    // The draws whose best hit is at least `shownFrom`, best first, then in
    // archive order.
    std::vector<DrawHits> best;
};

// With no column, no draw is counted.
ArchiveCheck checkArchive(std::span<const std::uint32_t> columns, std::span<const std::uint32_t> draws,
                          int shownFrom = 6);

// ---- The draw as the player types it ---------------------------------------

// Eight numbers 1..32, in any order, with blanks, commas or dashes (any
// number of them) between them and around them.
struct DrawParse {
    enum class Error { None, Empty, BadCharacter, TooFew, TooMany, OutOfRange, Repeated };
    Error error = Error::None;
    Column column{};    // ascending, when error is None
    char character = 0; // BadCharacter: the first character that is no digit or separator
    int number = 0;     // OutOfRange, Repeated: the number at fault (OutOfRange: 33..999, 0, or 1000 for more)
    int count = 0;      // TooFew, TooMany: how many numbers were typed
};

DrawParse parseDraw(std::string_view text);

// What is wrong with the typed draw, in Italian, ready to show; empty when
// nothing is.
std::string drawParseMessage(const DrawParse& parse);

} // namespace trelivo
