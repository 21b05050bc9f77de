#include "archive/reader.h"

#include "archive/lines.h"
#include "archive/writer.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <sys/stat.h>

namespace trelivo {
namespace {

using testing::TempFolder;
using Kind = ArchiveError::Kind;

const Column kA{1, 2, 3, 4, 5, 6, 7, 8};
const Column kB{3, 7, 12, 15, 20, 24, 28, 32};

TEST(ParseArchive, EmptyArchive)
{
    for (const char* text : {" 0 \r\n", " 0 ", "0\n"}) {
        const ArchiveReadResult r = parseArchive(text);
        EXPECT_TRUE(r.ok) << r.error.message;
        EXPECT_TRUE(r.coupons.empty());
    }
}

TEST(ParseArchive, CrLfAndLfAndNothingAfterThePromisedLines)
{
    const std::string a = couponLine(kA), b = couponLine(kB);
    const std::string texts[] = {
        " 2 \r\n" + a + "\r\n" + b + "\r\n",
        " 2 \n" + a + "\n" + b + "\n",
        " 2 \r\n" + a + "\r\n" + b,                                     // no line end at the end
        " 2 \r\n" + a + "\r\n" + b + "\r\nrubbish\r\n99_99_\r\n",        // lines beyond are not read
        "\xEF\xBB\xBF 2 \r\n" + a + "\r\n" + b + "\r\n",               // an editor's byte-order mark
        "\t2\r\n" + a + "   \r\n" + b + "\r\n",                          // past character 24 is not read
    };
    for (const std::string& text : texts) {
        const ArchiveReadResult r = parseArchive(text);
        ASSERT_TRUE(r.ok) << r.error.message;
        EXPECT_EQ(r.coupons, (std::vector<Column>{kA, kB}));
    }
}

TEST(ParseArchive, DamagedFilesSayWhatAndWhereAndLoadNothing)
{
    const std::string a = couponLine(kA), b = couponLine(kB);
    struct Case { std::string text; Kind kind; int line; const char* says; };
    const Case cases[] = {
        {"", Kind::BadCount, 1, "manca il numero delle schedine"},
        {"\r\n" + a + "\r\n", Kind::BadCount, 1, "non è un numero"},
        {"tre\r\n", Kind::BadCount, 1, "«tre»"},
        {" 3 x\r\n", Kind::BadCount, 1, "non è un numero"},
        {a + "\r\n", Kind::BadCount, 1, "non è un numero"},
        {" 1000 \r\n", Kind::CountOutOfRange, 1, "(1000) non è tra 0 e 999"},
        {" -1 \r\n", Kind::CountOutOfRange, 1, "(-1)"},
        {" 99999999999999999999 \r\n", Kind::CountOutOfRange, 1, "non è tra 0 e 999"},
        {" 3 \r\n" + a + "\r\n" + b + "\r\n", Kind::ShortFile, 4, "dichiara 3 schedine ma ne contiene 2"},
        {" 1 \r\n", Kind::ShortFile, 2, "ne contiene 0"},
        {" 2 \r\n" + a + "\r\n3__7__12_15_20_24_28_33_\r\n", Kind::BadField, 3, "il campo 8 «33_»"},
        {" 1 \r\n1__2__3__4__5__6__7_____\r\n", Kind::BadField, 2, "il campo 8 «___»"},
        {" 1 \r\n0__2__3__4__5__6__7__8__\r\n", Kind::BadField, 2, "il campo 1 «0__»"},
        {" 1 \r\n1__2x_3__4__5__6__7__8__\r\n", Kind::BadField, 2, "il campo 2 «2x_»"},
        {" 1 \r\n1__2__3__4__5__6__7__8_\r\n", Kind::BadField, 2, "più corta di 24"},
        {" 2 \r\n" + a + "\r\n\r\n", Kind::BadField, 3, "più corta di 24"},
        {" 1 \r\n1__2__3__3__5__6__7__8__\r\n", Kind::NotAscending, 2, "il numero 3 è ripetuto"},
        {" 1 \r\n1__2__9__4__5__6__7__8__\r\n", Kind::NotAscending, 2, "(4 dopo 9)"},
    };
    for (const Case& k : cases) {
        const ArchiveReadResult r = parseArchive(k.text);
        EXPECT_FALSE(r.ok) << k.text;
        EXPECT_TRUE(r.coupons.empty()) << k.text;
        EXPECT_EQ(r.error.kind, k.kind) << k.text;
        EXPECT_EQ(r.error.line, k.line) << k.text;
        const std::string& m = r.error.message;
        EXPECT_EQ(m.rfind("***  ATTENZIONE  *** ", 0), 0u) << m;
        EXPECT_NE(m.find("alla riga " + std::to_string(k.line) + ":"), std::string::npos) << m;
        EXPECT_NE(m.find(k.says), std::string::npos) << m;
        EXPECT_NE(m.find("CREAZIONE ARCHIVIO"), std::string::npos) << m;
    }
}

TEST(ReadArchiveFile, MissingOrUnreadable)
{
    TempFolder dir;
    const ArchiveReadResult missing = readArchiveFile(dir.file("ARCHIVIO"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error.kind, Kind::Missing);
    EXPECT_EQ(missing.error.line, 0);
    EXPECT_NE(missing.error.message.find("non esiste"), std::string::npos) << missing.error.message;
    EXPECT_FALSE(std::filesystem::exists(dir.file("ARCHIVIO"))) << "reading must never create the file";

    std::filesystem::create_directory(dir.file("CARTELLA"));
    const ArchiveReadResult folder = readArchiveFile(dir.file("CARTELLA"));
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.error.kind, Kind::Unreadable);
    EXPECT_NE(folder.error.message.find("cartella"), std::string::npos) << folder.error.message;

    // A pipe in its place must not hang the program on the read.
    ASSERT_EQ(::mkfifo(dir.file("PIPE").c_str(), 0600), 0);
    EXPECT_EQ(readArchiveFile(dir.file("PIPE")).error.kind, Kind::Unreadable);
}

TEST(ReadArchiveFile, ADamagedFileIsLeftAsItWas)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    const std::string damaged = " 3 \r\n" + couponLine(kA) + "\r\n";
    testing::writeBytes(path, damaged);
    const auto stamp = std::filesystem::last_write_time(path);
    EXPECT_EQ(readArchiveFile(path).error.kind, Kind::ShortFile);
    EXPECT_EQ(testing::readBytes(path), damaged);
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

TEST(ArchiveRoundTrip, WriterThenReaderGivesTheSameCouponsInOrder)
{
    std::mt19937 rng(42);
    for (int size : {0, 1, 9, 10, 100, kMaxCoupons}) {
        std::vector<Column> coupons;
        std::vector<std::string> lines;
        for (int i = 0; i < size; ++i) {
            std::uint32_t mask = 0;
            while (std::popcount(mask) < kColumnSize)
                mask |= numberBit(static_cast<int>(rng() % kNumbers) + 1);
            coupons.push_back(columnFromMask(mask));
            lines.push_back(couponLine(coupons.back()));
        }
        TempFolder dir;
        const std::string path = dir.file("MIRALTO/ARCHIVIO");
        const ArchiveWriteResult w = replaceArchiveFile(path, archiveText(lines), ArchiveSnapshot::noFile());
        ASSERT_TRUE(w.ok) << w.message;
        const ArchiveReadResult r = readArchiveFile(path);
        ASSERT_TRUE(r.ok) << r.error.message;
        EXPECT_EQ(r.coupons, coupons) << size;
    }
}

} // namespace
} // namespace trelivo
