// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Loading the archive file. Nothing in the file is trusted: the count, the
// number of lines and every field are checked, and a file that fails gives
// an error saying what is wrong and on which line, and no coupon at all.

#include "archive/snapshot.h"
#include "common/numbers.h"

#include <string>
#include <string_view>
#include <vector>

namespace trelivo {

struct ArchiveError {
    enum class Kind { Missing, Unreadable, BadCount, CountOutOfRange, ShortFile, BadField, NotAscending };
    Kind kind = Kind::Missing;
    int line = 0;        // 1-based line of the file where the fault is (0 for Missing/Unreadable)
    std::string message; // Italian, ready to show, names what is wrong and the line
};

struct ArchiveReadResult {
    bool ok = false;
    std::vector<Column> coupons; // oldest first; TOTSK = coupons.size()
    ArchiveError error;          // meaningful when !ok
    // What readArchiveFile found at the path, whether it parses or not; the
    // edit that starts from this reading may replace only this file.
    ArchiveSnapshot file;
};

// The file's contents, lines ended by CR LF or by LF. What follows the last
// coupon line the count promises is not read.
ArchiveReadResult parseArchive(std::string_view text);

// Opens, reads whole and closes the file at `path`.
ArchiveReadResult readArchiveFile(const std::string& path);

} // namespace trelivo
