// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/drawfile.h"

#include "archive/lines.h"
#include "archive/reader.h"
#include "archive/textencoding.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace trelivo {

namespace {

// The double quote too: spreadsheets write CSV fields between quotes.
constexpr std::string_view kSeparators = " \t,;-_\"";

// Blanks of the text as UTF-8 (a Latin-1 text has been turned into it):
// the no-break spaces that draws copied from a web page carry, and the
// mark a second file's text brings along when files are joined.
constexpr std::string_view kWideBlanks[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xEF\xBB\xBF"};

// The length of the separator at `pos`, 0 when there is none.
std::size_t separatorAt(std::string_view s, std::size_t pos)
{
    if (kSeparators.find(s[pos]) != std::string_view::npos)
        return 1;
    for (std::string_view blank : kWideBlanks)
        if (s.substr(pos, blank.size()) == blank)
            return blank.size();
    return 0;
}

bool isLetter(unsigned char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch >= 0x80; }

// A letter, or any character beyond ASCII but the wide blanks.
bool hasLetter(std::string_view s)
{
    for (std::size_t pos = 0; pos < s.size();) {
        if (const std::size_t len = separatorAt(s, pos)) {
            pos += len;
            continue;
        }
        if (isLetter(static_cast<unsigned char>(s[pos])))
            return true;
        ++pos;
    }
    return false;
}

bool onlySeparators(std::string_view s)
{
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t len = separatorAt(s, pos);
        if (len == 0)
            return false;
        pos += len;
    }
    return true;
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

struct Item {
    enum class Kind { Number, Date, BadDate, Word } kind;
    std::string_view text;
    long long value = 0; // Number; capped, so a long run of digits stays large
    DrawDate date;       // Date
    bool dayFirst = false; // Date: written dd/mm/yyyy, dd-mm-yyyy or dd.mm.yyyy
};

// Digits at `pos`, between `least` and `most` of them; the value, or -1.
int digitsAt(std::string_view s, std::size_t& pos, int least, int most)
{
    int n = 0, value = 0;
    while (pos < s.size() && isDigit(s[pos]) && n < most) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (n < least || (pos < s.size() && isDigit(s[pos])))
        return -1;
    return value;
}

bool realDay(const DrawDate& d)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1900 || d.year > 2100 || d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

// A date written at `start`, up to the end or a separator; its length, or 0.
std::size_t dateAt(std::string_view s, std::size_t start, DrawDate& date, bool& dayFirst)
{
    dayFirst = false;
    auto ends = [&](std::size_t pos) { return pos == s.size() || separatorAt(s, pos) > 0; };
    // yyyy-mm-dd
    {
        std::size_t pos = start;
        const int y = digitsAt(s, pos, 4, 4);
        if (y >= 0 && pos < s.size() && s[pos] == '-') {
            ++pos;
            const int m = digitsAt(s, pos, 1, 2);
            if (m >= 0 && pos < s.size() && s[pos] == '-') {
                ++pos;
                const int d = digitsAt(s, pos, 1, 2);
                if (d >= 0 && ends(pos)) {
                    date = {y, m, d};
                    return pos - start;
                }
            }
        }
    }
    // dd/mm/yyyy, dd-mm-yyyy, dd.mm.yyyy
    std::size_t pos = start;
    const int d = digitsAt(s, pos, 1, 2);
    if (d < 0 || pos >= s.size() || (s[pos] != '/' && s[pos] != '-' && s[pos] != '.'))
        return 0;
    const char mark = s[pos++];
    const int m = digitsAt(s, pos, 1, 2);
    if (m < 0 || pos >= s.size() || s[pos] != mark)
        return 0;
    ++pos;
    const int y = digitsAt(s, pos, 4, 4);
    if (y < 0 || !ends(pos))
        return 0;
    date = {y, m, d};
    dayFirst = true;
    return pos - start;
}

// A draw line has a dozen items; a line of junk could have millions. Items
// beyond these are not looked at: such a line is refused all the same.
constexpr std::size_t kItemsRead = 64;

std::vector<Item> itemsOf(std::string_view line, bool& cut)
{
    std::vector<Item> items;
    std::size_t pos = 0;
    cut = false;
    while (pos < line.size()) {
        if (items.size() == kItemsRead) {
            cut = !onlySeparators(line.substr(pos));
            break;
        }
        if (const std::size_t len = separatorAt(line, pos)) {
            pos += len;
            continue;
        }
        DrawDate date;
        bool dayFirst = false;
        if (const std::size_t len = dateAt(line, pos, date, dayFirst)) {
            items.push_back(
                {realDay(date) ? Item::Kind::Date : Item::Kind::BadDate, line.substr(pos, len), 0, date, dayFirst});
            pos += len;
            continue;
        }
        const std::size_t start = pos;
        while (pos < line.size() && separatorAt(line, pos) == 0)
            ++pos;
        Item item{Item::Kind::Number, line.substr(start, pos - start), 0, {}, false};
        for (char ch : item.text) {
            if (!isDigit(ch)) {
                item.kind = Item::Kind::Word;
                break;
            }
            if (item.value < 1'000'000'000'000LL)
                item.value = item.value * 10 + (ch - '0');
        }
        items.push_back(item);
    }
    return items;
}

std::string quoted(std::string_view s)
{
    constexpr std::size_t kShown = 20;
    std::size_t cut = std::min(kShown, s.size());
    // Not inside a character of several bytes.
    while (cut < s.size() && cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut;
    std::string shown(s.substr(0, cut));
    if (cut < s.size())
        shown += "...";
    return "«" + shown + "»";
}

// Lines ended by LF, CR LF or a lone CR.
template <class F>
void forEachLine(std::string_view text, F&& f)
{
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        f(++number, text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// The own archive: a count line and exactly that many coupon lines, then at
// most empty lines.
bool readAsOwnArchive(std::string_view text, DrawFile& file)
{
    // The reader ends lines at LF; a file whose lines end in a lone CR (as
    // some editors save them) is handed to it with LFs in their place.
    std::string lfEnded;
    std::string_view forReader = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || (i + 1 < text.size() && text[i + 1] == '\n'))
            continue;
        if (lfEnded.empty())
            lfEnded.assign(text);
        lfEnded[i] = '\n';
        forReader = lfEnded;
    }
    const ArchiveReadResult archive = parseArchive(forReader);
    if (!archive.ok)
        return false;
    bool onlyTheCoupons = true;
    const int lastCouponLine = int(archive.coupons.size()) + 1;
    forEachLine(text, [&](int number, std::string_view line) {
        if (number > lastCouponLine && line.find_first_not_of(" \t") != std::string_view::npos)
            onlyTheCoupons = false;
    });
    if (!onlyTheCoupons)
        return false;
    file.ownArchive = true;
    for (std::size_t j = 0; j < archive.coupons.size(); ++j) {
        RecognisedDraw d;
        d.line = int(j) + 2;
        d.numbers = archive.coupons[j];
        file.draws.push_back(d);
    }
    return true;
}

int dateKey(const DrawDate& d) { return (d.year * 100 + d.month) * 100 + d.day; }

// Lines that give one draw: the later ones that repeat it are left out;
// one that gives it other numbers makes the file a contradiction.
void leaveOutRepeats(DrawFile& file)
{
    std::unordered_map<int, std::size_t> byDate;         // the kept draw of each date
    std::unordered_map<long long, std::size_t> byNumber; // of each draw number, draws without a date
    std::vector<RecognisedDraw> kept;
    kept.reserve(file.draws.size());
    for (const RecognisedDraw& d : file.draws) {
        const RecognisedDraw* same = nullptr;
        if (d.hasDate) {
            const auto [at, fresh] = byDate.try_emplace(dateKey(d.date), kept.size());
            same = fresh ? nullptr : &kept[at->second];
        } else if (d.drawNumber >= 0) {
            const auto [at, fresh] = byNumber.try_emplace(d.drawNumber, kept.size());
            same = fresh ? nullptr : &kept[at->second];
        }
        if (same == nullptr) {
            kept.push_back(d);
            continue;
        }
        if (same->numbers == d.numbers) {
            ++file.duplicates;
            continue;
        }
        file.conflict.firstLine = same->line;
        file.conflict.secondLine = d.line;
        file.conflict.reason = "le righe " + std::to_string(same->line) + " e " + std::to_string(d.line)
                               + (d.hasDate
                                      ? " hanno la stessa data (" + dateText(d.date) + ")"
                                      : " hanno lo stesso numero di estrazione (" + std::to_string(d.drawNumber) + ")")
                               + " ma numeri diversi";
        file.draws.clear();
        return;
    }
    file.draws = std::move(kept);
}

// The dates run one way: never falling, or never rising.
template <class Date>
bool runOneWay(const std::vector<RecognisedDraw>& draws, Date date)
{
    bool rises = false, falls = false;
    for (std::size_t k = 1; k < draws.size(); ++k) {
        rises = rises || date(draws[k - 1]) < date(draws[k]);
        falls = falls || date(draws[k]) < date(draws[k - 1]);
    }
    return !(rises && falls);
}

DrawDate swappedDate(const DrawDate& d) { return {d.year, d.day, d.month}; }

DateReading readingOfDates(std::vector<RecognisedDraw>& draws)
{
    if (runOneWay(draws, [](const RecognisedDraw& d) { return d.date; }))
        return DateReading::InOrder;
    for (const RecognisedDraw& d : draws)
        if (!d.dateSwappable)
            return DateReading::Disagree;
    if (!runOneWay(draws, [](const RecognisedDraw& d) { return swappedDate(d.date); }))
        return DateReading::Disagree;
    for (RecognisedDraw& d : draws)
        d.date = swappedDate(d.date);
    return DateReading::Swapped;
}

} // namespace

std::string dateText(const DrawDate& d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year);
    return text;
}

bool parseDrawLine(std::string_view line, int lineNumber, RecognisedDraw& draw, std::string& reason)
{
    bool cut = false;
    const std::vector<Item> items = itemsOf(line, cut);
    draw = RecognisedDraw{};
    draw.line = lineNumber;
    int datePlace = -1;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        if (it.kind == Item::Kind::Word) {
            reason = "contiene " + quoted(it.text) + ", che non è né un numero né una data";
            return false;
        }
        if (it.kind == Item::Kind::BadDate) {
            reason = "la data " + quoted(it.text) + " non esiste";
            return false;
        }
        if (it.kind == Item::Kind::Date) {
            if (datePlace >= 0) {
                reason = "contiene due date";
                return false;
            }
            datePlace = int(k);
        }
    }
    if (datePlace > 1) {
        reason = "la data deve stare prima dei numeri";
        return false;
    }
    if (cut) {
        reason = "contiene più di " + std::to_string(kItemsRead)
                 + " numeri: servono gli 8 dell'estrazione, al più preceduti dal suo numero";
        return false;
    }
    std::vector<const Item*> numbers;
    for (std::size_t k = 0; k < items.size(); ++k)
        if (int(k) != datePlace)
            numbers.push_back(&items[k]);
    // A date in second place follows the draw number.
    const bool numberFirst = datePlace == 1 || (datePlace <= 0 && numbers.size() == kColumnSize + 1);
    if (numbers.size() != kColumnSize + (numberFirst ? 1u : 0u)) {
        const std::size_t found = numbers.size() - (datePlace == 1 ? 1 : 0);
        if (datePlace == 1)
            reason = "dopo la data contiene " + std::to_string(found) + " numeri invece di 8";
        else if (found < kColumnSize)
            reason = "contiene " + std::to_string(found) + (found == 1 ? " numero" : " numeri") + " invece di 8";
        else
            reason = "contiene " + std::to_string(found)
                     + " numeri: servono gli 8 dell'estrazione, al più preceduti dal suo numero";
        return false;
    }
    if (numberFirst)
        draw.drawNumber = numbers.front()->value;
    if (datePlace >= 0) {
        const Item& date = items[std::size_t(datePlace)];
        draw.hasDate = true;
        draw.date = date.date;
        const DrawDate swapped{date.date.year, date.date.day, date.date.month};
        draw.dateSwappable = date.dayFirst && realDay(swapped);
    }
    std::uint32_t seen = 0;
    for (int k = 0; k < kColumnSize; ++k) {
        const Item& it = *numbers[std::size_t(k) + (numberFirst ? 1 : 0)];
        const long long n = it.value;
        if (n < 1 || n > kNumbers) {
            reason = "il numero " + std::string(it.text) + " non è tra 1 e 32";
            return false;
        }
        if (seen & numberBit(int(n))) {
            reason = "il numero " + std::to_string(n) + " è ripetuto";
            return false;
        }
        seen |= numberBit(int(n));
    }
    draw.numbers = columnFromMask(seen);
    return true;
}

