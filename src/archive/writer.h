// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replacing the archive file, for every command that rewrites it. The new
// contents go to a temporary file in the archive's own folder, are flushed
// to the disk, and only then take the old file's place in one rename: a
// failure at any point leaves the old file exactly as it was. Before that:
//  - the file must still be the one the edit started from (another window
//    or an editor may have changed it meanwhile): compared by content; a
//    file deleted meanwhile is written again, as there is nothing to lose;
//  - only a regular file is replaced (a link is followed to its file; a
//    link to nothing, a folder, a pipe or a device is refused);
//  - a file the player made read-only is refused, not replaced;
//  - the replaced file is kept as ARCHIVIO.bak beside it, itself replaced
//    in one rename, so there is always a whole backup;
//  - temporary files left by a write that was killed are removed.
// The new file keeps the old one's permissions, owner and group; a first
// archive gets what the user's umask allows.

#include "archive/snapshot.h"

#include <string>
#include <string_view>

namespace trelivo {

struct ArchiveWriteResult {
    enum class Failure {
        None,
        Folder,     // the archive's folder cannot be made or used
        NotAFile,   // a folder, a pipe, a device or a link to nothing at the path
        Protected,  // the archive is read-only
        Unreadable, // the file now at the path cannot be read to compare it
        Changed,    // the file is no longer the one the edit started from
        Backup,     // ARCHIVIO.bak could not be made
        Write,      // the new file could not be written, flushed or renamed
    };
    bool ok = false;
    Failure failure = Failure::None;
    std::string reason;     // Italian, why the write failed, when !ok
    std::string message;    // Italian, ready to show, when !ok; names the path
    std::string backupPath; // when ok and an old file was replaced: where it was kept
};

// Writes `text` as the whole archive at `path`, creating the file's folder
// (and the folders above it) when missing, provided the file at `path` is
// still `expected` (ArchiveSnapshot::noFile() when the edit started from no
// file).
ArchiveWriteResult replaceArchiveFile(const std::string& path, std::string_view text, const ArchiveSnapshot& expected);

// Where replaceArchiveFile keeps the file it replaces: ARCHIVIO.bak beside
// the real file (through a link, beside the link's target).
std::string archiveBackupPath(const std::string& path);

// The path as messages show it: absolute, so that the player can find it,
// with the bytes no box can show as \xHH (printableText).
std::string shownArchivePath(const std::string& path);

// The system calls through which the writer flushes and renames, so that a
// test can make them fail. Nothing else changes them.
struct ArchiveWriterCalls {
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};
ArchiveWriterCalls& archiveWriterCalls();

} // namespace trelivo
