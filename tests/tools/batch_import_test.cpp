// SPDX-License-Identifier: GPL-3.0-or-later
// trelivo-batch import and run --profile: the built tool on draw files, an
// archive and a filter file, checked in its JSON, its exit code and on disk.

#include "archive/lines.h"
#include "system/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef TRELIVO_BATCH

#include "batch_tool.h"

namespace trelivo {
namespace {

namespace fs = std::filesystem;
using BatchImport = testing::BatchToolTest;

// Column k: k+1 .. k+8, distinct for k = 0..24.
Column col(int k) { return {k + 1, k + 2, k + 3, k + 4, k + 5, k + 6, k + 7, k + 8}; }

// One line of a draw file, with `before` as its first field, usually a date. The separator goes in
// only once the line has some text, so there is no leading semicolon: col(6) with 12/01/2025 gives
// 12/01/2025;7;8;9;10;11;12;13;14.
std::string lineOf(const Column& c, const std::string& before = "")
{
    std::string line = before;
    for (int n : c) {
        if (!line.empty())
            line += ';';
        line += std::to_string(n);
    }
    return line + "\n";
}

// Both ends are included: cols(0, 4) is five columns. They run in the order in which the tests
// expect the archive to hold them, oldest first.
std::vector<Column> cols(int from, int to)
{
    std::vector<Column> c;
    for (int k = from; k <= to; ++k)
        c.push_back(col(k));
    return c;
}

TEST_F(BatchImport, AddsPastTheOverlapAndReportsEveryCount)
{
    // The archive holds columns 0 to 4, oldest first, so its newest two are 3 and 4, the ones the
    // draw file ends with.
    const fs::path archive = writeArchive("ARCHIVIO", archiveOf(cols(0, 4)));
    // Newest first with dates: two new draws, then the archive's two newest.
    const fs::path draws = writeArchive("estr.csv", "Data;Numeri\n" + lineOf(col(6), "12/01/2025")
                                                        + lineOf(col(5), "11/01/2025") + "11/01/2025;1;2\n"
                                                        + lineOf(col(4), "10/01/2025") + lineOf(col(3), "09/01/2025"));
    const Outcome r = run("import '" + draws.string() + "' '" + archive.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    // Of the four recognised draws, two overlap the archive and are skipped and two are added: 5 +
    // 2 = 7 in total. written counts the whole archive, not just the new draws, and turned says
    // that the newest-first file was reversed.
    EXPECT_EQ(r.out, "{\"added\":2,\"backup\":\"" + archive.string()
                         + ".bak\",\"dates\":\"in-order\",\"doppioni\":0,\"dropped\":0,\"empty\":0,"
                           "\"format\":\"lines\",\"heading\":1,\"mode\":\"append\",\"order\":\"dates\",\"overlap\":2,"
                           "\"recognised\":4,\"refused\":[{\"line\":4,\"reason\":\"contiene 2 numeri invece di 8\","
                           "\"text\":\"11/01/2025;1;2\"}],\"refusedCount\":1,\"refusedMore\":0,\"repeats\":0,"
                           "\"skipped\":2,\"total\":7,\"totsk\":7,\"turned\":true,\"written\":7}\n");
    // The bytes on disk are compared as well as the report: the new draws must follow the old
    // ones, oldest first, with the refused line left out.
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(0, 6)));

    // Again: nothing new, nothing written, exit 0.
    const Outcome again = run("import '" + draws.string() + "' '" + archive.string() + "'");
    EXPECT_EQ(again.code, 0) << again.err;
    // All four draws are now in the archive, so the overlap takes up the whole file and the
    // archive keeps its bytes.
    EXPECT_NE(again.out.find("\"added\":0"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("\"written\":0"), std::string::npos) << again.out;
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(0, 6)));
}

