// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/plainfile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace trelivo {

// Pipes and devices are not in the file system's folders here: a check of
// the name's type before the opening is enough.
int readPlainFile(const std::string& path, std::size_t limit, std::string& bytes)
{
    namespace fs = std::filesystem;
    bytes.clear();
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found)
        return ENOENT;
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
    char chunk[1 << 16];
    while (bytes.size() <= limit) {
        const std::size_t want = std::min(sizeof chunk, limit + 1 - bytes.size());
        const std::streamsize got = in.read(chunk, static_cast<std::streamsize>(want)).gcount();
        if (got <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (in.bad())
        return EIO;
    return bytes.size() > limit ? EFBIG : 0;
}

} // namespace trelivo
