// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/writer.h"

#include "archive/printable.h"
#include "archive/systemerror.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace trelivo {

namespace {

namespace fs = std::filesystem;
using Failure = ArchiveWriteResult::Failure;

constexpr const char* kTempInfix = ".nuovo-";
constexpr std::size_t kTempSuffixLength = 6;

ArchiveWriteResult failed(Failure failure, const std::string& shown, const std::string& reason, bool oldFileKept)
{
    ArchiveWriteResult r;
    r.failure = failure;
    r.reason = reason;
    r.message = "***  ATTENZIONE  *** l'archivio " + shown + " non è stato scritto: " + reason;
    if (oldFileKept)
        r.message += "\rl'archivio sul disco è rimasto com'era";
    return r;
}

#ifndef _WIN32

int realFsync(int fd) { return ::fsync(fd); }
int realRename(const char* from, const char* to) { return ::rename(from, to); }

// A name no other file has, among the ones a killed write may leave.
bool isTempName(const std::string& name, const std::string& base)
{
    const std::string prefix = base + kTempInfix;
    if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char ch = name[i];
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')))
            return false;
    }
    return true;
}

// A write killed half-way leaves its temporary file; each write removes
// what earlier ones left, so at most one is ever there.
void removeLeftovers(const fs::path& dir, const std::string& base)
{
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (isTempName(it->path().filename().string(), base) && it->is_regular_file(ec))
            ::unlink(it->path().c_str());
}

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

// What goes into a temporary file: the new text, or a copy of a file.
struct Contents {
    std::string_view text;
    const char* copyOf = nullptr;
};

// A new temporary file in `dir`, filled, given the old file's permissions,
// owner and group (or, with no old file, what the umask leaves of 0666),
// and flushed to the disk. On failure nothing of it is left.
int writeTemporary(const fs::path& dir, const std::string& base, const Contents& contents, const struct stat* old,
                   std::string& tmpName)
{
    static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device seed;
    std::mt19937 rng(seed());
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        std::string name = base + kTempInfix;
        for (std::size_t i = 0; i < kTempSuffixLength; ++i)
            name += kChars[rng() % (sizeof kChars - 1)];
        tmpName = (dir / name).string();
        fd = ::open(tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;

    int err = 0;
    if (old != nullptr) {
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
            // Only root can give the file to another user; anyone else keeps
            // the group when a member of it, and is the owner anyway.
            if (::geteuid() == 0)
                err = errno;
            else
                (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
        }
        if (err == 0 && ::fchmod(fd, old->st_mode & 0777) != 0)
            err = errno;
    }
    if (err == 0) {
        if (contents.copyOf != nullptr) {
            const int from = ::open(contents.copyOf, O_RDONLY | O_CLOEXEC);
            if (from < 0) {
                err = errno;
            } else {
                err = copyAll(from, fd);
                ::close(from);
            }
        } else {
            err = writeAll(fd, contents.text.data(), contents.text.size());
        }
    }
    if (err == 0 && archiveWriterCalls().fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        ::unlink(tmpName.c_str());
    return err;
}

// Puts a flushed temporary file in place of `to` in one rename.
int renameOver(const std::string& tmpName, const fs::path& to)
{
    if (archiveWriterCalls().rename(tmpName.c_str(), to.c_str()) == 0)
        return 0;
    const int err = errno;
    ::unlink(tmpName.c_str());
    return err;
}

void syncFolder(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename has already happened
        ::close(fd);
    }
}

#endif

} // namespace

std::string shownArchivePath(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return printableText(ec ? path : absolute.lexically_normal().string());
}

#ifndef _WIN32

ArchiveWriterCalls& archiveWriterCalls()
{
    static ArchiveWriterCalls calls{realFsync, realRename};
    return calls;
}

#endif

namespace {

// The file the archive path stands for: a link is followed to its end.
// Returns false for a link that leads to no file.
bool realArchivePath(const std::string& path, fs::path& target)
{
    target = path;
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec)))
        return true;
    const fs::path real = fs::canonical(target, ec);
    if (ec)
        return false;
    target = real;
    return true;
}

} // namespace

std::string archiveBackupPath(const std::string& path)
{
    fs::path target;
    if (!realArchivePath(path, target))
        target = path;
    return target.string() + ".bak";
}