TEST_F(BatchImport, OrderReplaceAndTheLimit)
{
    const fs::path archive = writeArchive("ARCHIVIO", archiveOf(cols(0, 2)));
    // Three draws, newest first, with no dates from which the direction could be worked out.
    const fs::path undated = writeArchive("u.txt", lineOf(col(12)) + lineOf(col(11)) + lineOf(col(10)));
    const std::string both = " '" + undated.string() + "' '" + archive.string() + "'";

    // Without dates the order must be said.
    Outcome r = run("import" + both);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("have no dates: say with --order"), std::string::npos) << r.err;
    // A word that is no known order is refused with the same exit code as a missing one.
    EXPECT_EQ(run("import" + both + " --order sideways").code, 2);
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(0, 2)));

    // With --replace the old three coupons go, and newest-first turns 12, 11, 10 into 10, 11, 12.
    r = run("import" + both + " --order newest-first --replace");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"mode\":\"replace\""), std::string::npos) << r.out;
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(10, 12)));

    // 1000 draws: beyond 999 only with --keep-newest.
    std::string many;
    // The draws are also kept as columns, so that the expected archive can be built from the same
    // data.
    std::vector<Column> all;
    for (int a = 1; a <= 25; ++a)
        for (int b = a + 1; b <= 25; ++b)
            for (int c = b + 1; c <= 25 && all.size() < 1000; ++c) {
                // Three increasing numbers from 1 to 25 plus a constant tail from 26 to 30: each
                // draw is a valid column and no two are alike, so none can drop out as a repeat.
                // There are 2300 such triples; the size test in the inner loop stops at 1000.
                all.push_back({a, b, c, 26, 27, 28, 29, 30});
                many += lineOf(all.back());
            }
    const fs::path big = writeArchive("big.txt", many);
    const std::string bigArgs = " '" + big.string() + "' '" + archive.string() + "' --order oldest-first --replace";
    r = run("import" + bigArgs);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("would hold 1000 coupons, more than 999: nothing written"), std::string::npos) << r.err;
    // The limit is checked before anything is written, so even with --replace the archive still
    // holds the earlier three coupons.
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(10, 12)));
    r = run("import" + bigArgs + " --keep-newest");
    EXPECT_EQ(r.code, 0) << r.err;
    // The file is oldest first, so the one draw over the limit is the first line; the expected
    // archive starts from the second.
    EXPECT_NE(r.out.find("\"dropped\":1,"), std::string::npos) << r.out;
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(std::vector<Column>(all.begin() + 1, all.end())));
}

TEST_F(BatchImport, FilesThatGiveNothing)
{
    // Kept as bytes, so that after each case the archive can be compared exactly.
    const std::string good = archiveOf(cols(0, 2));
    const fs::path archive = writeArchive("ARCHIVIO", good);
    // A good draw file for the cases in which the archive is what goes wrong.
    const fs::path draws = writeArchive("d.txt", lineOf(col(9), "01/02/2025"));
    struct Case {
        const char* name;
        std::string args;
        int code;
        const char* said; // on standard error
    };
    const std::string a = " '" + archive.string() + "'";
    // Exit 2 is for a command line or a draw file of the wrong kind, exit 1 for a file that cannot
    // be read or an archive that cannot be used. The contents with zero bytes are built with an
    // explicit length, since a plain C string would end at the first zero. The UTF-16 literal is
    // split so that the digits after an escape are not read as part of it. An archive path below a
    // regular file cannot exist.
    const Case cases[] = {
        {"no draw", "'" + writeArchive("x.txt", "ESTRAZIONI\n1 2 3\n").string() + "'" + a, 2, "no line of"},
        {"not text", "'" + writeArchive("b.bin", std::string("1 2\0\0", 5)).string() + "'" + a, 2, "is no text file"},
        {"UTF-16",
         "'"
             + writeArchive("u.txt", std::string("\xFF\xFE"
                                                 "1\0 \0"
                                                 "2\0",
                                                 8))
                   .string()
             + "'" + a,
         2, "is UTF-16 text: save it as UTF-8 or Latin-1"},
        {"no such file", "'" + (dir_ / "none.txt").string() + "'" + a, 1, "cannot be read"},
        {"damaged archive", "'" + draws.string() + "' '" + writeArchive("ROTTO", " 2 \r\n1__2__3__\r\n").string() + "'",
         1, ""},
        {"archive in a file's place", "'" + draws.string() + "' '" + (draws / "ARCHIVIO").string() + "'", 1, ""},
        {"one argument", "'" + draws.string() + "'", 2, "import takes FILE ARCHIVE"},
    };
    for (const Case& c : cases) {
        const Outcome r = run("import " + c.args);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << ": " << r.err;
        // Checked after each case, so a case that changes the archive is named in the failure.
        EXPECT_EQ(testing::readBytes(archive.string()), good) << c.name;
    }
    // An import that writes leaves the old archive beside it with this ending; its absence shows
    // that no case got as far as writing.
    EXPECT_FALSE(fs::exists(archive.string() + ".bak"));
}

