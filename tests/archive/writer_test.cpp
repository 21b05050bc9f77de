// SPDX-License-Identifier: GPL-3.0-or-later
// The archive writer on every platform; what only POSIX systems have
// (permissions, owners, pipes, links, processes) is in writer_posix_test.cpp.
#include "archive/writer.h"

#include "archive/lines.h"
#include "archive/writer_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <set>
#include <thread>

namespace trelivo {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using testing::WriterSeam;
using Failure = ArchiveWriteResult::Failure;

const std::string kOld = " 1 \r\n1__2__3__4__5__6__7__8__\r\n";
const std::string kNew = archiveText(
    {"3__7__12_15_20_24_28_32_", "25_26_27_28_29_30_31_32_", "1__2__3__4__5__6__7__8__"});
const std::set<std::string> kArchiveAndBackup{"ARCHIVIO", "ARCHIVIO.bak"};

TEST(ReplaceArchiveFile, ReplacesTheWholeFileAndKeepsTheOldOneAsBackup)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    const std::string old = kOld + std::string(500, 'x'); // longer than what replaces it
    writeBytes(path, old);
    const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(old));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(readBytes(path), kNew);
    EXPECT_EQ(readBytes(path + ".bak"), old);
    EXPECT_EQ(r.backupPath, path + ".bak");
    EXPECT_EQ(namesIn(dir.path()), kArchiveAndBackup);

    // The next write keeps the file it replaces, not the first one.
    const ArchiveWriteResult again = replaceArchiveFile(path, kOld, ArchiveSnapshot::of(kNew));
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(readBytes(path + ".bak"), kNew);
    EXPECT_EQ(namesIn(dir.path()), kArchiveAndBackup);
}

// Each step of a write fails in turn through the writer's seam. Until the
// backup has its name the old archive and the old backup stay; from then on
// the backup is the old archive. At every step the archive's path holds the
// old archive whole, and nothing of a failed write is left in the folder.
TEST(ReplaceArchiveFile, AFailureAtEveryStepKeepsTheArchiveAndAWholeBackup)
{
    using Step = ArchiveWriteStep;
    const std::string oldBackup = " 0 \r\n";
    struct Case {
        const char* what;
        std::vector<std::pair<Step, int>> faults;
        Failure failure; // None: the write succeeds all the same
        const char* says;
        const std::string* backupAfter;
    };
    const Case cases[] = {
        {"flush of the new file", {{Step::FlushNew, EIO}}, Failure::Write, "errore del disco", &oldBackup},
        {"no second names on this disk", {{Step::LinkBackup, EPERM}}, Failure::None, "", &kOld},
        {"flush of the backup's copy", {{Step::LinkBackup, EPERM}, {Step::FlushBackup, EIO}}, Failure::Backup,
         "la copia di sicurezza", &oldBackup},
        {"rename of the backup", {{Step::RenameBackup, ENOSPC}}, Failure::Backup, "il disco è pieno", &oldBackup},
        {"rename of the archive", {{Step::RenameArchive, ENOSPC}}, Failure::Write, "il disco è pieno", &kOld},
    };
    for (const Case& k : cases) {
        TempFolder dir;
        const std::string path = dir.file("ARCHIVIO");
        writeBytes(path, kOld);
        writeBytes(path + ".bak", oldBackup);
        std::vector<Step> seen;
        std::string atEveryStep;
        ArchiveWriteResult r;
        {
            WriterSeam seam([&](Step step) {
                seen.push_back(step);
                if (readBytes(path) != kOld)
                    atEveryStep += " not whole before step " + std::to_string(int(step));
                for (const auto& [at, err] : k.faults)
                    if (at == step)
                        return err;
                return 0;
            });
            r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
        }
        EXPECT_EQ(atEveryStep, "") << k.what;
        EXPECT_EQ(r.ok, k.failure == Failure::None) << k.what << ": " << r.message;
        EXPECT_EQ(r.failure, k.failure) << k.what;
        EXPECT_NE(r.message.find(k.says), std::string::npos) << k.what << ": " << r.message;
        if (!r.ok) {
            EXPECT_NE(r.message.find("rimasto com'era"), std::string::npos) << r.message;
            EXPECT_EQ(readBytes(path), kOld) << k.what;
        } else {
            EXPECT_EQ(readBytes(path), kNew) << k.what;
        }
        EXPECT_EQ(readBytes(path + ".bak"), *k.backupAfter) << k.what;
        EXPECT_EQ(namesIn(dir.path()), kArchiveAndBackup) << k.what;

        // The next write, with nothing failing, keeps the archive it replaces.
        const std::string before = readBytes(path);
        const ArchiveWriteResult again = replaceArchiveFile(path, kOld + "\r\n", ArchiveSnapshot::of(before));
        ASSERT_TRUE(again.ok) << k.what << ": " << again.message;
        EXPECT_EQ(readBytes(path + ".bak"), before) << k.what;
        EXPECT_EQ(namesIn(dir.path()), kArchiveAndBackup) << k.what << ", after the next write";
    }
}

