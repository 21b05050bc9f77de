// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/exports.h"

#include "common/categories.h"
#include "stats/analysis.h"

#include <QStringList>

namespace trelivo {

namespace {

// Turns columns and the statistics into text for files and for the clipboard. The column texts
// share one row builder and differ in separator, heading and line ending; the analysis is gathered
// as a list of lines first and given its line endings in a single pass. Each function works on its
// arguments alone and returns the finished text, leaving the writing to its caller.
QString numbersOf(const Column& c, QLatin1Char separator)
{
    QString line;
    for (int k = 0; k < kColumnSize; ++k) {
        if (k > 0)
            line += separator;
        line += QString::number(c[std::size_t(k)]);
    }
    return line;
}

// The report's lines, broken at its carriage returns, blanks at their ends
// left as they are.
QStringList reportLines(const std::string& report) { return QString::fromStdString(report).split(QLatin1Char('\r')); }

} // namespace

QByteArray columnsFile(const std::vector<Column>& columns, ColumnsFormat format)
{
    const bool csv = format == ColumnsFormat::Csv;
    QString text;
    // A size hint, not a bound: eight two-digit numbers, seven separators and CR LF make 16 + 7 +
    // 2 = 25 characters a row, and the heading's 25 fit in the 32.
    text.reserve(int(columns.size()) * 26 + 32);
    if (csv)
        text += QStringLiteral("n1;n2;n3;n4;n5;n6;n7;n8\r\n");
    for (const Column& c : columns)
        text += numbersOf(c, QLatin1Char(csv ? ';' : ' ')) + QStringLiteral("\r\n");
    return text.toUtf8();
}

QString columnsClipboardText(const std::vector<Column>& columns)
{
    QString text;
    for (const Column& c : columns)
        text += numbersOf(c, QLatin1Char(' ')) + QLatin1Char('\n');
    return text;
}

QByteArray analysisFile(const AnalisiArchivio& analisi, const QString& archiveName)
{
    QStringList lines;
    lines << QStringLiteral("ANALISI STATISTICA  DEI  FILTRI") << QStringLiteral("archivio: %1").arg(archiveName)
          << QStringLiteral("schedine: %1").arg(analisi.totsk) << QString();
    // `c` counts from 0 while the printed number is c + 1.
    for (int c = Zona1; c < kCategories; ++c) {
        lines << QStringLiteral("%1. %2").arg(c + 1).arg(QString::fromLatin1(categoryName(c)))
              << QStringLiteral("riepilogo: %1").arg(QString::fromStdString(analisi.captions[std::size_t(c)]));
        // A report is broken only by carriage returns, so it is split here and each piece gets a
        // full CR LF below. Empty pieces are kept, hence blank lines inside a report survive; one
        // more blank line closes the category.
        lines << reportLines(analisi.report(c)) << QString();
    }
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text.toUtf8();
}

} // namespace trelivo
