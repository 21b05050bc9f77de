// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/hits.h"

#include <algorithm>

namespace trelivo {

// Compares columns, held as 32-bit number sets, with draws, and reads a draw typed as text.
// Columns are turned into masks once, then checkDraw scores all of them against one draw, while
// checkArchive finds the best column for each of many draws. Both tally every result but list only
// those reaching shownFrom. parseDraw yields either a column or the first error it meets, with the
// detail that drawParseMessage needs to word it in Italian.
std::vector<std::uint32_t> columnMasks(std::span<const Column> columns)
{
    std::vector<std::uint32_t> masks;
    masks.reserve(columns.size());
    for (const Column& c : columns)
        masks.push_back(columnMask(c));
    return masks;
}

DrawCheck checkDraw(std::span<const std::uint32_t> columns, std::uint32_t draw, int shownFrom)
{
    DrawCheck r;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int h = hits(columns[i], draw);
        ++r.byHits[static_cast<std::size_t>(h)];
        if (h >= shownFrom)
            r.best.push_back({static_cast<int>(i), h});
    }
    // Stable, so columns with equal hits stay in their given order.
    std::stable_sort(r.best.begin(), r.best.end(),
                     [](const ColumnHits& a, const ColumnHits& b) { return a.hits > b.hits; });
    return r;
}

ArchiveCheck checkArchive(std::span<const std::uint32_t> columns, std::span<const std::uint32_t> draws, int shownFrom)
{
    ArchiveCheck r;
    // Without columns best would stay -1 and be used as an index into byBestHit.
    if (columns.empty())
        return r;
    for (std::size_t d = 0; d < draws.size(); ++d) {
        const std::uint32_t draw = draws[d];
        int best = -1;
        std::size_t where = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int h = hits(columns[i], draw);
            // Strictly greater, so of several equal columns the first is kept; a full score ends
            // the scan since nothing can beat it.
            if (h > best) {
                best = h;
                where = i;
                if (h == kColumnSize)
                    break;
            }
        }
        ++r.byBestHit[static_cast<std::size_t>(best)];
        if (best >= shownFrom)
            r.best.push_back({static_cast<int>(d), best, static_cast<int>(where)});
    }
    std::stable_sort(r.best.begin(), r.best.end(),
                     [](const DrawHits& a, const DrawHits& b) { return a.hits > b.hits; });
    return r;
}

DrawParse parseDraw(std::string_view text)
{
    // The checks run in a fixed order: characters, emptiness, range, repeats, count. So "3 3" is
    // reported as Repeated, not as TooFew.
    DrawParse r;
    std::vector<int> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        // A hyphen only separates, so "-5" reads as 5; a line break is a bad character.
        if (ch == ' ' || ch == '\t' || ch == ',' || ch == '-') {
            ++i;
            continue;
        }
        if (ch < '0' || ch > '9') {
            r.error = DrawParse::Error::BadCharacter;
            r.character = ch;
            return r;
        }
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // The cap keeps a long string of digits from overflowing int. 12345 goes 1, 12, 123,
            // 1000, 1000: still out of range, and above the 999 at which the message stops quoting
            // the number.
            value = std::min(value * 10 + (text[i] - '0'), 1000);
            ++i;
        }
        numbers.push_back(value);
    }
    if (numbers.empty()) {
        r.error = DrawParse::Error::Empty;
        return r;
    }
    // Range comes before the repeat check, so numberBit is only given 1 to 32.
    for (int n : numbers)
        if (n < 1 || n > kNumbers) {
            r.error = DrawParse::Error::OutOfRange;
            r.number = n;
            return r;
        }
    std::uint32_t mask = 0;
    for (int n : numbers) {
        if (mask & numberBit(n)) {
            r.error = DrawParse::Error::Repeated;
            r.number = n;
            return r;
        }
        mask |= numberBit(n);
    }
    if (numbers.size() != static_cast<std::size_t>(kColumnSize)) {
        r.error = numbers.size() < static_cast<std::size_t>(kColumnSize) ? DrawParse::Error::TooFew
                                                                         : DrawParse::Error::TooMany;
        r.count = static_cast<int>(numbers.size());
        return r;
    }
    // The mask holds no order, so the numbers may be typed in any order.
    r.column = columnFromMask(mask);
    return r;
}

std::string drawParseMessage(const DrawParse& p)
{
    const std::string head = "***  ATTENZIONE  *** ";
    const std::string how = "scrivi gli 8 numeri estratti, da 1 a 32, separati da spazi, virgole o trattini";
    switch (p.error) {
    case DrawParse::Error::None: return {};
    case DrawParse::Error::Empty: return head + how;
    case DrawParse::Error::BadCharacter: {
        const unsigned char c = static_cast<unsigned char>(p.character);
        // Only printable ASCII is quoted: the character is a single byte, and one byte of a
        // multi-byte UTF-8 letter would not be valid text alone.
        const std::string shown = c >= 0x20 && c < 0x7F ? "«" + std::string(1, p.character) + "»" : "un carattere";
        return head + "nell'estrazione c'è " + shown + ": " + how;
    }
    case DrawParse::Error::TooFew:
    case DrawParse::Error::TooMany:
        // Italian needs the singular for one number; a count of 0 is reported by parseDraw as
        // Empty.
        if (p.count == 1)
            return head + "nell'estrazione c'è un numero solo invece di 8: " + how;
        return head + "nell'estrazione ci sono " + std::to_string(p.count) + " numeri invece di 8: " + how;
    case DrawParse::Error::OutOfRange:
        if (p.number > 999)
            return head + "nell'estrazione c'è un numero di più di tre cifre: " + how;
        return head + "nell'estrazione c'è il numero " + std::to_string(p.number) + ": " + how;
    case DrawParse::Error::Repeated:
        return head + "nell'estrazione il numero " + std::to_string(p.number) + " compare due volte: " + how;
    }
    return head + how;
}

} // namespace trelivo
