// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/reader.h"

#include "archive/lines.h"
#include "archive/printable.h"
#include "archive/systemerror.h"
#include "archive/writer.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace trelivo {

namespace {

using Kind = ArchiveError::Kind;

// Where the messages of one reading come from: the file's shown path, when
// the text was read from a file, and its backup, when there is one.
struct Source {
    std::string shown;  // empty: a text with no file behind it
    std::string backup; // empty: no ARCHIVIO.bak
};

std::string archiveName(const Source& from)
{
    return from.shown.empty() ? std::string("l'archivio") : "l'archivio " + from.shown;
}

// Where a damaged file can be put right: the line, in a text editor; a new
// archive would throw away every good coupon with the bad one.
std::string repairAdvice(const Source& from, const char* what)
{
    std::string advice = "\r" + std::string(what) + " si può correggere con un editor di testo";
    if (!from.backup.empty())
        advice += "\rla versione precedente dell'archivio è in " + from.backup;
    return advice;
}

ArchiveReadResult failure(Kind kind, int line, const std::string& message)
{
    ArchiveReadResult r;
    r.error.kind = kind;
    r.error.line = line;
    r.error.message = "***  ATTENZIONE  *** " + message;
    return r;
}

// A fault on line `line` of the file.
ArchiveReadResult damaged(const Source& from, Kind kind, int line, const std::string& what)
{
    return failure(kind, line,
                   archiveName(from) + " è danneggiato alla riga " + std::to_string(line) + ": " + what
                       + repairAdvice(from, "la riga"));
}

bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Splits off the next line, without its LF and a CR before it.
bool nextLine(std::string_view& text, std::string_view& line)
{
    if (text.empty())
        return false;
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

// A piece of the file as the message shows it: bytes no box can show as
// \xHH, a long damaged line cut.
std::string quoted(std::string_view s) { return "«" + printableText(s, 40) + "»"; }

// The count as it is written, blanks around it left out: a count too large
// for any number is shown as the digits it has.
std::string countText(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    return printableText(line.substr(first, last - first + 1), 40);
}

// "il 1° numero della schedina" .. "l'8° numero della schedina" (ottavo)
std::string fieldName(int k) { return (k + 1 == 8 ? "l'" : "il ") + std::to_string(k + 1) + "° numero della schedina"; }

// The count line: one number, blanks before and after it allowed.
// Returns false for anything else; `count` may be far out of range.
bool parseCount(std::string_view line, long long& count)
{
    std::size_t pos = 0;
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    bool negative = false;
    if (pos < line.size() && (line[pos] == '-' || line[pos] == '+'))
        negative = line[pos++] == '-';
    if (pos >= line.size() || !isDigit(line[pos]))
        return false;
    long long value = 0;
    for (; pos < line.size() && isDigit(line[pos]); ++pos)
        if (value < 1'000'000'000)
            value = value * 10 + (line[pos] - '0');
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    if (pos != line.size())
        return false;
    count = negative ? -value : value;
    return true;
}

ArchiveReadResult parseArchiveText(std::string_view text, const Source& from)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3); // the mark some editors put before the text

    std::string_view line;
    if (!nextLine(text, line))
        return damaged(from, Kind::BadCount, 1, "il file è vuoto, manca il numero delle schedine");
    long long count = 0;
    if (!parseCount(line, count))
        return damaged(from, Kind::BadCount, 1, "al posto del numero delle schedine c'è " + quoted(line));
    if (count < 0 || count > kMaxCoupons)
        return damaged(from, Kind::CountOutOfRange, 1,
                       "il numero delle schedine (" + countText(line) + ") non è tra 0 e "
                           + std::to_string(kMaxCoupons));

    ArchiveReadResult r;
    r.coupons.reserve(static_cast<std::size_t>(count));
    for (int j = 1; j <= count; ++j) {
        const int fileLine = j + 1;
        if (!nextLine(text, line)) {
            const int found = j - 1;
            return failure(Kind::ShortFile, 1,
                           archiveName(from) + " è incompleto: la prima riga dichiara " + std::to_string(count)
                               + " schedine ma il file "
                               + (found == 0 ? std::string("non ne contiene nessuna")
                                             : "ne contiene solo " + std::to_string(found))
                               + repairAdvice(from, "il numero della prima riga"));
        }
        if (line.size() < kCouponLineLength)
            return damaged(from, Kind::BadField, fileLine,
                           "la schedina " + quoted(line) + " è più corta di 24 caratteri");
        Column c{};
        for (int k = 0; k < kColumnSize; ++k) {
            const std::string_view field = line.substr(k * kFieldWidth, kFieldWidth);
            c[k] = strictFieldValue(field);
            if (c[k] < 1 || c[k] > kNumbers)
                return damaged(from, Kind::BadField, fileLine,
                               fieldName(k) + " " + quoted(field) + " non è un numero da 1 a 32");
            if (k > 0 && c[k] == c[k - 1])
                return damaged(from, Kind::NotAscending, fileLine,
                               "il numero " + std::to_string(c[k]) + " è ripetuto (" + std::to_string(k) + "° e "
                                   + std::to_string(k + 1) + "° numero della schedina)");
            if (k > 0 && c[k] < c[k - 1])
                return damaged(from, Kind::NotAscending, fileLine,
                               "i numeri non sono in ordine crescente (" + std::to_string(c[k]) + " dopo "
                                   + std::to_string(c[k - 1]) + ", " + fieldName(k) + ")");
        }
        r.coupons.push_back(c);
    }
    r.ok = true;
    return r;
}

} // namespace

ArchiveReadResult parseArchive(std::string_view text) { return parseArchiveText(text, Source{}); }

ArchiveReadResult readArchiveFile(const std::string& path)
{
    const std::string shown = shownArchivePath(path);
    ArchiveSnapshot file;
    const int err = takeArchiveSnapshot(path, file);
    if (err == 0 && !file.exists) {
        ArchiveReadResult r = failure(Kind::Missing, 0,
                                      "l'archivio " + shown
                                          + " non esiste\run nuovo archivio si crea con "
                                            "CREAZIONE ARCHIVIO");
        r.file = file;
        return r;
    }
    if (err == EISDIR)
        return failure(Kind::Unreadable, 0, "al posto dell'archivio " + shown + " c'è una cartella");
    // A device or a pipe could block the read for ever: it is never opened.
    if (err == EINVAL)
        return failure(Kind::Unreadable, 0, "l'archivio " + shown + " non è un file normale");
    if (err != 0)
        return failure(Kind::Unreadable, 0,
                       "l'archivio " + shown + " non si può leggere (" + systemErrorText(err) + ")");
    Source from{shown, {}};
    std::error_code ec;
    const std::string backup = archiveBackupPath(path);
    if (std::filesystem::is_regular_file(backup, ec))
        from.backup = shownArchivePath(backup);
    ArchiveReadResult r = parseArchiveText(file.bytes, from);
    r.file = std::move(file);
    return r;
}

} // namespace trelivo
