#pragma once

// Replacing the archive file. The new contents go to a temporary file in
// the archive's own folder, are flushed to the disk, and only then take the
// old file's place in one rename: a failure at any point leaves the old file
// exactly as it was.

#include <string>
#include <string_view>

namespace trelivo {

struct ArchiveWriteResult {
    bool ok = false;
    std::string reason;    // Italian, why the write failed, when !ok
    std::string message;   // Italian, ready to show, when !ok
};

// Writes `text` as the whole file at `path`, creating the file's folder
// (and the folders above it) when missing.
ArchiveWriteResult writeArchiveFile(const std::string& path, std::string_view text);

} // namespace trelivo
