// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/writer.h"

#include "archive/lines.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace trelivo {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using Failure = ArchiveWriteResult::Failure;

const std::string kOld = " 1 \r\n1__2__3__4__5__6__7__8__\r\n";
const std::string kNew = archiveText(
    {"3__7__12_15_20_24_28_32_", "25_26_27_28_29_30_31_32_", "1__2__3__4__5__6__7__8__"});

std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

fs::perms permsOf(const std::string& path) { return fs::status(path).permissions() & fs::perms::mask; }

TEST(ReplaceArchiveFile, ReplacesTheWholeFileAndKeepsTheOldOneAsBackup)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    const std::string old = kOld + std::string(500, 'x'); // longer than what replaces it
    writeBytes(path, old);
    ::chmod(path.c_str(), 0640);
    const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(old));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(readBytes(path), kNew);
    EXPECT_EQ(readBytes(path + ".bak"), old);
    EXPECT_EQ(r.backupPath, path + ".bak");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"ARCHIVIO", "ARCHIVIO.bak"}));
    const fs::perms rw_r = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    EXPECT_EQ(permsOf(path), rw_r);
    EXPECT_EQ(permsOf(path + ".bak"), rw_r);

    // The next write keeps the file it replaces, not the first one.
    const ArchiveWriteResult again = replaceArchiveFile(path, kOld, ArchiveSnapshot::of(kNew));
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(readBytes(path + ".bak"), kNew);
}

TEST(ReplaceArchiveFile, CreatesTheMissingFoldersAndAFirstArchiveFollowsTheUmask)
{
    TempFolder dir;
    const std::string path = dir.file("share/MIRALTO/ARCHIVIO");
    const mode_t before = ::umask(077);
    const ArchiveWriteResult r = replaceArchiveFile(path, " 0 \r\n", ArchiveSnapshot::noFile());
    ::umask(before);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(readBytes(path), " 0 \r\n");
    EXPECT_EQ(permsOf(path), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(r.backupPath.empty());
    EXPECT_EQ(namesIn(dir.file("share/MIRALTO")), std::set<std::string>{"ARCHIVIO"});
}

TEST(ReplaceArchiveFile, AnArchiveReachedThroughALinkStaysWhereItIs)
{
    TempFolder dir;
    fs::create_directory(dir.file("elsewhere"));
    writeBytes(dir.file("elsewhere/ARCHIVIO"), kOld);
    fs::create_symlink(dir.file("elsewhere/ARCHIVIO"), dir.file("ARCHIVIO"));
    const ArchiveWriteResult r = replaceArchiveFile(dir.file("ARCHIVIO"), kNew, ArchiveSnapshot::of(kOld));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(fs::is_symlink(dir.file("ARCHIVIO")));
    EXPECT_EQ(readBytes(dir.file("elsewhere/ARCHIVIO")), kNew);
    EXPECT_EQ(readBytes(dir.file("elsewhere/ARCHIVIO.bak")), kOld);
    EXPECT_EQ(archiveBackupPath(dir.file("ARCHIVIO")), dir.file("elsewhere/ARCHIVIO.bak"));
}

TEST(ReplaceArchiveFile, AFailureHalfWayLeavesTheOldFileByteForByte)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld);
    ArchiveWriteResult r;
    {
        FileSizeLimit limit(kOld.size() + 10); // the backup fits, the new file does not
        r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, Failure::Write);
    EXPECT_EQ(r.reason, "il file supera la dimensione consentita");
    EXPECT_EQ(r.message.rfind("***  ATTENZIONE  *** l'archivio " + path + " non è stato scritto: ", 0), 0u)
        << r.message;
    EXPECT_NE(r.message.find("rimasto com'era"), std::string::npos) << r.message;
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"ARCHIVIO", "ARCHIVIO.bak"})) << "temporary file left behind";
}

