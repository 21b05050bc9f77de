// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The archive writer's platform half (writer_posix.cpp, writer_windows.cpp):
// the file system calls behind the steps that writer.cpp puts in order.
// Every function returns 0 or an errno value; the Windows file maps its
// system's errors onto the nearest one, so that one text serves both.

#include "archive/writer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace trelivo::writer_detail {

namespace fs = std::filesystem;

// What is at the archive's path before the write.
struct OldFile {
    enum class Kind { Missing, Regular, Folder, Other };
    Kind kind = Kind::Missing;
    bool readOnly = false; // made read-only on purpose (no write permission for anyone)
    // POSIX: permissions, owner and group, which the new file keeps.
    std::uint32_t mode = 0;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    bool exists() const { return kind != Kind::Missing; }
};
int examine(const fs::path& target, OldFile& old);

// The writers' lock on one archive; released (and its file removed) when
// the object goes.
class WriterLock {
public:
    WriterLock() = default;
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // 0 once held; EBUSY when another writer held it for all of `wait`.
    int acquire(const fs::path& lockFile, std::chrono::milliseconds wait);

private:
    fs::path path_;
    std::intptr_t handle_ = -1;
};

// A new file in `dir` with a name temporaryName() gives, holding `text` (or
// a copy of the file `copyOf` when it is not empty), given the permissions,
// owner and group of `old` where it exists, flushed to the disk (`flush`
// names the step the seam may fail). On failure nothing of it is left.
int writeTemporary(const fs::path& dir, const std::string& base, std::string_view text, const fs::path& copyOf,
                   const OldFile& old, ArchiveWriteStep flush, fs::path& made);

// A second name in `dir` for the file `target`, a name temporaryName()
// gives; where the disk has no such names, a flushed copy.
int secondName(const fs::path& target, const fs::path& dir, const std::string& base, const OldFile& old,
               fs::path& made);

// `from` takes the name `to`, replacing what was there, in one step.
int renameOver(const fs::path& from, const fs::path& to);

// Removes a file; a file already gone is no error.
void removeFile(const fs::path& path);

// Makes the renames in `dir` last (best effort: they have happened).
void syncFolder(const fs::path& dir);

// From writer.cpp: a fresh temporary name for `base`, and the seam's answer
// for a step.
std::string temporaryName(const std::string& base);
int fault(ArchiveWriteStep step);

} // namespace trelivo::writer_detail
