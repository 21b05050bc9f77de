// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/analysisfile.h"

#include "common/categories.h"
#include "stats/analysis.h"

namespace trelivo {

// Composes the export in one string, top to bottom. Every piece goes through the local helper that
// appends CR LF, so a report's own '\r' breaks have to be cut out first, or they would stand in
// the text as bare carriage returns.
std::string analysisFile(const AnalisiArchivio& analisi, const std::string& archiveName)
{
    std::string text;
    const auto line = [&text](const std::string& s) { text += s + "\r\n"; };
    line("ANALISI STATISTICA  DEI  FILTRI");
    line("archivio: " + archiveName);
    line("schedine: " + std::to_string(analisi.totsk));
    line("");
    for (int c = Zona1; c < kCategories; ++c) {
        line(std::to_string(c + 1) + ". " + categoryName(c));
        line("riepilogo: " + analisi.captions[std::size_t(c)]);
        // The report's lines, broken at its carriage returns, blanks at
        // their ends left as they are.
        const std::string report = analisi.report(c);
        std::size_t start = 0;
        // A report "a\rb\r" gives the lines "a", "b" and an empty one, as the piece after the last
        // '\r' is written too.
        for (;;) {
            const std::size_t end = report.find('\r', start);
            line(report.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        line("");
    }
    return text;
}

} // namespace trelivo