// Two downloads joined (draws 0-14 and 10-20, each under its heading): the
// eleven draws on both are written once.
TEST_F(BatchImport, RepeatedDrawsAreWrittenOnceAndAContradictionWritesNothing)
{
    const fs::path archive = writeArchive("ARCHIVIO", archiveOf(cols(0, 1)));
    std::string joined;
    // The first part has 15 draws and the second 11, so 26 draw lines. Columns 10 to 14 occur in
    // both with the same dates, which gives 5 repeats and 26 - 5 = 21 distinct draws. The second
    // heading falls in the middle of the joined file.
    for (const auto& [from, to] : {std::pair{0, 14}, std::pair{10, 20}}) {
        joined += "Data;N1;N2;N3;N4;N5;N6;N7;N8\n";
        for (int k = from; k <= to; ++k)
            joined += lineOf(col(k), std::to_string(k + 1) + "/03/2025");
    }
    const fs::path draws = writeArchive("joined.csv", joined);
    const Outcome r = run("import '" + draws.string() + "' '" + archive.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"doppioni\":5,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"recognised\":21,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"written\":21}"), std::string::npos) << r.out;
    // Columns 0 and 1 were in the archive already, so the 21 draws of the file make up the whole
    // result.
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(0, 20)));

    const std::string before = testing::readBytes(archive.string());
    const fs::path contradiction = writeArchive("c.csv", lineOf(col(21), "01/04/2025") + lineOf(col(22), "02/04/2025")
                                                             + lineOf(col(23), "01/04/2025"));
    const Outcome c = run("import '" + contradiction.string() + "' '" + archive.string() + "'");
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.err.find("will not do: le righe 1 e 3 hanno la stessa data (01/04/2025) ma numeri diversi: nothing "
                         "written"),
              std::string::npos)
        << c.err;
    // The report is still printed on this refusal, so a calling program can find the two lines
    // without parsing the message.
    EXPECT_NE(c.out.find("\"conflict\":{\"lines\":[1,3],"), std::string::npos) << c.out;
    EXPECT_EQ(testing::readBytes(archive.string()), before);
}

// Dates that do not run one way in line order: day and month swapped when
// that reading runs one way, otherwise --order is needed.
TEST_F(BatchImport, DatesOutOfTheOrderOfTheLines)
{
    // An empty archive has no overlap to line up with, so the order comes from the dates or the
    // option alone.
    const fs::path archive = writeArchive("ARCHIVIO", archiveOf({}));
    // Read day first these are 1 May, 1 December and 2 February, which rise and then fall. Read
    // month first they are 5 January, 12 January and 2 February, which rise throughout, so that
    // reading is taken.
    const fs::path swapped = writeArchive("us.csv", lineOf(col(0), "01/05/2025") + lineOf(col(1), "01/12/2025")
                                                        + lineOf(col(2), "02/02/2025"));
    Outcome r = run("import '" + swapped.string() + "' '" + archive.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"dates\":\"day-month-swapped\""), std::string::npos) << r.out;
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(0, 2)));

    // The days run 5, 20, 10, and swapping does not help because there is no month 20.
    const fs::path mixed = writeArchive("m.csv", lineOf(col(5), "05/01/2025") + lineOf(col(4), "20/01/2025")
                                                     + lineOf(col(3), "10/01/2025"));
    const std::string args = " '" + mixed.string() + "' '" + archive.string() + "' --replace";
    r = run("import" + args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("do not run one way in the order of its lines"), std::string::npos) << r.err;
    // A refusal under --replace must leave the old archive in place.
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(0, 2)));
    // The option goes by the lines, not by the dates: columns 5, 4, 3 reversed give 3, 4, 5,
    // whereas sorting by date would give 5, 3, 4.
    r = run("import" + args + " --order newest-first");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"dates\":\"out-of-line-order\""), std::string::npos) << r.out;
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(3, 5)));
}

