// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/reader.h"

#include "archive/lines.h"
#include "archive/writer.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <sys/stat.h>

namespace trelivo {
namespace {

using testing::TempFolder;
using Kind = ArchiveError::Kind;

using namespace std::string_literals;

// Checks how an archive is read, first as text through parseArchive, then as a file through
// readArchiveFile, and last together with the writer. A good archive gives its coupons in file
// order. A bad one gives no coupons but an error with a kind, a line number counted from 1 and an
// Italian message, whose exact wording these tests hold fixed. The two columns here are the
// coupons that most of the hand-made texts are built from.
const Column kA{1, 2, 3, 4, 5, 6, 7, 8};
const Column kB{3, 7, 12, 15, 20, 24, 28, 32};

TEST(ParseArchive, EmptyArchive)
{
    // Neither the spaces around the count nor a line end after it is required.
    for (const char* text : {" 0 \r\n", " 0 ", "0\n"}) {
        const ArchiveReadResult r = parseArchive(text);
        EXPECT_TRUE(r.ok) << r.error.message;
        EXPECT_TRUE(r.coupons.empty());
    }
}

TEST(ParseArchive, CrLfAndLfAndNothingAfterThePromisedLines)
{
    const std::string a = couponLine(kA), b = couponLine(kB);
    // The count decides how many lines are read, so with 2 promised, the text after the second
    // coupon cannot make the archive invalid.
    const std::string texts[] = {
        " 2 \r\n" + a + "\r\n" + b + "\r\n",
        " 2 \n" + a + "\n" + b + "\n",
        " 2 \r\n" + a + "\r\n" + b,                               // no line end at the end
        " 2 \r\n" + a + "\r\n" + b + "\r\nrubbish\r\n99_99_\r\n", // lines beyond are not read
        "\xEF\xBB\xBF 2 \r\n" + a + "\r\n" + b + "\r\n",          // an editor's byte-order mark
        "\t2\r\n" + a + "   \r\n" + b + "\r\n",                   // past character 24 is not read
    };
    for (const std::string& text : texts) {
        const ArchiveReadResult r = parseArchive(text);
        ASSERT_TRUE(r.ok) << r.error.message;
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(r.coupons, (std::vector<Column>{kA, kB}));
    }
}

// The string constructor can repeat one character only, while an escaped byte such as \x01 takes
// four. A count of zero gives an empty string.
std::string repeated(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(ParseArchive, DamagedFilesSayWhatAndWhereAndLoadNothing)
{
    const std::string a = couponLine(kA), b = couponLine(kB);
    struct Case {
        std::string text;
        Kind kind;
        int line;
        std::string says;
    };
    const Case cases[] = {
        {"", Kind::BadCount, 1, "manca il numero delle schedine"},
        {"\r\n" + a + "\r\n", Kind::BadCount, 1, "al posto del numero delle schedine c'è «»"},
        {"tre\r\n", Kind::BadCount, 1, "al posto del numero delle schedine c'è «tre»"},
        {" 3 x\r\n", Kind::BadCount, 1, "c'è « 3 x»"},
        {a + "\r\n", Kind::BadCount, 1, "c'è «1__2__3__4__5__6__7__8__»"},
        {" 1000 \r\n", Kind::CountOutOfRange, 1, "(1000) non è tra 0 e 999"},
        {" -1 \r\n", Kind::CountOutOfRange, 1, "(-1)"},
        // A count no number can hold is shown as it is written.
        {" 99999999999999999999 \r\n", Kind::CountOutOfRange, 1, "(99999999999999999999) non è tra 0 e 999"},
        {" 3 \r\n" + a + "\r\n" + b + "\r\n", Kind::ShortFile, 1,
         "è incompleto: la prima riga dichiara 3 schedine ma il file ne contiene solo 2"},
        {" 1 \r\n", Kind::ShortFile, 1, "la prima riga dichiara 1 schedine ma il file non ne contiene nessuna"},
        {" 2 \r\n" + a + "\r\n3__7__12_15_20_24_28_33_\r\n", Kind::BadField, 3,
         "l'8° numero della schedina «33_» non è un numero da 1 a 32"},
        {" 1 \r\n1__2__3__4__5__6__7_____\r\n", Kind::BadField, 2, "l'8° numero della schedina «___»"},
        {" 1 \r\n0__2__3__4__5__6__7__8__\r\n", Kind::BadField, 2, "il 1° numero della schedina «0__»"},
        {" 1 \r\n1__2x_3__4__5__6__7__8__\r\n", Kind::BadField, 2, "il 2° numero della schedina «2x_»"},
        {" 1 \r\n1__2__3__4__5__6__7__8_\r\n", Kind::BadField, 2, "più corta di 24"},
        {" 2 \r\n" + a + "\r\n\r\n", Kind::BadField, 3, "più corta di 24"},
        {" 1 \r\n5__5__7__8__9__10_11_12_\r\n", Kind::NotAscending, 2,
         "il numero 5 è ripetuto (1° e 2° numero della schedina)"},
        {" 1 \r\n1__2__3__3__5__6__7__8__\r\n", Kind::NotAscending, 2, "il numero 3 è ripetuto (3° e 4°"},
        {" 1 \r\n1__2__9__4__5__6__7__8__\r\n", Kind::NotAscending, 2, "(4 dopo 9, il 4° numero della schedina)"},
        // Bytes no box can show: a NUL, a CR, control bytes, a Latin-1
        // letter; valid UTF-8 text stays as it is; a long line is cut.
        {" 1 \r\n1__2__3__4__5__6__7__8\0_\r\n"s, Kind::BadField, 2, "«8\\x00_» non è"},
        {" 1 \r\n1__2__3__4__5__\r__7__8__\r\n", Kind::BadField, 2, "il 6° numero della schedina «\\x0D__»"},
        {" 1 \r\n1__2__3__4__5__6__7__\x01\x1b\x7f\r\n", Kind::BadField, 2, "«\\x01\\x1B\\x7F»"},
        {"tr\xe9\r\n", Kind::BadCount, 1, "«tr\\xE9»"},
        {"tr\xc3\xa9\r\n", Kind::BadCount, 1, "«tré»"},
        {std::string(60, 'x') + "\r\n", Kind::BadCount, 1, "«" + std::string(40, 'x') + "…»"},
        {" 1 \r\n" + std::string(20, '\x01') + "\r\n", Kind::BadField, 2,
         "la schedina «" + repeated("\\x01", 20) + "» è più corta"},
    };
    for (const Case& k : cases) {
        const ArchiveReadResult r = parseArchive(k.text);
        EXPECT_FALSE(r.ok) << k.text;
        EXPECT_TRUE(r.coupons.empty()) << k.text;
        EXPECT_EQ(r.error.kind, k.kind) << k.text;
        EXPECT_EQ(r.error.line, k.line) << k.text;
        const std::string& m = r.error.message;
        EXPECT_EQ(m.rfind("***  ATTENZIONE  *** l'archivio ", 0), 0u) << m;
        // A short file has no single damaged line, so its message says "è incompleto" instead.
        if (k.kind != Kind::ShortFile) {
            EXPECT_NE(m.find("è danneggiato alla riga " + std::to_string(k.line) + ": "), std::string::npos) << m;
        }
        EXPECT_NE(m.find(k.says), std::string::npos) << m;
        // The way out is to correct the line, never a new archive.
        EXPECT_NE(m.find("si può correggere con un editor di testo"), std::string::npos) << m;
        EXPECT_EQ(m.find("CREAZIONE ARCHIVIO"), std::string::npos) << m;
        EXPECT_EQ(m.find('\0'), std::string::npos) << m;
        // The single CR parts the fault from the advice. A CR copied raw from the file, as in the
        // case with a CR in the 6th field, would add a second one and break the message in the
        // wrong place.
        EXPECT_EQ(std::count(m.begin(), m.end(), '\r'), 1) << m;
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

    // The reasons the system gives are told in Italian, not in its own words.
    std::filesystem::create_symlink("GIRO", dir.file("GIRO"));
    // The link names itself as its target, so following it never arrives at a file.
    const std::string loop = readArchiveFile(dir.file("GIRO")).error.message;
    EXPECT_NE(loop.find("non si può leggere (i collegamenti del percorso formano un cerchio)"), std::string::npos)
        << loop;
    // 300 characters are more than the 255 bytes that common file systems allow for one name.
    const std::string longName = readArchiveFile(dir.file(std::string(300, 'a'))).error.message;
    EXPECT_NE(longName.find("(il nome del file è troppo lungo)"), std::string::npos) << longName;

    // A pipe in its place must not hang the program on the read.
    ASSERT_EQ(::mkfifo(dir.file("PIPE").c_str(), 0600), 0);
    EXPECT_EQ(readArchiveFile(dir.file("PIPE")).error.kind, Kind::Unreadable);
}

TEST(ReadArchiveFile, ADamagedFileIsLeftAsItWas)
{
    TempFolder dir;
    const std::string path = dir.file("ARCHIVIO");
    // Three coupons are promised and one is there, so reading fails only after the file has been
    // opened and parsed.
    const std::string damaged = " 3 \r\n" + couponLine(kA) + "\r\n";
    testing::writeBytes(path, damaged);
    const auto stamp = std::filesystem::last_write_time(path);
    EXPECT_EQ(readArchiveFile(path).error.kind, Kind::ShortFile);
    EXPECT_EQ(testing::readBytes(path), damaged);
    // The time is compared as well as the bytes, because writing the same content back would leave
    // the bytes equal.
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

// A damaged file's message names the file by its full path (its bytes
// shown safely) and, when there is one, the backup of the previous version.
TEST(ReadArchiveFile, TheMessageNamesTheFileAndItsBackup)
{
    TempFolder dir;
    // The byte E9 alone is not valid UTF-8, so the message has to show it as \xE9, while the path
    // used to open the file keeps the raw byte.
    const std::string folder = dir.file("caf\xe9");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/ARCHIVIO";
    testing::writeBytes(path, " 1 \r\n1__2__3__4__5__6__7__40_\r\n");
    const std::string shown = dir.path().string() + "/caf\\xE9/ARCHIVIO";

    std::string m = readArchiveFile(path).error.message;
    // The whole message is compared here, so without a backup there must be no line about one.
    EXPECT_EQ(m, "***  ATTENZIONE  *** l'archivio " + shown
                     + " è danneggiato alla riga 2: l'8° numero della "
                       "schedina «40_» non è un numero da 1 a 32\rla riga si può correggere con un editor di testo");

    // Creating this file is what adds the extra line; the damaged archive itself stays the same.
    testing::writeBytes(path + ".bak", " 0 \r\n");
    m = readArchiveFile(path).error.message;
    EXPECT_NE(m.find("\rla versione precedente dell'archivio è in " + shown + ".bak"), std::string::npos) << m;

    // Through a relative path the message still gives the whole one.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    m = readArchiveFile("ARCHIVIO").error.message;
    // The working folder belongs to the whole process, so it is set back before anything else
    // runs, and before the temporary folder is removed.
    std::filesystem::current_path(cwd);
    EXPECT_NE(m.find("l'archivio " + shown + " è danneggiato"), std::string::npos) << m;
    EXPECT_NE(readArchiveFile(dir.file("none")).error.message.find(dir.file("none") + " non esiste"),
              std::string::npos);
}

TEST(ArchiveRoundTrip, WriterThenReaderGivesTheSameCouponsInOrder)
{
    std::mt19937 rng(42);
    // The sizes go through counts of one, two and three digits, from the empty archive to the
    // largest one allowed.
    for (int size : {0, 1, 9, 10, 100, kMaxCoupons}) {
        std::vector<Column> coupons;
        std::vector<std::string> lines;
        for (int i = 0; i < size; ++i) {
            std::uint32_t mask = 0;
            // Repeated draws leave the mask unchanged, so the loop goes on until kColumnSize
            // different bits are set.
            while (std::popcount(mask) < kColumnSize)
                mask |= numberBit(static_cast<int>(rng() % kNumbers) + 1);
            coupons.push_back(columnFromMask(mask));
            lines.push_back(couponLine(coupons.back()));
        }
        TempFolder dir;
        const std::string path = dir.file("MIRALTO/ARCHIVIO");
        // The folder MIRALTO does not exist yet, so the writer has to make it. The snapshot says
        // that no file is expected at the path, which holds because each size gets a new temporary
        // folder.
        const ArchiveWriteResult w = replaceArchiveFile(path, archiveText(lines), ArchiveSnapshot::noFile());
        ASSERT_TRUE(w.ok) << w.message;
        const ArchiveReadResult r = readArchiveFile(path);
        ASSERT_TRUE(r.ok) << r.error.message;
        // Comparing the vectors checks the order and the number of the coupons as well as their
        // values.
        EXPECT_EQ(r.coupons, coupons) << size;
    }
}

} // namespace
} // namespace trelivo
