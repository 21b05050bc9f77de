// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/snapshot.h"

#include "archive/plainfile.h"

#include <cerrno>

namespace trelivo {

int takeArchiveSnapshot(const std::string& path, ArchiveSnapshot& out)
{
    out = ArchiveSnapshot::noFile();
    std::string bytes;
    const int err = readPlainFile(path, kArchiveReadLimit, bytes);
    // No file there (ENOTDIR: some part of the path is no folder) is the
    // snapshot of no file, not a fault.
    if (err == ENOENT || err == ENOTDIR)
        return 0;
    // Too large: the first kArchiveReadLimit + 1 bytes, which the reader
    // refuses as too large.
    if (err != 0 && err != EFBIG)
        return err;
    out = ArchiveSnapshot::of(std::move(bytes));
    return 0;
}

} // namespace trelivo
