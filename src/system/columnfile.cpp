// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/columnfile.h"

#include <algorithm>
#include <cctype>

namespace trelivo {

namespace {

// Writes columns out as text or CSV and reads such a file back, accepting it whole or refusing it
// whole. parseColumnFile cuts the text into lines, fieldsOf cuts a line into fields, and the
// fields are checked and gathered into a bit mask that becomes a column. Fields are views into the
// caller's text, so that text must stay alive while parsing runs. Both writers share numbersOf and
// differ only in header, separator and line ending.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A field between double quotes, as a spreadsheet may write every field
// of a CSV, stands for what is inside them.
std::string_view unquoted(std::string_view f)
{
    // The size test keeps a lone quote from counting as both its own opening and closing one.
    // Blanks inside the quotes go too: `" 7 "` gives `7`.
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"')
        f = trimmed(f.substr(1, f.size() - 2));
    return f;
}

// The fields of a line: split at semicolons when it has one, else at
// commas when it has one (never both: "1,5;…" is one field, refused), else
// at blanks.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    // The zero character stands for splitting at blanks.
    const char mark = line.find(';') != std::string_view::npos   ? ';'
                      : line.find(',') != std::string_view::npos ? ','
                                                                 : '\0';
    if (mark != '\0') {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = line.find(mark, start);
            // Empty fields are kept here, so a separator at the end of a line adds a ninth, empty
            // field and the line is refused for its count. Runs of blanks, split below, give no
            // empty fields.
            fields.push_back(unquoted(trimmed(line.substr(start, end == std::string_view::npos ? end : end - start))));
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        return fields;
    }
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            fields.push_back(unquoted(line.substr(start, i - start)));
    }
    return fields;
}

bool isHeader(const std::vector<std::string_view>& fields)
{
    if (fields.size() != static_cast<std::size_t>(kColumnSize))
        return false;
    for (int k = 0; k < kColumnSize; ++k) {
        const std::string_view f = fields[static_cast<std::size_t>(k)];
        // The names must stand in order: at k = 1 only `n2` or `N2` passes.
        if (f.size() != 2 || (f[0] != 'n' && f[0] != 'N') || f[1] != char('1' + k))
            return false;
    }
    return true;
}

// A short, printable quotation of a field for the message.
std::string quoted(std::string_view f)
{
    std::string q;
    // The cast matters because isprint is undefined for negative values, which a plain char above
    // 127 may have.
    for (char c : f.substr(0, 12))
        q += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    if (f.size() > 12)
        q += "…";
    return "«" + q + "»";
}

std::string numbersOf(const Column& c, char separator)
{
    std::string line;
    for (int k = 0; k < kColumnSize; ++k) {
        if (k > 0)
            line += separator;
        line += std::to_string(c[std::size_t(k)]);
    }
    return line;
}

} // namespace

std::string columnsFile(const std::vector<Column>& columns, ColumnsFormat format)
{
    const bool csv = format == ColumnsFormat::Csv;
    std::string text;
    // A line needs at most 25 characters: 16 digits, 7 separators and CR LF. The 32 leaves room
    // for the header.
    text.reserve(columns.size() * 26 + 32);
    if (csv)
        text += "n1;n2;n3;n4;n5;n6;n7;n8\r\n";
    for (const Column& c : columns)
        text += numbersOf(c, csv ? ';' : ' ') + "\r\n";
    return text;
}

std::string columnsClipboardText(const std::vector<Column>& columns)
{
    std::string text;
    for (const Column& c : columns)
        text += numbersOf(c, ' ') + '\n';
    return text;
}

ColumnFileRead parseColumnFile(std::string_view text)
{
    ColumnFileRead r;
    const std::string_view bom = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first field and spoil the header or first number.
    if (text.substr(0, bom.size()) == bom)
        text.remove_prefix(bom.size());

    // Columns already read are dropped, so a refused file never hands back a part of itself.
    const auto fault = [&r](int line, const std::string& why) {
        r.ok = false;
        r.columns.clear();
        r.line = line;
        r.message = "***  ATTENZIONE  *** il file di colonne non si può usare: alla riga " + std::to_string(line) + " "
                    + why;
        return r;
    };

    int lineNo = 0;
    bool seenContent = false;
    std::size_t start = 0;
    // At the end of the text, start becomes size + 1 and ends the loop; start equal to size is
    // still a valid, empty last line.
    while (start <= text.size()) {
        // Lines end with LF, CR LF or a lone CR.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        // Blank lines are counted before they are skipped, so the number in a message matches the
        // file.
        ++lineNo;
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        if (line.empty())
            continue;
        const std::vector<std::string_view> fields = fieldsOf(line);
        const bool first = !seenContent;
        seenContent = true;
        // Only the first line with content may be a header; a later one fails the digit test.
        if (first && isHeader(fields))
            continue;
        if (fields.size() == 1)
            return fault(lineNo, quoted(fields[0])
                                     + " non è una colonna: ci vogliono 8 numeri separati da spazi, "
                                       "da virgole o da punti e virgola (una colonna per riga)");
        if (fields.size() != static_cast<std::size_t>(kColumnSize))
            return fault(lineNo,
                         "ci sono " + std::to_string(fields.size()) + " numeri invece di 8 (una colonna per riga)");
        std::uint32_t mask = 0;
        for (std::string_view f : fields) {
            if (f.empty() || f.size() > 2
                || !std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return fault(lineNo, quoted(f) + " non è un numero da 1 a 32");
            // At most two digits get here, so nothing can overflow, and a leading zero is
            // accepted: `07` gives 0 * 10 + 7 = 7.
            const int n = f.size() == 1 ? f[0] - '0' : (f[0] - '0') * 10 + (f[1] - '0');
            if (n < 1 || n > kNumbers)
                return fault(lineNo, quoted(f) + " non è un numero da 1 a 32");
            if (mask & numberBit(n))
                return fault(lineNo, "il numero " + std::to_string(n) + " compare due volte");
            mask |= numberBit(n);
        }
        // Eight fields without a repeat have set exactly eight bits; the mask does not keep the
        // order they were written in.
        r.columns.push_back(columnFromMask(mask));
    }
    if (r.columns.empty()) {
        r.line = 0;
        r.message = "***  ATTENZIONE  *** il file non contiene nessuna colonna";
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace trelivo
