// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replacing the archive file, for every command that rewrites it. Writers
// of one archive (two windows, a window and the batch tool) exclude each
// other through a lock on ARCHIVIO.lock beside the archive, held from the
// check below through the last rename and removed by its holder; a writer
// waits for it at most 5 seconds, then gives up and writes nothing. Under
// the lock, in this order:
//  - the file must still be the one the edit started from (another window
//    or an editor may have changed it meanwhile): compared by content; a
//    file deleted meanwhile is written again, as there is nothing to lose;
//  - temporary files left by a write that was killed are removed (every
//    live writer holds the lock, so what is found then is dead);
//  - the new contents go to a temporary file in the archive's own folder
//    and are flushed to the disk;
//  - the old file becomes the backup ARCHIVIO.bak without being moved: a
//    second name for it (a copy, flushed, where the disk has no such names)
//    takes the backup's name in one rename;
//  - the new file takes the archive's name in one rename.
// A failure before the backup's rename leaves the old archive and the old
// backup; after it, the old archive and a backup equal to it; the archive's
// path always holds a whole file. Before all that:
//  - only a regular file is replaced (a link is followed to its file; a
//    link to nothing, a folder, a pipe or a device is refused);
//  - a file the player made read-only is refused, not replaced.
// The new file keeps the old one's permissions, owner and group; a first
// archive gets what the user's umask allows. The platform's half of this is
// in writer_posix.cpp and writer_windows.cpp.

#include "archive/snapshot.h"

#include <chrono>
#include <functional>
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
        Busy,       // another program kept the archive locked for too long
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

// The reason of a write refused because another writer held the archive.
inline constexpr const char* kArchiveBusy = "l'archivio è in uso da un altro programma";

// The steps of a write that a test can make fail, in the order they run.
enum class ArchiveWriteStep {
    FlushNew,      // the new archive, written to its temporary file, is flushed to the disk
    LinkBackup,    // the old archive gets a second name (a failure falls back to a copy)
    FlushBackup,   // the copy of the old archive is flushed to the disk
    RenameBackup,  // the second name or the copy takes the name ARCHIVIO.bak
    RenameArchive, // the new file takes the archive's name
};

// The writer's seam, so that a test can make a step fail or wait less for
// the lock. Nothing else changes it.
struct ArchiveWriterCalls {
    // Asked before each step: 0 lets it run, an errno value makes it fail
    // as the system would with that error. Empty: every step runs.
    std::function<int(ArchiveWriteStep)> fault;
    // How long a writer waits for another one that holds the archive.
    std::chrono::milliseconds lockWait{5000};
};
ArchiveWriterCalls& archiveWriterCalls();

// The lock file beside the archive at `path` (through a link, beside the
// link's target).
std::string archiveLockPath(const std::string& path);

} // namespace trelivo
