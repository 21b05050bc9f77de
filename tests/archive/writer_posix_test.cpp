// SPDX-License-Identifier: GPL-3.0-or-later
// The archive writer on POSIX systems: permissions, owners, links, pipes, a
// disk that fills, and writers in two processes.
#include "archive/writer.h"

#include "archive/lines.h"
#include "archive/writer_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trelivo {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::namesIn;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using testing::WriterSeam;
using Failure = ArchiveWriteResult::Failure;

// Checks replaceArchiveFile against a real POSIX file system. Each test prepares a folder, passes
// the new text with a snapshot of the content it believes is there, and then looks at the result,
// at the archive and its backup, and often at the names left in the folder. The snapshot is what
// lets the writer notice a change made by someone else, which the last test provokes with two
// processes. These two texts are the usual content before and after a write.
const std::string kOld = " 1 \r\n1__2__3__4__5__6__7__8__\r\n";
const std::string kNew = archiveText(
    {"3__7__12_15_20_24_28_32_", "25_26_27_28_29_30_31_32_", "1__2__3__4__5__6__7__8__"});

// The mask also keeps the set-id and sticky bits, so one of those appearing by mistake would make
// a comparison fail. A link is followed to its target.
fs::perms permsOf(const std::string& path) { return fs::status(path).permissions() & fs::perms::mask; }

// The backup is the old file itself under a second name, or, on a disk
// without such names, a copy: either way with the old file's permissions.
TEST(ReplaceArchiveFilePosix, TheNewFileAndTheBackupKeepThePermissions)
{
    for (const bool secondNames : {true, false}) {
        TempFolder dir;
        const std::string path = dir.file("ARCHIVIO");
        writeBytes(path, kOld);
        ::chmod(path.c_str(), 0640);
        ArchiveWriteResult r;
        {
            // The seam is asked at the steps of the write: an errno value makes that step fail,
            // and 0 lets it go on. EPERM is what link() gives on a file system without hard links,
            // so the second round takes the way of the copy.
            WriterSeam seam([&](ArchiveWriteStep step) {
                return step == ArchiveWriteStep::LinkBackup && !secondNames ? EPERM : 0;
            });
            r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
        }
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(readBytes(path + ".bak"), kOld);
        const fs::perms rw_r = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
        EXPECT_EQ(permsOf(path), rw_r) << secondNames;
        EXPECT_EQ(permsOf(path + ".bak"), rw_r) << secondNames;
        // One name for each file shows that the archive and the backup are separate files in the
        // end, and that no third name is left on the old one.
        EXPECT_EQ(fs::hard_link_count(path), 1u) << secondNames;
        EXPECT_EQ(fs::hard_link_count(path + ".bak"), 1u) << secondNames;
    }
}

TEST(ReplaceArchiveFilePosix, CreatesTheMissingFoldersAndAFirstArchiveFollowsTheUmask)
{
    TempFolder dir;
    const std::string path = dir.file("share/MIRALTO/ARCHIVIO");
    // With this umask a file made with mode 0666 ends up as 0600, the value checked below. The
    // umask belongs to the whole process, so it is set back before the first ASSERT, which could
    // leave the test early.
    const mode_t before = ::umask(077);
    const ArchiveWriteResult r = replaceArchiveFile(path, " 0 \r\n", ArchiveSnapshot::noFile());
    ::umask(before);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(readBytes(path), " 0 \r\n");
    EXPECT_EQ(permsOf(path), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(r.backupPath.empty());
    // No backup appears, as there was no earlier version, and neither a lock nor a temporary file
    // stays behind.
    EXPECT_EQ(namesIn(dir.file("share/MIRALTO")), std::set<std::string>{"ARCHIVIO"});
}

TEST(ReplaceArchiveFilePosix, AnArchiveReachedThroughALinkStaysWhereItIs)
{
    TempFolder dir;
    fs::create_directory(dir.file("elsewhere"));
    writeBytes(dir.file("elsewhere/ARCHIVIO"), kOld);
    fs::create_symlink(dir.file("elsewhere/ARCHIVIO"), dir.file("ARCHIVIO"));
    const ArchiveWriteResult r = replaceArchiveFile(dir.file("ARCHIVIO"), kNew, ArchiveSnapshot::of(kOld));
    ASSERT_TRUE(r.ok) << r.message;
    // Renaming a new file onto the link itself would replace the link and leave the real archive
    // old, so the target has to be found first.
    EXPECT_TRUE(fs::is_symlink(dir.file("ARCHIVIO")));
    EXPECT_EQ(readBytes(dir.file("elsewhere/ARCHIVIO")), kNew);
    EXPECT_EQ(readBytes(dir.file("elsewhere/ARCHIVIO.bak")), kOld);
    EXPECT_EQ(archiveBackupPath(dir.file("ARCHIVIO")), dir.file("elsewhere/ARCHIVIO.bak"));
    // The lock lies beside the real file, so a writer that comes through the link and one that
    // uses the real path meet at the same lock.
    EXPECT_EQ(archiveLockPath(dir.file("ARCHIVIO")), dir.file("elsewhere/ARCHIVIO.lock"));
}

// A disk that fills: the new file does not fit, and neither the archive nor
// its old backup changes.
TEST(ReplaceArchiveFilePosix, AFailureHalfWayLeavesTheOldFileAndTheOldBackup)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld);
    // This differs from kOld, so a backup replaced too early would show.
    writeBytes(path + ".bak", " 0 \r\n");
    ArchiveWriteResult r;
    {
        // The old text has 31 bytes and the new one 83, so the limit of 41 lies between them.
        FileSizeLimit limit(kOld.size() + 10); // a copy of the old file fits, the new file does not
        r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, Failure::Write);
    EXPECT_EQ(r.reason, "il file supera la dimensione consentita");
    EXPECT_EQ(r.message.rfind("***  ATTENZIONE  *** l'archivio " + path + " non è stato scritto: ", 0), 0u)
        << r.message;
    EXPECT_NE(r.message.find("rimasto com'era"), std::string::npos) << r.message;
    // Both files are compared byte by byte, because a write that stopped half way would leave a
    // shortened file under the right name.
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(readBytes(path + ".bak"), " 0 \r\n");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"ARCHIVIO", "ARCHIVIO.bak"})) << "temporary file left behind";
}