// A second writer that comes while the first holds the archive waits, then
// gives up with the message and writes nothing; it removes nothing of the
// first one's files either, which then ends its write as if alone.
TEST(ReplaceArchiveFile, ASecondWriterWaitsForTheFirstThenGivesUpTouchingNothing)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld);
    ArchiveWriteResult second;
    std::set<std::string> namesDuring, namesAfterSecond;
    std::chrono::steady_clock::duration waited{};
    ArchiveWriteResult first;
    {
        WriterSeam seam([&](ArchiveWriteStep step) {
            if (step == ArchiveWriteStep::RenameArchive && namesDuring.empty()) {
                namesDuring = namesIn(dir.path());
                const auto start = std::chrono::steady_clock::now();
                second = replaceArchiveFile(path, kOld + "\r\n", ArchiveSnapshot::of(kOld));
                waited = std::chrono::steady_clock::now() - start;
                namesAfterSecond = namesIn(dir.path());
            }
            return 0;
        });
        archiveWriterCalls().lockWait = std::chrono::milliseconds(300);
        first = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
    }
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.failure, Failure::Busy);
    EXPECT_EQ(second.reason, "l'archivio è in uso da un altro programma");
    EXPECT_EQ(second.message, "***  ATTENZIONE  *** l'archivio " + path
                                  + " non è stato scritto: l'archivio è in uso da un altro programma"
                                    "\rl'archivio sul disco è rimasto com'era"
                                    "\rriprova quando l'altro programma ha finito");
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_EQ(namesAfterSecond, namesDuring);
    EXPECT_EQ(namesDuring.size(), 4u) << "archive, backup, lock file and the new file";
    EXPECT_TRUE(namesDuring.count("ARCHIVIO.lock"));
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(readBytes(path), kNew);
    EXPECT_EQ(readBytes(path + ".bak"), kOld);
    EXPECT_EQ(namesIn(dir.path()), kArchiveAndBackup) << "the lock file is removed by its holder";
}