// The flush and the final rename fail through the writer's seam, as they
// would on a disk that dies or a folder that goes away.
TEST(ReplaceArchiveFile, AFailedFlushOrRenameIsReportedAndKeepsTheOldFile)
{
    struct Case {
        const char* what;
        int (*fsync)(int);
        int (*rename)(const char*, const char*);
        const char* says;
    };
    static const auto realRename = archiveWriterCalls().rename;
    const Case cases[] = {
        {"fsync",
         [](int) {
             errno = EIO;
             return -1;
         },
         realRename, "errore del disco"},
        {"rename of the archive", archiveWriterCalls().fsync,
         [](const char* from, const char* to) {
             if (std::string(to).ends_with(".bak"))
                 return realRename(from, to);
             errno = ENOSPC;
             return -1;
         },
         "il disco è pieno"},
    };
    const ArchiveWriterCalls real = archiveWriterCalls();
    for (const Case& k : cases) {
        TempFolder dir;
        const std::string path = dir.file("ARCHIVIO");
        writeBytes(path, kOld);
        archiveWriterCalls() = {k.fsync, k.rename};
        const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
        archiveWriterCalls() = real;
        EXPECT_FALSE(r.ok) << k.what;
        EXPECT_NE(r.message.find(k.says), std::string::npos) << k.what << ": " << r.message;
        EXPECT_NE(r.message.find("rimasto com'era"), std::string::npos) << r.message;
        EXPECT_EQ(readBytes(path), kOld) << k.what;
        for (const std::string& name : namesIn(dir.path()))
            EXPECT_TRUE(name == "ARCHIVIO" || name == "ARCHIVIO.bak") << k.what << ": " << name << " left behind";
    }
}

// Whatever stops the write, nothing at all is touched: no folder made, no
// backup, no temporary file, the path as it was.
TEST(ReplaceArchiveFile, RefusalsNameThePathAndTouchNothing)
{
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> setUp;
        const char* at; // the archive path inside the folder
        ArchiveSnapshot expected;
        Failure failure;
        const char* says;
    };
    const Case cases[] = {
        {"a file where the folder should be", [](const TempFolder& d) { writeBytes(d.file("MIRALTO"), "x"); },
         "MIRALTO/ARCHIVIO", ArchiveSnapshot::noFile(), Failure::Folder, "non si può creare"},
        {"a folder at the path", [](const TempFolder& d) { fs::create_directories(d.file("ARCHIVIO/dentro")); },
         "ARCHIVIO", ArchiveSnapshot::noFile(), Failure::NotAFile, "cartella"},
        {"a pipe at the path", [](const TempFolder& d) { ::mkfifo(d.file("ARCHIVIO").c_str(), 0666); }, "ARCHIVIO",
         ArchiveSnapshot::noFile(), Failure::NotAFile, "non è un file normale"},
        {"a link to a pipe",
         [](const TempFolder& d) {
             ::mkfifo(d.file("tubo").c_str(), 0666);
             fs::create_symlink(d.file("tubo"), d.file("ARCHIVIO"));
         },
         "ARCHIVIO", ArchiveSnapshot::noFile(), Failure::NotAFile, "non è un file normale"},
        {"a link to nothing", [](const TempFolder& d) { fs::create_symlink(d.file("sparito"), d.file("ARCHIVIO")); },
         "ARCHIVIO", ArchiveSnapshot::noFile(), Failure::NotAFile, "sparito, che non esiste"},
        {"a read-only archive",
         [](const TempFolder& d) {
             writeBytes(d.file("ARCHIVIO"), kOld);
             ::chmod(d.file("ARCHIVIO").c_str(), 0444);
         },
         "ARCHIVIO", ArchiveSnapshot::of(kOld), Failure::Protected, "l'archivio è protetto in scrittura: "},
        {"changed since it was read", [](const TempFolder& d) { writeBytes(d.file("ARCHIVIO"), kOld + "\r\n"); },
         "ARCHIVIO", ArchiveSnapshot::of(kOld), Failure::Changed, "cambiato da un altro programma"},
        {"same size, other coupon",
         [](const TempFolder& d) { writeBytes(d.file("ARCHIVIO"), " 1 \r\n1__2__3__4__5__6__7__9__\r\n"); }, "ARCHIVIO",
         ArchiveSnapshot::of(kOld), Failure::Changed, "LISTA  ARCHIVIO lo legge di nuovo"},
        {"created by another program", [](const TempFolder& d) { writeBytes(d.file("ARCHIVIO"), kOld); }, "ARCHIVIO",
         ArchiveSnapshot::noFile(), Failure::Changed, "creato da un altro programma"},
        {"an unreadable archive",
         [](const TempFolder& d) {
             fs::create_directory(d.file("chiusa"));
             writeBytes(d.file("chiusa/ARCHIVIO"), kOld);
             ::chmod(d.file("chiusa").c_str(), 0); // a folder no one but root can search
         },
         "chiusa/ARCHIVIO", ArchiveSnapshot::of(kOld), Failure::Unreadable, "non si può leggere"},
    };
    for (const Case& k : cases) {
        TempFolder dir;
        k.setUp(dir);
        if (k.failure == Failure::Unreadable && ::geteuid() == 0) {
            ::chmod(dir.file("chiusa").c_str(), 0700);
            continue; // root passes every permission
        }
        const std::set<std::string> before = namesIn(dir.path());
        const std::string path = dir.file(k.at);
        const ArchiveWriteResult r = replaceArchiveFile(path, kNew, k.expected);
        ::chmod(dir.file("chiusa").c_str(), 0700);
        EXPECT_FALSE(r.ok) << k.what;
        EXPECT_EQ(r.failure, k.failure) << k.what;
        EXPECT_EQ(r.message.rfind("***  ATTENZIONE  *** ", 0), 0u) << r.message;
        EXPECT_NE(r.message.find(k.says), std::string::npos) << k.what << ": " << r.message;
        EXPECT_NE(r.message.find(path), std::string::npos) << k.what << ": " << r.message;
        EXPECT_EQ(namesIn(dir.path()), before) << k.what;
        if (k.expected.exists && fs::is_regular_file(path)) {
            EXPECT_NE(readBytes(path), kNew) << k.what;
        }
    }
}

