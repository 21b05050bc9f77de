// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/lines.h"

#include <algorithm>

namespace trelivo {

namespace {

bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Digits beyond this only make a number that no field or entry can hold.
constexpr int kValueCap = 1'000'000;

// Reads the digits at `pos`, moving past them; -1 when there is none.
int takeDigits(std::string_view text, std::size_t& pos)
{
    // Returning -1 lets callers tell a missing number from a written 0.
    if (pos >= text.size() || !isDigit(text[pos]))
        return -1;
    int value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        // Capping at every step keeps the product within int, at most 10,000,009 before the cut.
        // The remaining digits are still consumed, so `pos` always ends after the whole number.
        value = std::min(value * 10 + (text[pos] - '0'), kValueCap);
        ++pos;
    }
    return value;
}

std::string entryText(std::string_view entry)
{
    std::string shown(entry);
    // Only trailing spaces go, so an entry made of spaces alone comes out empty and is reported as
    // such.
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return shown;
}

} // namespace

std::string couponLine(const Column& c)
{
    std::string line;
    line.reserve(kCouponLineLength);
    for (int n : c) {
        line += std::to_string(n);
        // One digit takes two fillers and two digits take one, so every number fills three
        // characters and eight make 24. This holds only for numbers from 0 to 99.
        line += n < 10 ? "__" : "_";
    }
    return line;
}

std::string listLine(int entry, std::string_view coupon)
{
    std::string line = entryPrefix(entry);
    line += coupon;
    return line;
}

int fieldValue(std::string_view field)
{
    std::size_t pos = 0;
    while (pos < field.size() && isBlank(field[pos]))
        ++pos;
    const int value = takeDigits(field, pos);
    // Having no digits and a written 0 both give 0; a caller that must tell them apart cannot use
    // this function.
    return value < 0 ? 0 : value;
}

int entryNumberOf(std::string_view line) { return fieldValue(line); }

int strictFieldValue(std::string_view field)
{
    if (field.size() != kFieldWidth)
        return 0;
    std::size_t pos = 0;
    // Spaces only, unlike fieldValue, which also skips tabs. " 7_" gives 7, but "7 _" and "_7_"
    // give 0.
    while (pos < field.size() && field[pos] == ' ')
        ++pos;
    const int value = takeDigits(field, pos);
    if (value < 0)
        return 0;
    for (; pos < field.size(); ++pos)
        if (field[pos] != '_')
            return 0;
    return value;
}

bool parseCouponLine(std::string_view line, Column& coupon)
{
    if (line.size() < kCouponLineLength)
        return false;
    Column c{};
    // A malformed field becomes 0 here and is left for isValidColumn to refuse. The length check
    // above keeps all eight cuts inside the line.
    for (int k = 0; k < kColumnSize; ++k)
        c[k] = strictFieldValue(line.substr(k * kFieldWidth, kFieldWidth));
    if (!isValidColumn(c))
        return false;
    // Written only on success: after a false return the caller's coupon is unchanged.
    coupon = c;
    return true;
}

bool parseListLine(std::string_view line, int& entry, Column& coupon)
{
    std::size_t pos = 0;
    const int n = takeDigits(line, pos);
    if (n < 1 || n > kMaxCoupons)
        return false;
    // The prefix is rebuilt from the number read and compared whole, so `pos` is not needed
    // further. Once it matches, the line is at least that long and the next substr cannot throw.
    const std::string prefix = entryPrefix(n);
    if (line.substr(0, prefix.size()) != prefix)
        return false; // a leading zero, a blank or a wrong marker
    const std::string_view rest = line.substr(prefix.size());
    Column c{};
    // The size is tested because parseCouponLine ignores what follows the 24th character. Writing
    // the column out again refuses spellings it accepts, such as " 7_" or "07_" for "7__".
    if (rest.size() != kCouponLineLength || !parseCouponLine(rest, c) || couponLine(c) != rest)
        return false;
    entry = n;
    coupon = c;
    return true;
}

std::string archiveText(const std::vector<std::string>& couponLines)
{
    std::string text(1, ' ');
    // The count is taken from the lines themselves, so the first line always agrees with the
    // number that follow.
    text += std::to_string(couponLines.size());
    text += " \r\n";
    for (const std::string& line : couponLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

ListArchiveText archiveTextFromList(const std::vector<std::string>& entries, int totsk)
{
    ListArchiveText out;
    // Must precede the reserve below, where a negative count would turn into a huge size. badEntry
    // stays -1 here, since no single entry is to blame.
    if (totsk < 0 || totsk > kMaxCoupons) {
        out.message = "***  ATTENZIONE  *** il numero delle schedine (" + std::to_string(totsk) + ") non è tra 0 e "
                      + std::to_string(kMaxCoupons) + ": l'archivio non è stato scritto";
        return out;
    }
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(totsk));
    // Stops at the first bad entry; entries from totsk on are never looked at.
    for (int i = 0; i < totsk; ++i) {
        int entry = 0;
        Column coupon{};
        // Guards every use of entries[i], both in the parse and in the choice of message below.
        const bool present = i < static_cast<int>(entries.size());
        if (present && parseListLine(entries[i], entry, coupon)) {
            // Exactly what the file has always received: the list line from
            // its 7th character, which for a checked line is its coupon line.
            lines.emplace_back(entries[i].substr(kCouponOffset, kCouponLineLength + 1));
            continue;
        }
        // Counted from 0, while the message shows i + 1. Lines gathered so far are discarded:
        // `text` stays empty and `ok` false.
        out.badEntry = i;
        std::string what;
        if (!present)
            what = " manca";
        else if (entryText(entries[i]).empty())
            what = " è vuota";
        else
            what = " («" + entryText(entries[i]) + "») non è una schedina dell'archivio";
        out.message = "***  ATTENZIONE  *** la riga " + std::to_string(i + 1) + " della LISTA" + what
                      + ": l'archivio non è stato scritto\r"
                        "esegui di nuovo LISTA  ARCHIVIO e rifai l'aggiornamento: le modifiche non salvate vanno perse";
        return out;
    }
    out.ok = true;
    out.text = archiveText(lines);
    return out;
}

} // namespace trelivo
