// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/writer.h"

#include "archive/printable.h"
#include "archive/systemerror.h"
#include "archive/writer_platform.h"

#include <cerrno>
#include <random>
#include <system_error>

namespace trelivo {

namespace {

namespace fs = std::filesystem;
using Failure = ArchiveWriteResult::Failure;
using writer_detail::OldFile;

constexpr const char* kTempInfix = ".nuovo-";
constexpr std::size_t kTempSuffixLength = 6;
constexpr char kTempChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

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

// A write killed half-way leaves its temporary files; the writer that holds
// the lock removes them, as no live writer can own them then.
void removeLeftovers(const fs::path& dir, const std::string& base)
{
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (isTempName(it->path().filename().string(), base) && it->is_regular_file(ec))
            writer_detail::removeFile(it->path());
}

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

fs::path besideTarget(const std::string& path, const char* suffix)
{
    fs::path target;
    if (!realArchivePath(path, target))
        target = path;
    target += suffix;
    return target;
}

} // namespace

namespace writer_detail {

std::string temporaryName(const std::string& base)
{
    static thread_local std::mt19937 rng{std::random_device{}()};
    std::string name = base + kTempInfix;
    for (std::size_t i = 0; i < kTempSuffixLength; ++i)
        name += kTempChars[rng() % (sizeof kTempChars - 1)];
    return name;
}

int fault(ArchiveWriteStep step)
{
    const auto& f = archiveWriterCalls().fault;
    return f ? f(step) : 0;
}

} // namespace writer_detail

ArchiveWriterCalls& archiveWriterCalls()
{
    static ArchiveWriterCalls calls;
    return calls;
}

std::string shownArchivePath(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return printableText(ec ? path : absolute.lexically_normal().string());
}

std::string archiveBackupPath(const std::string& path) { return besideTarget(path, ".bak").string(); }

std::string archiveLockPath(const std::string& path) { return besideTarget(path, ".lock").string(); }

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

    OldFile old;
    if (const int err = writer_detail::examine(target, old))
        return failed(Failure::Unreadable, shown, "non si può leggere (" + systemErrorText(err) + ")", true);
    if (old.kind == OldFile::Kind::Folder)
        return failed(Failure::NotAFile, shown, "al posto dell'archivio c'è una cartella", true);
    if (old.kind == OldFile::Kind::Other)
        return failed(Failure::NotAFile, shown, "al suo posto c'è qualcosa che non è un file normale", true);
    if (old.readOnly) {
        ArchiveWriteResult r;
        r.failure = Failure::Protected;
        r.reason = "l'archivio è protetto in scrittura";
        r.message = "***  ATTENZIONE  *** l'archivio è protetto in scrittura: " + shown
                    + "\rl'archivio non è stato scritto ed è rimasto com'era";
        return r;
    }

    // The folder first: the lock file stands in it. Nothing is lost by
    // making it, as a write goes on whenever it is missing (see below).
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::error_code isDirError;
    if (ec || !fs::is_directory(dir, isDirError))
        return failed(Failure::Folder, shown,
                      "la cartella " + dir.string() + " non si può creare ("
                          + systemErrorText(ec ? ec.value() : ENOTDIR) + ")",
                      false);

    writer_detail::WriterLock lock;
    const fs::path lockFile = fs::path(target) += ".lock";
    if (const int err = lock.acquire(lockFile, archiveWriterCalls().lockWait)) {
        if (err == EBUSY) {
            ArchiveWriteResult r = failed(Failure::Busy, shown, kArchiveBusy, old.exists());
            r.message += "\rriprova quando l'altro programma ha finito";
            return r;
        }
        return failed(Failure::Write, shown,
                      "il file " + shownArchivePath(lockFile.string()) + " non si può creare (" + systemErrorText(err)
                          + ")",
                      old.exists());
    }

    // Under the lock, so that no other writer changes the file between this
    // check and the rename; what the check saw is what is replaced.
    if (const int err = writer_detail::examine(target, old))
        return failed(Failure::Unreadable, shown, "non si può leggere (" + systemErrorText(err) + ")", true);
    ArchiveSnapshot now;
    if (const int err = takeArchiveSnapshot(target.string(), now))
        return failed(Failure::Unreadable, shown, "non si può leggere (" + systemErrorText(err) + ")", old.exists());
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
    if (old.kind != OldFile::Kind::Regular && old.exists())
        return failed(Failure::NotAFile, shown, "al suo posto c'è qualcosa che non è un file normale", true);

    removeLeftovers(dir, base);

    fs::path fresh;
    if (const int err =
            writer_detail::writeTemporary(dir, base, text, {}, old, ArchiveWriteStep::FlushNew, fresh))
        return failed(Failure::Write, shown, systemErrorText(err), old.exists());

    ArchiveWriteResult done;
    if (old.exists()) {
        const fs::path backup = fs::path(target) += ".bak";
        fs::path second;
        int err = writer_detail::secondName(target, dir, base, old, second);
        if (err == 0) {
            err = writer_detail::fault(ArchiveWriteStep::RenameBackup);
            if (err == 0)
                err = writer_detail::renameOver(second, backup);
            // A backup that was already the archive's second name (a
            // rename over the archive failed after its backup) is left as
            // it was by the rename, the new name beside it.
            writer_detail::removeFile(second);
        }
        if (err != 0) {
            writer_detail::removeFile(fresh);
            return failed(Failure::Backup, shown,
                          "la copia di sicurezza " + shownArchivePath(backup.string()) + " non si può fare ("
                              + systemErrorText(err) + ")",
                          true);
        }
        done.backupPath = backup.string();
    }

    int err = writer_detail::fault(ArchiveWriteStep::RenameArchive);
    if (err == 0)
        err = writer_detail::renameOver(fresh, target);
    if (err != 0) {
        writer_detail::removeFile(fresh);
        return failed(Failure::Write, shown, systemErrorText(err), old.exists());
    }
    writer_detail::syncFolder(dir);

    done.ok = true;
    return done;
}

} // namespace trelivo