// A results page copied whole; a first line that may be a heading is
// skipped unless --take-first-line.
TEST_F(BatchImport, AResultsPageAndAFirstLineThatMayBeAHeading)
{
    const fs::path archive = writeArchive("ARCHIVIO", archiveOf({}));
    // Each line mixes the draw number, the date and the Jolly with the eight numbers, and none of
    // the extras may end up in the column. The later draw comes first, so the archive receives
    // column 1 and then column 2.
    const fs::path page = writeArchive("pagina.txt", "Estrazione n. 3 del mar 03/03/2026: 3 - 4 - 5 - 6 - 7 - 8 - 9 - 10 "
                                                     "Jolly 1\nConcorso 2 del 1 mar 2026: 2 3 4 5 6 7 8 9 Jolly 5\n");
    Outcome r = run("import '" + page.string() + "' '" + archive.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(1, 2)));

    // The numbers 1 to 8 can be the titles of eight fields or a real draw, column 0. The tool
    // cannot tell, so it leaves the line out, warns on standard error and puts the decision in the
    // report.
    const fs::path titled = writeArchive("t.txt", "1 2 3 4 5 6 7 8\n" + lineOf(col(4)) + lineOf(col(5)));
    const std::string args = " '" + titled.string() + "' '" + archive.string() + "' --replace --order oldest-first";
    r = run("import" + args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("line 1 of"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"taken\":false"), std::string::npos) << r.out;
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(4, 5)));
    r = run("import" + args + " --take-first-line");
    EXPECT_EQ(r.code, 0) << r.err;
    // The same file with the option set gains column 0 in front, and that is the sole difference.
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf({col(0), col(4), col(5)}));
}

// A large file of junk: every refused line counted, the first 100 listed.
TEST_F(BatchImport, JunkIsCountedAndTheFirstLinesListed)
{
    const fs::path archive = writeArchive("ARCHIVIO", archiveOf({}));
    std::string junk = lineOf(col(0));
    for (int k = 0; k < 20000; ++k)
        junk += "1 2 3 4\n";
    const Outcome r = run("import '" + writeArchive("junk.txt", junk).string() + "' '" + archive.string()
                          + "' --order oldest-first");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"refusedCount\":20000,\"refusedMore\":19900,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"line\":101,"), std::string::npos);
    EXPECT_EQ(r.out.find("{\"line\":102,"), std::string::npos);
    // The report stays short however large the junk is: under one byte for each refused line.
    EXPECT_LT(r.out.size(), 20000u);

    // The largest draw file read is 16 MB; one byte more is no draw file.
    std::string big = lineOf(col(0));
    // Newlines pad the file to exactly 16 x 1024 x 1024 bytes, so that its size is the one thing
    // being tested.
    big.resize(std::size_t{16} << 20, '\n');
    const fs::path largest = writeArchive("16mb.txt", big);
    const Outcome atLimit = run("import '" + largest.string() + "' '" + archive.string() + "' --order oldest-first");
    EXPECT_EQ(atLimit.code, 0) << atLimit.err;
    big += '\n';
    const fs::path beyond = writeArchive("beyond.txt", big);
    const Outcome overLimit = run("import '" + beyond.string() + "' '" + archive.string() + "' --order oldest-first");
    EXPECT_EQ(overLimit.code, 1);
    EXPECT_NE(overLimit.err.find("larger than 16 MB"), std::string::npos) << overLimit.err;
}

