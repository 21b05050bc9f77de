#include "archive/writer.h"

#include "archive/systemerror.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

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

ArchiveWriteResult failed(const std::string& reason, bool oldFileKept)
{
    ArchiveWriteResult r;
    r.reason = reason;
    r.message = "***  ATTENZIONE  *** l'archivio non è stato scritto: " + reason;
    if (oldFileKept)
        r.message += "\rl'archivio sul disco è rimasto com'era";
    return r;
}

#ifndef _WIN32

// 0666 less the process's umask. umask can only be read by setting it, so
// it is set back at once.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Everything but the final rename; the temporary file is gone again when
// this fails.
int writeTemporary(const std::string& tmpl, std::string_view text, mode_t mode, std::string& tmpName)
{
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return errno;
    tmpName = name.data();
    int err = 0;
    if (::fchmod(fd, mode) != 0)
        err = errno;
    std::size_t done = 0;
    while (err == 0 && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            err = n < 0 ? errno : EIO;
        else
            done += static_cast<std::size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        ::unlink(tmpName.c_str());
    return err;
}

void syncFolder(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);   // best effort: the rename has already happened
        ::close(fd);
    }
}

#endif

} // namespace

ArchiveWriteResult writeArchiveFile(const std::string& path, std::string_view text)
{
    fs::path target(path);
    std::error_code ec;
    // An archive kept elsewhere through a link stays there: the real file is
    // replaced and the link kept.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path real = fs::canonical(target, ec);
        if (!ec)
            target = real;
    }
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";

    fs::create_directories(dir, ec);
    std::error_code isDirError;
    if (ec || !fs::is_directory(dir, isDirError))
        return failed("la cartella " + dir.string() + " non si può creare ("
                          + systemErrorText(ec ? ec.value() : ENOTDIR) + ")",
                      false);

    const fs::file_status old = fs::status(target, ec);
    const bool oldExists = fs::exists(old);
    if (fs::is_directory(old))
        return failed(systemErrorText(EISDIR), true);

#ifdef _WIN32
    const fs::path tmp = dir / (target.filename().string() + ".nuovo");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            return failed("errore nella scrittura di " + tmp.string(), oldExists);
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove(tmp, ec);
        return failed(why, oldExists);
    }
#else
    // The new file keeps the old one's permissions; a first archive gets
    // what the user's umask allows, as any file the user creates.
    const mode_t mode = oldExists ? static_cast<mode_t>(old.permissions() & fs::perms::mask) : newFileMode();
    std::string tmpName;
    const int err = writeTemporary((dir / (target.filename().string() + ".nuovo-XXXXXX")).string(),
                                   text, mode, tmpName);
    if (err != 0)
        return failed(systemErrorText(err), oldExists);
    if (::rename(tmpName.c_str(), target.c_str()) != 0) {
        const int renameErr = errno;
        ::unlink(tmpName.c_str());
        return failed(systemErrorText(renameErr), oldExists);
    }
    syncFolder(dir);
#endif

    return {true, {}, {}};
}

} // namespace trelivo
