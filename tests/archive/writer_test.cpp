#include "archive/writer.h"

#include "archive/lines.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace trelivo {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

const std::string kOld = " 1 \r\n1__2__3__4__5__6__7__8__\r\n";
const std::string kNew = archiveText({"3__7__12_15_20_24_28_32_", "25_26_27_28_29_30_31_32_",
                                      "1__2__3__4__5__6__7__8__"});

std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(WriteArchiveFile, ReplacesTheWholeFileAndLeavesNothingElse)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld + std::string(500, 'x'));   // longer than what replaces it
    ::chmod(path.c_str(), 0640);
    const ArchiveWriteResult r = writeArchiveFile(path, kNew);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(readBytes(path), kNew);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"ARCHIVIO"});
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteArchiveFile, CreatesTheMissingFoldersAndAFirstArchiveFollowsTheUmask)
{
    TempFolder dir;
    const std::string path = dir.file("share/MIRALTO/ARCHIVIO");
    const mode_t before = ::umask(077);
    const ArchiveWriteResult r = writeArchiveFile(path, " 0 \r\n");
    ::umask(before);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(readBytes(path), " 0 \r\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(WriteArchiveFile, AnArchiveReachedThroughALinkStaysWhereItIs)
{
    TempFolder dir;
    fs::create_directory(dir.file("elsewhere"));
    writeBytes(dir.file("elsewhere/ARCHIVIO"), kOld);
    fs::create_symlink(dir.file("elsewhere/ARCHIVIO"), dir.file("ARCHIVIO"));
    const ArchiveWriteResult r = writeArchiveFile(dir.file("ARCHIVIO"), kNew);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(fs::is_symlink(dir.file("ARCHIVIO")));
    EXPECT_EQ(readBytes(dir.file("elsewhere/ARCHIVIO")), kNew);
}

TEST(WriteArchiveFile, AFailureHalfWayLeavesTheOldFileByteForByte)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    writeBytes(path, kOld);
    ArchiveWriteResult r;
    {
        FileSizeLimit limit(20);
        r = writeArchiveFile(path, kNew);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "il file supera la dimensione consentita");
    EXPECT_EQ(r.message.rfind("***  ATTENZIONE  *** l'archivio non è stato scritto: ", 0), 0u) << r.message;
    EXPECT_NE(r.message.find("rimasto com'era"), std::string::npos) << r.message;
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"ARCHIVIO"}) << "temporary file left behind";
}

TEST(WriteArchiveFile, FoldersThatCannotBeMadeOrUsed)
{
    TempFolder dir;
    writeBytes(dir.file("MIRALTO"), "not a folder");
    const ArchiveWriteResult throughFile = writeArchiveFile(dir.file("MIRALTO/ARCHIVIO"), kNew);
    EXPECT_FALSE(throughFile.ok);
    EXPECT_NE(throughFile.message.find("non si può creare"), std::string::npos) << throughFile.message;
    EXPECT_EQ(readBytes(dir.file("MIRALTO")), "not a folder");

    fs::create_directories(dir.file("ARCHIVIO/inside"));
    const ArchiveWriteResult ontoFolder = writeArchiveFile(dir.file("ARCHIVIO"), kNew);
    EXPECT_FALSE(ontoFolder.ok);
    EXPECT_NE(ontoFolder.message.find("cartella"), std::string::npos) << ontoFolder.message;
    EXPECT_TRUE(fs::is_directory(dir.file("ARCHIVIO/inside")));
}

} // namespace
} // namespace trelivo
