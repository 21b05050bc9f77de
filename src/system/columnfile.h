// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file of columns, both ways: ESPORTA COLONNE writes it and CONTROLLO
// VINCITE (and the batch tool's check) reads it. One column a line, either
// as text (the eight numbers separated by blanks) or as CSV (a header line
// n1;n2;…;n8, then the eight numbers separated by semicolons). Both forms
// are recognised by their lines, whatever the file's name. Nothing in the
// file is trusted: one bad line refuses the whole file with a message
// naming the line.

#include "common/numbers.h"

#include <string>
#include <string_view>
#include <vector>

namespace trelivo {

struct ColumnFileRead {
    bool ok = false;
    std::vector<Column> columns; // in file order, each ascending
    int line = 0;                // 1-based line at fault when !ok (0: the file as a whole)
    std::string message;         // Italian, ready to show, when !ok
};

// The file's contents. Lines end with LF, CR LF or a lone CR; a UTF-8 byte
// order mark, blank lines and blanks around fields are allowed. Fields are
// separated by semicolons, by commas (a line with semicolons is split at
// them alone) or by blanks, and may stand between double quotes. Each
// column line holds exactly eight distinct whole numbers 1..32 of one or two
// digits, in any order; they are sorted. A file with no column at all is
// refused.
ColumnFileRead parseColumnFile(std::string_view text);

enum class ColumnsFormat {
    Text, // one column a line, the eight numbers separated by blanks
    Csv,  // a header line "n1;…;n8", then one number a field, ";" between
};

// The file of `columns`, in their order (ASCII). Every line ends with CR LF,
// as the archive's do, so that the file opens alike on every system.
std::string columnsFile(const std::vector<Column>& columns, ColumnsFormat format);

// The clipboard's text: the Text form, lines ended by a line feed.
std::string columnsClipboardText(const std::vector<Column>& columns);

} // namespace trelivo
