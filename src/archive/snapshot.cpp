// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/snapshot.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace trelivo {

int takeArchiveSnapshot(const std::string& path, ArchiveSnapshot& out)
{
    namespace fs = std::filesystem;
    out = ArchiveSnapshot::noFile();
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found)
        return 0;
    if (ec)
        return ec.value();
    if (st.type() == fs::file_type::directory)
        return EISDIR;
    if (st.type() != fs::file_type::regular)
        return EINVAL;

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return errno != 0 ? errno : EACCES;
    std::string bytes;
    char chunk[1 << 16];
    while (bytes.size() <= kArchiveReadLimit) {
        const std::size_t want = std::min(sizeof chunk, kArchiveReadLimit + 1 - bytes.size());
        const std::streamsize got = in.read(chunk, static_cast<std::streamsize>(want)).gcount();
        if (got <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (in.bad())
        return EIO;
    out = ArchiveSnapshot::of(std::move(bytes));
    return 0;
}

} // namespace trelivo