// Two writers adding a coupon each to one archive at the same moment, many
// times: either both coupons are in it, or one writer was told that the
// archive changed under it (or stayed busy) and the other's coupon is in it.
TEST(ReplaceArchiveFile, TwoWritersAtOnceNeverLoseACouponInSilence)
{
    const std::string kMine[2] = {"1__2__3__4__5__6__7__9__", "1__2__3__4__5__6__7__10_"};
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    int both = 0, refused = 0;
    for (int run = 0; run < 100; ++run) {
        writeBytes(path, kOld);
        ArchiveWriteResult results[2];
        // Both start together. A spin, not std::latch: MinGW's GCC 12 can
        // miss the wake-up of its waits.
        std::atomic<int> ready{0};
        auto writer = [&](int w) {
            ready.fetch_add(1);
            while (ready.load() < 2)
                std::this_thread::yield();
            const std::string before = readBytes(path);
            std::vector<std::string> lines;
            for (std::size_t at = before.find("\r\n") + 2; at < before.size(); at += 26)
                lines.push_back(before.substr(at, 24));
            lines.push_back(kMine[w]);
            results[w] = replaceArchiveFile(path, archiveText(lines), ArchiveSnapshot::of(before));
        };
        std::thread a(writer, 0), b(writer, 1);
        a.join();
        b.join();
        const std::string final = readBytes(path);
        for (int w = 0; w < 2; ++w) {
            if (results[w].ok) {
                EXPECT_NE(final.find(kMine[w]), std::string::npos) << "run " << run << ": writer " << w << " lost";
            } else {
                EXPECT_TRUE(results[w].failure == Failure::Changed || results[w].failure == Failure::Busy)
                    << "run " << run << ": " << results[w].message;
                EXPECT_EQ(final.find(kMine[w]), std::string::npos) << "run " << run;
            }
        }
        EXPECT_TRUE(results[0].ok || results[1].ok) << "run " << run;
        both += results[0].ok && results[1].ok;
        refused += !(results[0].ok && results[1].ok);
        EXPECT_EQ(namesIn(dir.path()), kArchiveAndBackup) << "run " << run;
    }
    EXPECT_EQ(both + refused, 100);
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
        {"changed since it was read", [](const TempFolder& d) { writeBytes(d.file("ARCHIVIO"), kOld + "\r\n"); },
         "ARCHIVIO", ArchiveSnapshot::of(kOld), Failure::Changed, "cambiato da un altro programma"},
        {"same size, other coupon",
         [](const TempFolder& d) { writeBytes(d.file("ARCHIVIO"), " 1 \r\n1__2__3__4__5__6__7__9__\r\n"); }, "ARCHIVIO",
         ArchiveSnapshot::of(kOld), Failure::Changed, "LISTA  ARCHIVIO lo legge di nuovo"},
        {"created by another program", [](const TempFolder& d) { writeBytes(d.file("ARCHIVIO"), kOld); }, "ARCHIVIO",
         ArchiveSnapshot::noFile(), Failure::Changed, "creato da un altro programma"},
    };
    for (const Case& k : cases) {
        TempFolder dir;
        k.setUp(dir);
        const std::set<std::string> before = namesIn(dir.path());
        const std::string path = dir.file(k.at);
        const ArchiveWriteResult r = replaceArchiveFile(path, kNew, k.expected);
        EXPECT_FALSE(r.ok) << k.what;
        EXPECT_EQ(r.failure, k.failure) << k.what;
        EXPECT_EQ(r.message.rfind("***  ATTENZIONE  *** ", 0), 0u) << r.message;
        EXPECT_NE(r.message.find(k.says), std::string::npos) << k.what << ": " << r.message;
        EXPECT_NE(r.message.find(shownArchivePath(path)), std::string::npos) << k.what << ": " << r.message;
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
        EXPECT_EQ(namesIn(fs::path(path).parent_path()), std::set<std::string>{"ARCHIVIO"}) << at;
    }
}

TEST(ReplaceArchiveFile, RemovesWhatKilledWritesLeftAndNothingElse)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld);
    for (const char* name : {"ARCHIVIO.nuovo-a1B2c3", "ARCHIVIO.nuovo-zzzzzz", "ARCHIVIO.nuovo-keep.txt",
                             "ARCHIVIO.nuovo-abc", "ALTRO.nuovo-a1B2c3", "ARCHIVIO.2024", "ARCHIVIO.lock"})
        writeBytes(dir.file(name), "leftover");
    const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
    ASSERT_TRUE(r.ok) << r.message;
    // A lock file left by a killed writer holds no lock: it is taken, then
    // removed as every lock file is.
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"ARCHIVIO", "ARCHIVIO.bak", "ARCHIVIO.nuovo-keep.txt",
                                                          "ARCHIVIO.nuovo-abc", "ALTRO.nuovo-a1B2c3", "ARCHIVIO.2024"}));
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
    EXPECT_NE(r.message.find("la copia di sicurezza " + shownArchivePath(path + ".bak")
                             + " non si può fare (al suo posto c'è una cartella)"),
              std::string::npos)
        << r.message;
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(namesIn(dir.path()), kArchiveAndBackup);
}

} // namespace
} // namespace trelivo
