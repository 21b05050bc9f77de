// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/plainfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace trelivo {

int readPlainFile(const std::string& path, std::size_t limit, std::string& bytes)
{
    bytes.clear();
    // O_NONBLOCK: a pipe opens at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : 0;
    if (err == 0 && S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (err == 0 && !S_ISREG(st.st_mode))
        err = EINVAL;
    // A regular file reads alike either way; blocking reads keep EAGAIN out.
    const int flags = err == 0 ? ::fcntl(fd, F_GETFL) : 0;
    if (err == 0 && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        err = errno;
    char chunk[1 << 16];
    while (err == 0 && bytes.size() <= limit) {
        const std::size_t want = std::min(sizeof chunk, limit + 1 - bytes.size());
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            err = errno;
        if (got <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (err == 0 && bytes.size() > limit)
        err = EFBIG;
    return err;
}

} // namespace trelivo
