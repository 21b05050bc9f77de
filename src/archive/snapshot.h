// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the archive file held at one moment: no file at all, or its bytes.
// An edit keeps the snapshot of the file it started from, and the writer
// replaces the file only while it still holds exactly that.

#include <cstddef>
#include <string>

namespace trelivo {

// A valid archive is below 30 KB; what lies beyond this is never needed, and
// a huge stray file must not exhaust the memory. Two files that agree up to
// here count as the same file.
constexpr std::size_t kArchiveReadLimit = std::size_t{8} << 20;

struct ArchiveSnapshot {
    bool exists = false; // false: nothing was at the path
    std::string bytes;   // the file's first kArchiveReadLimit + 1 bytes

    bool operator==(const ArchiveSnapshot&) const = default;

    static ArchiveSnapshot noFile() { return {}; }
    static ArchiveSnapshot of(std::string bytes) { return {true, std::move(bytes)}; }
};

// Reads the file at `path` (followed through links) as it is now: 0 and the
// snapshot, also when there is no file; otherwise the errno of the failure.
// Only a regular file is opened: a pipe or a device answers EINVAL, a
// folder EISDIR.
int takeArchiveSnapshot(const std::string& path, ArchiveSnapshot& out);

} // namespace trelivo
