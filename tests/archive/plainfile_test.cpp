// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/plainfile.h"

#include "test_files.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <filesystem>
#include <string>

namespace trelivo {
namespace {

// Checks that readPlainFile gives 0 and the bytes of a regular file within the limit, and an errno
// value for a file too large, a missing path, a folder, a pipe or a device.
TEST(PlainFile, ReadsARegularFileUpToItsLimit)
{
    const testing::TempFolder folder;
    const std::string path = (folder.path() / "f.txt").string();
    testing::writeBytes(path, "12345");
    std::string bytes;
    EXPECT_EQ(readPlainFile(path, 5, bytes), 0);
    EXPECT_EQ(bytes, "12345");
    // The limit itself is allowed: five bytes pass with 5 and fail with 4.
    EXPECT_EQ(readPlainFile(path, 4, bytes), EFBIG);
    testing::writeBytes(path, "");
    EXPECT_EQ(readPlainFile(path, 4, bytes), 0);
    EXPECT_TRUE(bytes.empty());
}

TEST(PlainFile, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    const testing::TempFolder folder;
    std::string bytes;
    EXPECT_EQ(readPlainFile((folder.path() / "none").string(), 10, bytes), ENOENT);
    EXPECT_EQ(readPlainFile(folder.path().string(), 10, bytes), EISDIR);
#ifndef _WIN32
    // A pipe with no writer: its opening would wait for one.
    const std::string pipe = (folder.path() / "p").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The refusal must come before a blocking open, or this test would never end.
    EXPECT_EQ(readPlainFile(pipe, 10, bytes), EINVAL);
    if (std::filesystem::exists("/dev/zero")) {
        // This device never reaches an end of file.
        EXPECT_EQ(readPlainFile("/dev/zero", 10, bytes), EINVAL);
    }
#endif
}

} // namespace
} // namespace trelivo