TEST(ReplaceArchiveFilePosix, RefusalsNameThePathAndTouchNothing)
{
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> setUp;
        const char* at;
        ArchiveSnapshot expected;
        Failure failure;
        const char* says;
    };
    const Case cases[] = {
        {"a pipe at the path", [](const TempFolder& d) { ::mkfifo(d.file("ARCHIVIO").c_str(), 0666); }, "ARCHIVIO",
         ArchiveSnapshot::noFile(), Failure::NotAFile, "non è un file normale"},
        {"a link to a pipe",
         [](const TempFolder& d) {
             ::mkfifo(d.file("tubo").c_str(), 0666);
             // The check has to look through the link: the link itself is no pipe, but opening it
             // could wait just as long.
             fs::create_symlink(d.file("tubo"), d.file("ARCHIVIO"));
         },
         "ARCHIVIO", ArchiveSnapshot::noFile(), Failure::NotAFile, "non è un file normale"},
        {"a link to nothing", [](const TempFolder& d) { fs::create_symlink(d.file("sparito"), d.file("ARCHIVIO")); },
         "ARCHIVIO", ArchiveSnapshot::noFile(), Failure::NotAFile, "sparito, che non esiste"},
        {"a read-only archive",
         [](const TempFolder& d) {
             // A rename needs write permission on the folder only, so replacing the file would
             // succeed in spite of its mode. The case runs for root too, whom the mode would not
             // stop from opening the file.
             writeBytes(d.file("ARCHIVIO"), kOld);
             ::chmod(d.file("ARCHIVIO").c_str(), 0444);
         },
         "ARCHIVIO", ArchiveSnapshot::of(kOld), Failure::Protected, "l'archivio è protetto in scrittura: "},
        {"an unreadable archive",
         [](const TempFolder& d) {
             // Without search permission on the folder, the writer cannot even tell whether the
             // archive exists. That must not be taken for a missing file.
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
        // The chmod after the call opens the closed folder again, so that the temporary folder can
        // be removed. In the other cases there is no such folder and it has no effect.
        const ArchiveWriteResult r = replaceArchiveFile(path, kNew, k.expected);
        ::chmod(dir.file("chiusa").c_str(), 0700);
        EXPECT_FALSE(r.ok) << k.what;
        EXPECT_EQ(r.failure, k.failure) << k.what;
        EXPECT_EQ(r.message.rfind("***  ATTENZIONE  *** ", 0), 0u) << r.message;
        EXPECT_NE(r.message.find(k.says), std::string::npos) << k.what << ": " << r.message;
        // The message must give the path the caller used, also when that is a link and the fault
        // lies in its target.
        EXPECT_NE(r.message.find(path), std::string::npos) << k.what << ": " << r.message;
        EXPECT_EQ(namesIn(dir.path()), before) << k.what;
    }
}

// The owner and the group each stay as they were, also when only one of
// them differs from the program's own.
TEST(ReplaceArchiveFilePosix, TheOwnerAndTheGroupStay)
{
    std::vector<gid_t> others; // groups the program may give a file
    // Root may give a file to an id that no account has. Another user may only choose among its
    // own groups, so these are looked up.
    if (::geteuid() == 0) {
        others.push_back(8765);
    } else {
        // Called with size 0, getgroups only returns the number of groups; the second call fills
        // the vector, which is then cut to what was really returned.
        std::vector<gid_t> groups(std::size_t(::getgroups(0, nullptr)));
        groups.resize(std::size_t(::getgroups(int(groups.size()), groups.data())));
        for (gid_t g : groups)
            if (g != ::getegid())
                others.push_back(g);
    }
    if (others.empty())
        GTEST_SKIP() << "the user belongs to no group but its own";
    struct Case {
        const char* what;
        uid_t uid;
        gid_t gid;
    };
    // Without root only the group can be changed, so this is the one case that runs for an
    // ordinary user.
    std::vector<Case> cases{{"only the group differs", ::geteuid(), others[0]}};
    if (::geteuid() == 0) {
        cases.push_back({"only the owner differs", 4321, ::getegid()});
        cases.push_back({"both differ", 4321, 8765});
    }
    for (const Case& k : cases) {
        TempFolder dir;
        const std::string path = dir.file("ARCHIVIO");
        writeBytes(path, kOld);
        ASSERT_EQ(::chown(path.c_str(), k.uid, k.gid), 0) << std::strerror(errno);
        ::chmod(path.c_str(), 0640);
        const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
        ASSERT_TRUE(r.ok) << r.message;
        // The backup is checked as well, since it could be a copy made by the program and would
        // then start with the program's own owner.
        for (const std::string& p : {path, path + ".bak"}) {
            struct stat st {};
            ASSERT_EQ(::stat(p.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, k.uid) << k.what << ": " << p;
            EXPECT_EQ(st.st_gid, k.gid) << k.what << ": " << p;
            EXPECT_EQ(st.st_mode & 0777, 0640u) << k.what << ": " << p;
        }
    }
}

// As the threads of the portable test, but two processes, as two programs
// (a window and the batch tool) are: both coupons, or one clear refusal.
TEST(ReplaceArchiveFilePosix, TwoProcessesAtOnceNeverLoseACouponInSilence)
{
    const std::string kMine[2] = {"1__2__3__4__5__6__7__9__", "1__2__3__4__5__6__7__10_"};
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    int both = 0;
    for (int run = 0; run < 60; ++run) {
        // Each run starts from the same single coupon, while the backup of the run before stays in
        // the folder.
        writeBytes(path, kOld);
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t pids[2];
        for (int w = 0; w < 2; ++w) {
            pids[w] = ::fork();
            ASSERT_GE(pids[w], 0);
            // The child closes its own writing end first. If it kept it open, its read would never
            // see the end of the pipe and would wait forever.
            if (pids[w] == 0) {
                ::close(go[1]);
                char c;
                (void)::read(go[0], &c, 1); // both start when the pipe closes
                const std::string before = readBytes(path);
                std::vector<std::string> lines;
                // The coupons begin after the count line, at index 5 for kOld, and each takes 24
                // characters and a CR LF, which makes the step 26.
                for (std::size_t at = before.find("\r\n") + 2; at < before.size(); at += 26)
                    lines.push_back(before.substr(at, 24));
                lines.push_back(kMine[w]);
                // The snapshot is the text this child read, so if the other one has written since,
                // the answer is Changed. The child leaves through _exit, which runs no
                // destructors, so the temporary folder is still there for the parent.
                const ArchiveWriteResult r = replaceArchiveFile(path, archiveText(lines), ArchiveSnapshot::of(before));
                ::_exit(r.ok ? 0 : r.failure == Failure::Changed || r.failure == Failure::Busy ? 3 : 4);
            }
        }
        ::close(go[0]);
        ::close(go[1]);
        int codes[2];
        for (int w = 0; w < 2; ++w) {
            int status = 0;
            ::waitpid(pids[w], &status, 0);
            // A child exits with 0 when it wrote, 3 when it was refused as Changed or Busy, and 4
            // for another failure. One ended by a signal counts as 100 and fails the check below.
            codes[w] = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
        }
        const std::string final = readBytes(path);
        for (int w = 0; w < 2; ++w) {
            EXPECT_TRUE(codes[w] == 0 || codes[w] == 3) << "run " << run << ": writer " << w << " ended " << codes[w];
            // A coupon is in the archive exactly when its writer reported success. If both read
            // the old text and writer 0 goes first, writer 1 ends with 3 and only the coupon with
            // 9 is added. If writer 1 reads later, both end with 0 and the archive holds three
            // coupons.
            EXPECT_EQ(final.find(kMine[w]) != std::string::npos, codes[w] == 0) << "run " << run << ", writer " << w;
        }
        // Two refusals at once would lose no coupon in silence, but nobody would get on, so one
        // writer must succeed.
        EXPECT_TRUE(codes[0] == 0 || codes[1] == 0) << "run " << run;
        both += codes[0] == 0 && codes[1] == 0;
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"ARCHIVIO", "ARCHIVIO.bak"})) << "run " << run;
    }
    (void)both;
}

} // namespace
} // namespace trelivo