// The archive written but the report lost (a full disk): a code of its own.
TEST_F(BatchImport, AnArchiveWrittenWhoseReportIsLost)
{
    // Writes to this device fail as on a full disk. It is a Linux device, so the test is skipped
    // where it is absent.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const fs::path archive = writeArchive("ARCHIVIO", archiveOf(cols(0, 1)));
    const fs::path draws = writeArchive("d.txt", lineOf(col(1)) + lineOf(col(2)));
    // The command is built here because standard output has to go to the device, while the message
    // on standard error is kept in a file.
    const std::string command = std::string("'") + TRELIVO_BATCH + "' import '" + draws.string() + "' '"
                                + archive.string() + "' --order oldest-first >/dev/full 2>'" + (dir_ / "e").string()
                                + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Code 3 tells a caller that the archive has changed although no report arrived, so a failure
    // here must not be taken for nothing done.
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(testing::readBytes((dir_ / "e").string()).find("was written (3 coupons), but its report was not"),
              std::string::npos);
    // Column 1 was there already and column 2 is new, which makes the three coupons named in the
    // message.
    EXPECT_EQ(testing::readBytes(archive.string()), archiveOf(cols(0, 2)));
    // Nothing new: nothing written, and the lost report is exit 1.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
}

TEST_F(BatchImport, RunTakesTheBoundsAndShapesFromAProfile)
{
    const fs::path archive = writeArchive("ARCHIVIO", archiveOf(cols(0, 5)));
    // Two bounds and the shapes are moved away from the defaults; a profile equal to the defaults
    // could be ignored without the test noticing.
    FilterSettings s;
    s.limitifiltri[SommaMax] = 120;
    s.limitifiltri[IntsingMax] = 3;
    s.formeammesse = {true, true, false, false, true, false, false, true};
    const fs::path profile = writeArchive("miei.trelivo-filtri", testing::profileOf(s));
    // The same settings spelled as options: the bounds in index order joined by commas, and the
    // shapes as one digit per flag, here 11001001.
    std::string bounds, shapes;
    for (int i = 0; i < kBounds; ++i) {
        if (i > 0)
            bounds += ',';
        bounds += std::to_string(s.limitifiltri[std::size_t(i)]);
    }
    for (bool f : s.formeammesse)
        shapes += f ? "1" : "0";

    const std::string system = "run '" + archive.string() + "' --fixed 1,5 --variable 3,9,14,20,27,29,31,32";
    const Outcome byProfile = run(system + " --profile '" + profile.string() + "'");
    // The options serve as the reference, so the two ways of giving the filters must print
    // identical output.
    const Outcome byOptions = run(system + " --bounds " + bounds + " --shapes " + shapes);
    EXPECT_EQ(byProfile.code, 0) << byProfile.err;
    EXPECT_EQ(byProfile.out, byOptions.out);
    EXPECT_NE(byProfile.out, run(system).out); // the profile did change something

    // A profile already carries the shapes, so giving them a second time is refused rather than
    // one silently winning.
    EXPECT_EQ(run(system + " --profile '" + profile.string() + "' --shapes 11111111").code, 2);
    // Well-formed JSON that is no filter file is a wrong argument, exit 2; a profile that does not
    // exist is a file failure, exit 1.
    const Outcome bad = run(system + " --profile '" + writeArchive("rotto.json", "{\"a\": 1}").string() + "'");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("non è un file di filtri di trelivo"), std::string::npos) << bad.err;
    EXPECT_EQ(run(system + " --profile '" + (dir_ / "none.json").string() + "'").code, 1);
}

} // namespace
} // namespace trelivo

#endif
