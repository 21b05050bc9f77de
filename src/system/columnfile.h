// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a file of columns as ESPORTA COLONNE writes it: one column a
// line, either as text (the eight numbers separated by blanks) or as CSV
// (a header line n1;n2;…;n8, then the eight numbers separated by
// semicolons). Both forms are recognised by their lines, whatever the
// file's name. Nothing in the file is trusted: one bad line refuses the
// whole file with a message naming the line.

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

// The file's contents. Lines end with LF or CR LF; a UTF-8 byte order mark,
// blank lines and blanks around fields are allowed. Each column line holds
// exactly eight distinct whole numbers 1..32 in any order; they are sorted.
// A file with no column at all is refused.
ColumnFileRead parseColumnFile(std::string_view text);

} // namespace trelivo
