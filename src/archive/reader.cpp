#include "archive/reader.h"

#include "archive/lines.h"
#include "archive/systemerror.h"
#include "archive/writer.h"

#include <cerrno>

namespace trelivo {

namespace {

using Kind = ArchiveError::Kind;

constexpr const char* kAdvice = "\run nuovo archivio si crea con CREAZIONE ARCHIVIO";

bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

ArchiveReadResult failure(Kind kind, int line, const std::string& what)
{
    ArchiveReadResult r;
    r.error.kind = kind;
    r.error.line = line;
    r.error.message = "***  ATTENZIONE  *** ";
    if (line > 0)
        r.error.message += "archivio danneggiato alla riga " + std::to_string(line) + ": ";
    r.error.message += what;
    r.error.message += kAdvice;
    return r;
}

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

// A piece of the file as the message shows it; a long damaged line is cut.
std::string quoted(std::string_view s)
{
    constexpr std::size_t kShown = 40;
    std::string shown(s.substr(0, kShown));
    if (s.size() > kShown)
        shown += "...";
    return "«" + shown + "»";
}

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

} // namespace

ArchiveReadResult parseArchive(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);   // the mark some editors put before the text

    std::string_view line;
    if (!nextLine(text, line))
        return failure(Kind::BadCount, 1, "il file è vuoto, manca il numero delle schedine");
    long long count = 0;
    if (!parseCount(line, count))
        return failure(Kind::BadCount, 1, "il numero delle schedine " + quoted(line) + " non è un numero");
    if (count < 0 || count > kMaxCoupons)
        return failure(Kind::CountOutOfRange, 1,
                       "il numero delle schedine (" + std::to_string(count) + ") non è tra 0 e "
                           + std::to_string(kMaxCoupons));

    ArchiveReadResult r;
    r.coupons.reserve(static_cast<std::size_t>(count));
    for (int j = 1; j <= count; ++j) {
        const int fileLine = j + 1;
        if (!nextLine(text, line))
            return failure(Kind::ShortFile, fileLine,
                           "l'archivio dichiara " + std::to_string(count) + " schedine ma ne contiene "
                               + std::to_string(j - 1));
        if (line.size() < kCouponLineLength)
            return failure(Kind::BadField, fileLine,
                           "la schedina " + quoted(line) + " è più corta di 24 caratteri");
        Column c{};
        for (int k = 0; k < kColumnSize; ++k) {
            const std::string_view field = line.substr(k * kFieldWidth, kFieldWidth);
            c[k] = strictFieldValue(field);
            if (c[k] < 1 || c[k] > kNumbers)
                return failure(Kind::BadField, fileLine,
                               "il campo " + std::to_string(k + 1) + " " + quoted(field)
                                   + " non è un numero da 1 a 32");
            if (k > 0 && c[k] == c[k - 1])
                return failure(Kind::NotAscending, fileLine,
                               "il numero " + std::to_string(c[k]) + " è ripetuto");
            if (k > 0 && c[k] < c[k - 1])
                return failure(Kind::NotAscending, fileLine,
                               "i numeri non sono in ordine crescente (" + std::to_string(c[k])
                                   + " dopo " + std::to_string(c[k - 1]) + ")");
        }
        r.coupons.push_back(c);
    }
    r.ok = true;
    return r;
}

ArchiveReadResult readArchiveFile(const std::string& path)
{
    const std::string shown = shownArchivePath(path);
    ArchiveSnapshot file;
    const int err = takeArchiveSnapshot(path, file);
    if (err == 0 && !file.exists) {
        ArchiveReadResult r = failure(Kind::Missing, 0, "l'archivio " + shown + " non esiste");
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
    ArchiveReadResult r = parseArchive(file.bytes);
    r.file = std::move(file);
    return r;
}

} // namespace trelivo
