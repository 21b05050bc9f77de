// SPDX-License-Identifier: GPL-3.0-or-later
// The archive writer's file system calls on POSIX systems.
#include "archive/writer_platform.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trelivo::writer_detail {

namespace {

int writeAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int copyAll(int from, int to)
{
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(from, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (const int err = writeAll(to, chunk, static_cast<std::size_t>(n)))
            return err;
    }
}

// Creates a file of a fresh temporary name in `dir`, open for writing.
int createTemporary(const fs::path& dir, const std::string& base, fs::path& made, int& fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = dir / temporaryName(base);
        fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

} // namespace

int examine(const fs::path& target, OldFile& old)
{
    old = OldFile{};
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    old.kind = S_ISREG(st.st_mode) ? OldFile::Kind::Regular
               : S_ISDIR(st.st_mode) ? OldFile::Kind::Folder
                                     : OldFile::Kind::Other;
    old.mode = st.st_mode & 0777;
    old.uid = st.st_uid;
    old.gid = st.st_gid;
    // access() lets root write anything: a file with no write permission
    // at all was made read-only on purpose, whoever runs the program.
    old.readOnly = old.kind == OldFile::Kind::Regular
                   && ((st.st_mode & 0222) == 0 || (::access(target.c_str(), W_OK) != 0 && errno == EACCES));
    return 0;
}

// flock() on the lock file, which its holder removes before letting go. A
// waiter may then hold a file that no longer has the name: it checks, once
// it holds the lock, that the name still leads to its file, and otherwise
// starts again on the new one.
int WriterLock::acquire(const fs::path& lockFile, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Read-only is enough for flock(), and lets a player without write
        // permission on a lock file left by another user get the lock.
        const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        bool held = false;
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                held = true;
                break;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                const int err = errno;
                ::close(fd);
                return err;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ::close(fd);
                return EBUSY;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        struct stat mine {}, named {};
        if (held && ::fstat(fd, &mine) == 0 && ::stat(lockFile.c_str(), &named) == 0 && mine.st_dev == named.st_dev
            && mine.st_ino == named.st_ino) {
            path_ = lockFile;
            handle_ = fd;
            return 0;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline)
            return EBUSY;
    }
}

WriterLock::~WriterLock()
{
    if (handle_ < 0)
        return;
    ::unlink(path_.c_str());
    ::close(static_cast<int>(handle_));
}

int writeTemporary(const fs::path& dir, const std::string& base, std::string_view text, const fs::path& copyOf,
                   const OldFile& old, ArchiveWriteStep flush, fs::path& made)
{
    int fd = -1;
    if (const int err = createTemporary(dir, base, made, fd))
        return err;

    int err = 0;
    if (old.exists()) {
        if ((old.uid != ::geteuid() || old.gid != ::getegid()) && ::fchown(fd, old.uid, old.gid) != 0) {
            // Only root can give the file to another user; anyone else keeps
            // the group when a member of it, and is the owner anyway.
            if (::geteuid() == 0)
                err = errno;
            else
                (void)::fchown(fd, static_cast<uid_t>(-1), old.gid);
        }
        if (err == 0 && ::fchmod(fd, old.mode) != 0)
            err = errno;
    }
    if (err == 0) {
        if (!copyOf.empty()) {
            const int from = ::open(copyOf.c_str(), O_RDONLY | O_CLOEXEC);
            if (from < 0) {
                err = errno;
            } else {
                err = copyAll(from, fd);
                ::close(from);
            }
        } else {
            err = writeAll(fd, text.data(), text.size());
        }
    }
    if (err == 0)
        err = fault(flush);
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        ::unlink(made.c_str());
    return err;
}

int secondName(const fs::path& target, const fs::path& dir, const std::string& base, const OldFile& old,
               fs::path& made)
{
    // A second name costs no copy and no flush; some disks (FAT, some
    // network shares) have none, and get a copy.
    if (fault(ArchiveWriteStep::LinkBackup) == 0) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            made = dir / temporaryName(base);
            if (::link(target.c_str(), made.c_str()) == 0)
                return 0;
            if (errno != EEXIST)
                break;
        }
    }
    return writeTemporary(dir, base, {}, target, old, ArchiveWriteStep::FlushBackup, made);
}

int renameOver(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno; }

void removeFile(const fs::path& path) { ::unlink(path.c_str()); }

void syncFolder(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the renames have already happened
        ::close(fd);
    }
}

} // namespace trelivo::writer_detail