// The archive, or its whole folder, deleted while the window had it listed:
// the list is then the only copy, and FINE writes it back.
TEST(ReplaceArchiveFile, AnArchiveDeletedSinceItWasReadIsWrittenAgain)
{
    for (const char* at : {"ARCHIVIO", "MIRALTO/ARCHIVIO"}) {
        TempFolder dir;
        const std::string path = dir.file(at);
        const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
        EXPECT_TRUE(r.ok) << at << ": " << r.message;
        EXPECT_EQ(readBytes(path), kNew) << at;
        EXPECT_TRUE(r.backupPath.empty()) << at;
    }
}

TEST(ReplaceArchiveFile, RemovesWhatKilledWritesLeftAndNothingElse)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld);
    for (const char* name : {"ARCHIVIO.nuovo-a1B2c3", "ARCHIVIO.nuovo-zzzzzz", "ARCHIVIO.nuovo-keep.txt",
                             "ARCHIVIO.nuovo-abc", "ALTRO.nuovo-a1B2c3", "ARCHIVIO.2024"})
        writeBytes(dir.file(name), "leftover");
    const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(namesIn(dir.path()),
              (std::set<std::string>{"ARCHIVIO", "ARCHIVIO.bak", "ARCHIVIO.nuovo-keep.txt", "ARCHIVIO.nuovo-abc",
                                     "ALTRO.nuovo-a1B2c3", "ARCHIVIO.2024"}));
}

TEST(ReplaceArchiveFile, ABackupThatCannotBeMadeStopsTheWrite)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld);
    fs::create_directories(dir.file("ARCHIVIO.bak/dentro"));
    const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, Failure::Backup);
    EXPECT_NE(r.message.find("la copia di sicurezza " + path + ".bak non si può fare (al suo posto c'è una cartella)"),
              std::string::npos)
        << r.message;
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"ARCHIVIO", "ARCHIVIO.bak"}));
}

TEST(ReplaceArchiveFile, RootRewritingAnotherUsersArchiveKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0) << std::strerror(errno);
    ::chmod(path.c_str(), 0600);
    const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
    ASSERT_TRUE(r.ok) << r.message;
    for (const std::string& p : {path, path + ".bak"}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u) << p;
        EXPECT_EQ(st.st_gid, 8765u) << p;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
}

} // namespace
} // namespace trelivo