DrawFile parseDrawFile(std::string_view bytes)
{
    DrawFile file;
    if (bytes.find('\0') != std::string_view::npos) {
        file.isText = false;
        file.utf16 = looksUtf16(bytes);
        return file;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (readAsOwnArchive(bytes, file))
        return file;

    // Only the texts of refused lines hold anything but ASCII; they are
    // shown as UTF-8 either way.
    std::string converted;
    if (!validUtf8(bytes)) {
        converted = latin1ToUtf8(bytes);
        bytes = converted;
    }
    bool seenNonEmpty = false;
    forEachLine(bytes, [&](int number, std::string_view line) {
        if (onlySeparators(line)) {
            ++file.emptyLines;
            return;
        }
        const bool first = !seenNonEmpty;
        seenNonEmpty = true;
        RecognisedDraw draw;
        std::string reason;
        if (parseDrawLine(line, number, draw, reason)) {
            file.draws.push_back(draw);
            return;
        }
        if (first && hasLetter(line)) {
            file.headingLine = number;
            return;
        }
        ++file.refusedCount;
        if (file.refused.size() < std::size_t(kRefusedKept))
            file.refused.push_back({number, std::string(line), reason});
    });
    leaveOutRepeats(file);
    for (const RecognisedDraw& d : file.draws)
        file.datedDraws += d.hasDate ? 1 : 0;
    if (file.allDated())
        file.dateReading = readingOfDates(file.draws);
    return file;
}

} // namespace trelivo
