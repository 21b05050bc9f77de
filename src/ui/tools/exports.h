// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts ESPORTA COLONNE…, COPIA COLONNE and ESPORTA ANALISI… write.
// Files end every line with CR LF, as the archive does, so that they open
// alike on every system; the clipboard gets plain line feeds.

#include "common/numbers.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace trelivo {

struct AnalisiArchivio;

enum class ColumnsFormat {
    Text, // one column a line, the eight numbers separated by blanks
    Csv,  // a header line "n1;…;n8", then one number a field, ";" between
};

// The file of `columns`, in their order, UTF-8 (ASCII in fact).
QByteArray columnsFile(const std::vector<Column>& columns, ColumnsFormat format);

// The clipboard's text: the Text form, lines ended by a line feed.
QString columnsClipboardText(const std::vector<Column>& columns);

// The whole analysis as a UTF-8 text: a heading naming the archive and the
// number of coupons, then for each of the 24 categories in order its
// number and name, its caption and its report.
QByteArray analysisFile(const AnalisiArchivio& analisi, const QString& archiveName);

} // namespace trelivo
