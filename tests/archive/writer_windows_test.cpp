// SPDX-License-Identifier: GPL-3.0-or-later
// The archive writer on Windows: the archive's own path spelt either way,
// the read-only attribute, and an archive another program holds open.
#include "archive/writer.h"

#include "archive/lines.h"
#include "archive/writer_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace trelivo {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using Failure = ArchiveWriteResult::Failure;

const std::string kOld = " 1 \r\n1__2__3__4__5__6__7__8__\r\n";
const std::string kNew = archiveText({"3__7__12_15_20_24_28_32_", "1__2__3__4__5__6__7__8__"});

// The program spells the path C:\MIRALTO\ARCHIVIO in one place and
// c:\miralto\archivio in another: both reach one file, and its backup.
TEST(ReplaceArchiveFileWindows, BothSpellingsOfThePathReachOneFile)
{
    TempFolder dir;
    const std::string upper = dir.path().string() + "\\MIRALTO\\ARCHIVIO";
    const std::string lower = dir.path().string() + "\\miralto\\archivio";
    ASSERT_TRUE(replaceArchiveFile(upper, kOld, ArchiveSnapshot::noFile()).ok);
    ArchiveSnapshot seen;
    ASSERT_EQ(takeArchiveSnapshot(lower, seen), 0);
    EXPECT_EQ(seen, ArchiveSnapshot::of(kOld));
    const ArchiveWriteResult r = replaceArchiveFile(lower, kNew, seen);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(readBytes(upper), kNew);
    EXPECT_EQ(readBytes(upper + ".bak"), kOld);
    EXPECT_EQ(namesIn(dir.file("MIRALTO")).size(), 2u) << "the archive and its backup, nothing else";
    EXPECT_EQ(shownArchivePath(upper).find('/'), std::string::npos) << shownArchivePath(upper);
}

TEST(ReplaceArchiveFileWindows, AReadOnlyArchiveIsRefusedAndNotTouched)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld);
    ASSERT_TRUE(::SetFileAttributesW(fs::path(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
    ::SetFileAttributesW(fs::path(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, Failure::Protected);
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"ARCHIVIO"});
}

// Another program has the archive open and lets no one rename it for the
// whole second the writer tries (Windows refuses the rename then; Wine lets
// it happen): either way the archive's path holds a whole file, the old or
// the new, and the backup is the old.
TEST(ReplaceArchiveFileWindows, AnArchiveHeldOpenStaysWhole)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld);
    const HANDLE held = ::CreateFileW(fs::path(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ArchiveWriteResult r = replaceArchiveFile(path, kNew, ArchiveSnapshot::of(kOld));
    ::CloseHandle(held);
    EXPECT_EQ(readBytes(path), r.ok ? kNew : kOld) << r.message;
    if (!r.ok) {
        EXPECT_NE(r.message.find("rimasto com'era"), std::string::npos) << r.message;
    }
    EXPECT_EQ(readBytes(path + ".bak"), kOld);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"ARCHIVIO", "ARCHIVIO.bak"}));
}

} // namespace
} // namespace trelivo
