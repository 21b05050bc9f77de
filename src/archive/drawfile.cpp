// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/drawfile.h"

#include "archive/lines.h"
#include "archive/reader.h"
#include "archive/textencoding.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <unordered_map>

namespace trelivo {

namespace {

// The double quote too: spreadsheets write CSV fields between quotes.
// The colon too: results pages write "del 24/12/2026: 4 - 8 - …".
constexpr std::string_view kSeparators = " \t,;-_\":";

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
    long long value = 0;   // Number; capped, so a long run of digits stays large
    DrawDate date;         // Date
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

// "n.1200", "N°1200": the mark of a draw number written against it; the
// length of the mark, or 0.
std::size_t numberMarkAgainst(std::string_view word)
{
    static constexpr std::string_view kMarks[] = {"n.",        "N.",        "n\xC2\xB0", "N\xC2\xB0",
                                                  "n\xC2\xBA", "N\xC2\xBA", "nr.",       "Nr."};
    if (word.empty() || (word[0] != 'n' && word[0] != 'N'))
        return 0;
    for (std::string_view mark : kMarks) {
        if (word.size() > mark.size() && word.substr(0, mark.size()) == mark
            && std::all_of(word.begin() + std::ptrdiff_t(mark.size()), word.end(), isDigit))
            return mark.size();
    }
    return 0;
}

std::vector<Item> itemsOf(std::string_view line, bool& cut)
{
    std::vector<Item> items;
    items.reserve(12);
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
        std::size_t start = pos;
        while (pos < line.size() && separatorAt(line, pos) == 0)
            ++pos;
        if (const std::size_t mark = numberMarkAgainst(line.substr(start, pos - start))) {
            items.push_back({Item::Kind::Word, line.substr(start, mark), 0, {}, false});
            start += mark;
        }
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

// The words results pages write around a draw.
enum class Role { Other, Intro, NumberMark, Del, Weekday, Extra, Numero };

// ASCII letters in lower case, "Ì" as "ì"; a final "." left out.
std::string folded(std::string_view word)
{
    std::string w;
    for (std::size_t k = 0; k < word.size(); ++k) {
        const char ch = word[k];
        if (ch == '\xC3' && k + 1 < word.size() && word[k + 1] == '\x8C') {
            w += "\xC3\xAC";
            ++k;
            continue;
        }
        w += ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
    }
    if (w.size() > 1 && w.back() == '.')
        w.pop_back();
    return w;
}

bool among(const std::string& w, std::initializer_list<std::string_view> words)
{
    return std::find(words.begin(), words.end(), w) != words.end();
}

Role roleOf(std::string_view word)
{
    const std::string w = folded(word);
    if (among(w, {"estrazione", "estr", "concorso", "conc"}))
        return Role::Intro;
    // "n." has lost its dot: "n" alone is a mark too.
    if (among(w, {"n", "nr", "num", "n\xC2\xB0", "n\xC2\xBA"}))
        return Role::NumberMark;
    if (w == "del")
        return Role::Del;
    if (among(w, {"luned\xC3\xAC", "lunedi", "lun", "marted\xC3\xAC", "martedi", "mar", "mercoled\xC3\xAC", "mercoledi",
                  "mer", "gioved\xC3\xAC", "giovedi", "gio", "venerd\xC3\xAC", "venerdi", "ven", "sabato", "sab",
                  "domenica", "dom"}))
        return Role::Weekday;
    if (among(w, {"jolly", "superstar", "aggiuntivo", "extra", "bonus"}))
        return Role::Extra;
    if (w == "numero")
        return Role::Numero;
    return Role::Other;
}

// 1..12 for a month's name or its usual abbreviation, 0 otherwise.
int monthOf(std::string_view word)
{
    static constexpr std::string_view kNames[] = {"gennaio",   "febbraio", "marzo",    "aprile",
                                                  "maggio",    "giugno",   "luglio",   "agosto",
                                                  "settembre", "ottobre",  "novembre", "dicembre"};
    static constexpr std::string_view kShort[] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                                  "lug", "ago", "set", "ott", "nov", "dic"};
    const std::string w = folded(word);
    for (int m = 0; m < 12; ++m)
        if (w == kNames[m] || w == kShort[m] || (m == 8 && w == "sett"))
            return m + 1;
    return 0;
}

bool isWord(const Item& it, Role role) { return it.kind == Item::Kind::Word && roleOf(it.text) == role; }

std::string quoted(std::string_view s);

// The words of a results page taken off the items: "19 dic 2026" becomes a
// date; "Estrazione", "Concorso", "n.", "N°" before the draw number give the
// draw number (put first, as a line that starts with it has it); "del" and
// a weekday stand before a date and go; a trailing extra number introduced
// by a word (Jolly 5, Superstar 12, numero aggiuntivo 7) is no part of the
// eight and goes with its word. Each word must stand where it means one
// thing: false and the reason otherwise. `numbered`: the words gave the
// draw number, the first item.
bool takeWordings(std::vector<Item>& items, std::string& reason, bool& numbered)
{
    numbered = false;
    if (std::none_of(items.begin(), items.end(), [](const Item& it) { return it.kind == Item::Kind::Word; }))
        return true;
    // Dates with the month in words.
    for (std::size_t k = 0; k + 2 < items.size(); ++k) {
        const Item& d = items[k];
        const Item& m = items[k + 1];
        const Item& y = items[k + 2];
        if (d.kind != Item::Kind::Number || d.text.size() > 2 || m.kind != Item::Kind::Word || monthOf(m.text) == 0
            || y.kind != Item::Kind::Number || y.text.size() != 4)
            continue;
        Item date{Item::Kind::Date,
                  std::string_view(d.text.data(), std::size_t(y.text.data() + y.text.size() - d.text.data())),
                  0,
                  {int(y.value), monthOf(m.text), int(d.value)},
                  false};
        if (!realDay(date.date))
            date.kind = Item::Kind::BadDate;
        items.erase(items.begin() + std::ptrdiff_t(k), items.begin() + std::ptrdiff_t(k) + 3);
        items.insert(items.begin() + std::ptrdiff_t(k), date);
    }

    // A word no results page writes around a draw: the line is refused for
    // it, and the words it does write are no excuse to be named instead.
    for (const Item& it : items)
        if (it.kind == Item::Kind::Word && roleOf(it.text) == Role::Other)
            return true;

    // A trailing extra number: from its word to the end, words and one
    // number after each.
    for (std::size_t k = 0; k < items.size(); ++k) {
        const bool numero = isWord(items[k], Role::Numero) && k + 1 < items.size() && isWord(items[k + 1], Role::Extra);
        if (!isWord(items[k], Role::Extra) && !numero)
            continue;
        const std::string_view word = items[k].text;
        std::size_t j = k;
        while (j < items.size()) {
            while (j < items.size() && (isWord(items[j], Role::Extra) || isWord(items[j], Role::Numero)))
                ++j;
            if (j == items.size() || items[j].kind != Item::Kind::Number) {
                reason = j == items.size()
                             ? "dopo " + quoted(word) + " manca il suo numero"
                             : "dopo " + quoted(word) + " c'è " + quoted(items[j].text) + " invece del suo numero";
                return false;
            }
            ++j;
            if (j < items.size() && !isWord(items[j], Role::Extra) && !isWord(items[j], Role::Numero)) {
                reason = "dopo il numero di " + quoted(word) + " c'è ancora " + quoted(items[j].text);
                return false;
            }
        }
        items.resize(k);
        break;
    }

    // The draw number after its words, at the start of the line.
    std::size_t first = 0;
    std::optional<Item> drawNumber;
    if (!items.empty() && isWord(items[0], Role::Intro))
        first = 1;
    if (first < items.size() && isWord(items[first], Role::NumberMark)) {
        if (first + 1 == items.size() || items[first + 1].kind != Item::Kind::Number) {
            reason = "dopo " + quoted(items[first].text) + " manca il numero dell'estrazione";
            return false;
        }
        drawNumber = items[first + 1];
        first += 2;
    } else if (first == 1 && first < items.size() && items[first].kind == Item::Kind::Number) {
        drawNumber = items[first];
        first += 1;
    }
    for (std::size_t k = first; k < items.size(); ++k)
        if (isWord(items[k], Role::Intro) || isWord(items[k], Role::NumberMark)) {
            reason = quoted(items[k].text) + " deve stare all'inizio della riga, prima del numero dell'estrazione";
            return false;
        }

    // "del" and weekdays, each before a date.
    std::vector<Item> rest;
    if (drawNumber)
        rest.push_back(*drawNumber);
    for (std::size_t k = first; k < items.size(); ++k) {
        const bool del = isWord(items[k], Role::Del);
        // "mar" before a number is a weekday only when a date follows.
        if (!del && !isWord(items[k], Role::Weekday)) {
            rest.push_back(items[k]);
            continue;
        }
        std::size_t j = k + 1;
        while (j < items.size() && (isWord(items[j], Role::Del) || isWord(items[j], Role::Weekday)))
            ++j;
        if (j == items.size() || (items[j].kind != Item::Kind::Date && items[j].kind != Item::Kind::BadDate)) {
            reason = del ? quoted(items[k].text) + " deve precedere la data"
                         : "il giorno della settimana " + quoted(items[k].text) + " deve precedere la data";
            return false;
        }
    }
    items = std::move(rest);
    numbered = drawNumber.has_value();
    return true;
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
    // Kept draws are moved to the front, in place: a large file is not copied.
    std::vector<RecognisedDraw>& draws = file.draws;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < draws.size(); ++k) {
        const RecognisedDraw& d = draws[k];
        const RecognisedDraw* same = nullptr;
        if (d.hasDate) {
            const auto [at, fresh] = byDate.try_emplace(dateKey(d.date), kept);
            same = fresh ? nullptr : &draws[at->second];
        } else if (d.drawNumber >= 0) {
            const auto [at, fresh] = byNumber.try_emplace(d.drawNumber, kept);
            same = fresh ? nullptr : &draws[at->second];
        }
        if (same == nullptr) {
            if (kept != k)
                draws[kept] = d;
            ++kept;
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
    draws.resize(kept);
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
    std::vector<Item> items = itemsOf(line, cut);
    draw = RecognisedDraw{};
    draw.line = lineNumber;
    bool numbered = false;
    if (!takeWordings(items, reason, numbered))
        return false;
    int datePlace = -1;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        if (it.kind == Item::Kind::Word) {
            // The word no results page writes, rather than one out of place.
            const auto other = std::find_if(items.begin(), items.end(), [](const Item& w) {
                return w.kind == Item::Kind::Word && roleOf(w.text) == Role::Other;
            });
            reason = "contiene " + quoted(other != items.end() ? other->text : it.text)
                     + ", che non è né un numero né una data";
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
    const bool numberFirst = numbered || datePlace == 1 || (datePlace <= 0 && numbers.size() == kColumnSize + 1);
    if (numbers.size() != kColumnSize + (numberFirst ? 1u : 0u)) {
        const std::size_t found = numbers.size() - (datePlace == 1 || numbered ? 1 : 0);
        if (datePlace == 1)
            reason = "dopo la data contiene " + std::to_string(found) + " numeri invece di 8";
        else if (numbered)
            reason = "dopo il numero dell'estrazione contiene " + std::to_string(found) + " numeri invece di 8";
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
    bool labels = true;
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
        labels = labels && n == k + 1;
    }
    draw.numbers = columnFromMask(seen);
    draw.columnLabels = labels;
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
    std::string_view firstLine; // when it reads as a draw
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
            if (first)
                firstLine = line;
            file.recognised.push_back(draw);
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
    // A first line that reads as a draw but not as its followers do.
    const std::vector<RecognisedDraw>& r = file.recognised;
    if (!firstLine.empty() && r.size() > 1) {
        const auto followers = [&](auto has) { return std::all_of(r.begin() + 1, r.end(), has); };
        const char* why = nullptr;
        if (!r[0].hasDate && followers([](const RecognisedDraw& d) { return d.hasDate; }))
            why = "non ha la data che hanno le righe dopo";
        else if (r[0].drawNumber < 0 && followers([](const RecognisedDraw& d) { return d.drawNumber >= 0; }))
            why = "non ha il numero dell'estrazione che hanno le righe dopo";
        else if (r[0].columnLabels && !r[0].hasDate && r[0].drawNumber < 0)
            why = "porta i numeri da 1 a 8 in fila, come i titoli delle colonne";
        if (why != nullptr) {
            file.possibleHeading.line = r[0].line;
            file.possibleHeading.text = std::string(firstLine);
            file.possibleHeading.reason = why;
        }
    }
    takeFirstLine(file, false);
    return file;
}

void takeFirstLine(DrawFile& file, bool take)
{
    if (file.ownArchive)
        return;
    file.possibleHeading.taken = take && file.hasPossibleHeading();
    const bool skipFirst = file.hasPossibleHeading() && !file.possibleHeading.taken;
    // The lines as written are needed again only while the first line may
    // still be taken or skipped.
    if (file.hasPossibleHeading())
        file.draws.assign(file.recognised.begin() + (skipFirst ? 1 : 0), file.recognised.end());
    else
        file.draws = std::move(file.recognised);
    file.duplicates = 0;
    file.conflict = DrawConflict{};
    file.datedDraws = 0;
    file.dateReading = DateReading::InOrder;
    leaveOutRepeats(file);
    for (const RecognisedDraw& d : file.draws)
        file.datedDraws += d.hasDate ? 1 : 0;
    if (file.allDated())
        file.dateReading = readingOfDates(file.draws);
}

} // namespace trelivo