ArchiveWriteResult replaceArchiveFile(const std::string& path, std::string_view text, const ArchiveSnapshot& expected)
{
    const std::string shown = shownArchivePath(path);
    fs::path target;
    if (!realArchivePath(path, target)) {
        std::error_code ec;
        const fs::path to = fs::read_symlink(path, ec);
        return failed(Failure::NotAFile, shown,
                      "è un collegamento a " + (ec ? std::string("un file") : to.string()) + ", che non esiste", false);
    }
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    const std::string base = target.filename().string();

#ifdef _WIN32
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    const bool oldExists = fs::exists(status);
#else
    struct stat old {};
    bool oldExists = ::stat(target.c_str(), &old) == 0;
    if (!oldExists && errno != ENOENT && errno != ENOTDIR)
        return failed(Failure::Unreadable, shown, "non si può leggere (" + systemErrorText(errno) + ")", true);
    if (oldExists && S_ISDIR(old.st_mode))
        return failed(Failure::NotAFile, shown, "al posto dell'archivio c'è una cartella", true);
    if (oldExists && !S_ISREG(old.st_mode))
        return failed(Failure::NotAFile, shown, "al suo posto c'è qualcosa che non è un file normale", true);
    // access() lets root write anything: a file with no write permission
    // at all was made read-only on purpose, whoever runs the program.
    if (oldExists && ((old.st_mode & 0222) == 0 || (::access(target.c_str(), W_OK) != 0 && errno == EACCES))) {
        ArchiveWriteResult r;
        r.failure = Failure::Protected;
        r.reason = "l'archivio è protetto in scrittura";
        r.message = "***  ATTENZIONE  *** l'archivio è protetto in scrittura: " + shown
                    + "\rl'archivio non è stato scritto ed è rimasto com'era";
        return r;
    }
#endif

    ArchiveSnapshot now;
    if (const int err = takeArchiveSnapshot(target.string(), now))
        return failed(Failure::Unreadable, shown, "non si può leggere (" + systemErrorText(err) + ")", oldExists);
    // A file deleted (or its folder) since it was read is written again:
    // nothing of another program is overwritten, and the list the player
    // edits may be the only copy left of the archive.
    const bool deletedSince = expected.exists && !now.exists;
    if (now != expected && !deletedSince) {
        ArchiveWriteResult r;
        r.failure = Failure::Changed;
        r.reason = expected.exists ? "è stato cambiato da un altro programma dopo che è stato letto"
                                   : "è stato creato da un altro programma dopo CREAZIONE ARCHIVIO";
        r.message = "***  ATTENZIONE  *** l'archivio " + shown + " " + r.reason
                    + ": le modifiche non sono state scritte e l'archivio sul disco è rimasto com'era"
                      "\rLISTA  ARCHIVIO lo legge di nuovo";
        return r;
    }

    std::error_code ec2;
    fs::create_directories(dir, ec2);
    std::error_code isDirError;
    if (ec2 || !fs::is_directory(dir, isDirError))
        return failed(Failure::Folder, shown,
                      "la cartella " + dir.string() + " non si può creare ("
                          + systemErrorText(ec2 ? ec2.value() : ENOTDIR) + ")",
                      false);

    ArchiveWriteResult done;
#ifdef _WIN32
    if (oldExists) {
        fs::copy_file(target, target.string() + ".bak", fs::copy_options::overwrite_existing, ec2);
        if (ec2)
            return failed(Failure::Backup, shown, "la copia di sicurezza non si può fare", true);
        done.backupPath = target.string() + ".bak";
    }
    const fs::path tmp = dir / (base + ".nuovo");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            fs::remove(tmp, ec2);
            return failed(Failure::Write, shown, "errore nella scrittura di " + tmp.string(), oldExists);
        }
    }
    fs::rename(tmp, target, ec2);
    if (ec2) {
        const std::string why = ec2.message();
        fs::remove(tmp, ec2);
        return failed(Failure::Write, shown, why, oldExists);
    }
#else
    removeLeftovers(dir, base);

    std::string tmpName;
    if (oldExists) {
        const fs::path backup = target.string() + ".bak";
        int err = writeTemporary(dir, base, Contents{{}, target.c_str()}, &old, tmpName);
        if (err == 0)
            err = renameOver(tmpName, backup);
        if (err != 0)
            return failed(Failure::Backup, shown,
                          "la copia di sicurezza " + shownArchivePath(backup.string()) + " non si può fare ("
                              + systemErrorText(err) + ")",
                          true);
        done.backupPath = backup.string();
    }

    int err = writeTemporary(dir, base, Contents{text, nullptr}, oldExists ? &old : nullptr, tmpName);
    if (err == 0)
        err = renameOver(tmpName, target);
    if (err != 0)
        return failed(Failure::Write, shown, systemErrorText(err), oldExists);
    syncFolder(dir);
#endif

    done.ok = true;
    return done;
}

} // namespace trelivo
