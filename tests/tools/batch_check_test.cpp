// SPDX-License-Identifier: GPL-3.0-or-later
// trelivo-batch check and run --cover end to end: the JSON of the built tool
// on hand-worked columns and coupons, the guarantee of the reduction checked
// on the JSON read back, and the refusals.

#include "archive/lines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifdef TRELIVO_BATCH

#include "batch_tool.h"

namespace trelivo {
namespace {

namespace fs = std::filesystem;

// Against the coupon 1..8 the columns hit 8, 7, 5 and 0 times. On the
// archive: coupon 1 is column 1 (8); coupon 2 shares only 9 with column 2
// (1); coupon 3 shares 1 2 3 4 5 21 22 with column 3 (7); coupon 4 shares
// six with column 4 (6).
const char* const kColumnsText = "1 2 3 4 5 6 7 8\r\n1 2 3 4 5 6 7 9\r\n1 2 3 4 5 20 21 22\r\n"
                                 "10 12 14 16 18 20 22 24\r\n";
// The same four columns under a heading row, with semicolons. The tests expect the same JSON as
// for the plain text, so the heading must not be counted: column 1 stays the line after it and the
// total stays 4.
const char* const kColumnsCsv = "n1;n2;n3;n4;n5;n6;n7;n8\r\n1;2;3;4;5;6;7;8\r\n1;2;3;4;5;6;7;9\r\n"
                                "1;2;3;4;5;20;21;22\r\n10;12;14;16;18;20;22;24\r\n";
// Kept in this order because the expected JSON names coupons by their place, counted from 1.
const std::vector<Column> kCoupons{
    {1, 2, 3, 4, 5, 6, 7, 8},
    {9, 11, 13, 15, 17, 19, 23, 25},
    {1, 2, 3, 4, 5, 21, 22, 23},
    {10, 12, 14, 16, 18, 20, 23, 25},
};

// Fixture for check and run --cover. The inherited helpers write files into the test folder and
// run the tool; these two turn them into pieces of a command line.
class BatchCheck : public testing::BatchToolTest {
protected:
    fs::path archive(const std::vector<Column>& coupons) const { return writeCoupons(coupons); }
    // Arguments travel as one string, so a path needs the quotes to remain a single argument. The
    // path itself must hold no single quote.
    std::string quoted(const fs::path& p) const { return "'" + p.string() + "'"; }
};

TEST_F(BatchCheck, HitsOnACouponAndOnTheArchive)
{
    const fs::path text = writeArchive("colonne.txt", kColumnsText);
    const fs::path csv = writeArchive("colonne.csv", kColumnsCsv);
    // byHits is indexed by hits, 0 to 8: the columns with 0, 5, 7 and 8 hits put a 1 at those
    // places, and the entries add up to the 4 columns. Column 4, with 0 hits, is missing from best
    // and is the one counted in threeOrFewer.
    const std::string onCoupon =
        "{\"best\":[{\"column\":1,\"hits\":8,\"numbers\":[1,2,3,4,5,6,7,8]},"
        "{\"column\":2,\"hits\":7,\"numbers\":[1,2,3,4,5,6,7,9]},"
        "{\"column\":3,\"hits\":5,\"numbers\":[1,2,3,4,5,20,21,22]}],"
        "\"byHits\":[1,0,0,0,0,1,0,1,1],\"columns\":4,\"coupon\":[1,2,3,4,5,6,7,8],\"threeOrFewer\":1}\n";
    // In these entries numbers holds the coupon's numbers, not the column's: the second ends in
    // 21,22,23 where column 3 has 20,21,22. Coupon 2, whose best is 1 hit, is left out of best and
    // appears just as the 1 at index 1 of byBestHit.
    const std::string onArchive = "{\"best\":[{\"column\":1,\"coupon\":1,\"hits\":8,\"numbers\":[1,2,3,4,5,6,7,8]},"
                                  "{\"column\":3,\"coupon\":3,\"hits\":7,\"numbers\":[1,2,3,4,5,21,22,23]},"
                                  "{\"column\":4,\"coupon\":4,\"hits\":6,\"numbers\":[10,12,14,16,18,20,23,25]}],"
                                  "\"byBestHit\":[0,1,0,0,0,0,1,1,1],\"columns\":4,\"totsk\":4}\n";
    for (const fs::path& file : {text, csv}) {
        // The coupon is typed from 8 down to 1 while the expected JSON lists it from 1 up, so the
        // order of typing must not reach the output.
        Outcome r = run("check " + quoted(file) + " --coupon 8,7,6,5,4,3,2,1");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, onCoupon) << file;
        r = run("check " + quoted(file) + " --archive " + quoted(archive(kCoupons)));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, onArchive) << file;
    }
}

TEST_F(BatchCheck, Refusals)
{
    const std::string columns = quoted(writeArchive("colonne.txt", kColumnsText));
    const std::string bad = quoted(writeArchive("rotto.txt", "1 2 3 4 5 6 7 8\n1 2 3 4 5 6 7\n"));
    // An archive that is well formed but holds no coupons. The file name is in capitals, so the
    // lower-case word looked for below cannot be matched by the path alone.
    const std::string empty = quoted(writeArchive("VUOTO", archiveText({})));
    const std::string coupons = quoted(archive(kCoupons));
    struct Case {
        std::string args;
        int code;
        std::string says;
    };
    // Exit 2 stands for a command line that cannot be accepted, exit 1 for a file that is
    // malformed, missing or empty. The first two cases give neither source of coupons and then
    // both; the malformed file has seven numbers on its second line, which the message must name.
    const Case cases[] = {
        {"check " + columns, 2, "either --coupon or --archive"},
        {"check " + columns + " --coupon 1,2,3,4,5,6,7,8 --archive " + coupons, 2, "either --coupon or --archive"},
        {"check " + columns + " --coupon 1,2,3,4,5,6,7", 2, "eight distinct numbers"},
        {"check " + columns + " --coupon 1,2,3,4,5,6,7,33", 2, "eight distinct numbers"},
        {"check " + bad + " --coupon 1,2,3,4,5,6,7,8", 1, "alla riga 2"},
        {"check '" + (dir_ / "none").string() + "' --coupon 1,2,3,4,5,6,7,8", 1, "none"},
        {"check " + columns + " --archive " + empty, 1, "vuoto"},
        {"check " + columns + " --archive '" + (dir_ / "none").string() + "'", 1, "non esiste"},
        {"run " + coupons + " --variable 1,2,3,4,5,6,7,8,9 --cover 3", 2, "--cover takes 7, 6, 5 or 4"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        // A refusal leaves standard output empty, so a program reading the JSON gets no partial
        // result.
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
}

// Every accepted column shares at least m numbers with a chosen one, read
// from the JSON; the chosen places and lines name accepted columns.
TEST_F(BatchCheck, RunWithCoverAddsAChoiceThatKeepsTheGuarantee)
{
    const std::string coupons = quoted(archive(kCoupons));
    for (int m : {7, 6, 5, 4}) {
        const Outcome r = run("run " + coupons
                              + " --fixed 1,5 --variable 3,9,12,14,17,20,24,27,29,31 --shapes 11111111"
                                " --cover "
                              + std::to_string(m));
        ASSERT_EQ(r.code, 0) << r.err;
        const QJsonObject out = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
        const QJsonArray accepted = out[QStringLiteral("accepted")].toArray();
        const QJsonObject cover = out[QStringLiteral("cover")].toObject();
        // With a handful of accepted columns the guarantee would hold almost by itself, so the
        // test insists on a list of some length first.
        ASSERT_GT(accepted.size(), 20);
        EXPECT_EQ(cover[QStringLiteral("m")].toInt(), m);
        const QJsonArray chosen = cover[QStringLiteral("chosen")].toArray();
        ASSERT_FALSE(chosen.isEmpty());
        // Asserted rather than expected, because the loop below uses one index for both arrays.
        ASSERT_EQ(cover[QStringLiteral("columns")].toArray().size(), chosen.size());
        for (qsizetype k = 0; k < chosen.size(); ++k) {
            // Places count from 1, so place 1 is accepted[0]; the same shift applies to the lines.
            const int place = chosen[k].toInt();
            EXPECT_EQ(cover[QStringLiteral("columns")].toArray()[k], accepted[place - 1]);
            EXPECT_EQ(cover[QStringLiteral("lines")].toArray()[k], out[QStringLiteral("lines")].toArray()[place - 1]);
        }
        // The guarantee is recomputed by brute force, each accepted column against each chosen
        // one, without relying on the covered count the tool reports. A chosen column covers
        // itself with 8 common numbers.
        for (const QJsonValue& a : accepted) {
            bool covered = false;
            for (const QJsonValue& c : cover[QStringLiteral("columns")].toArray()) {
                int common = 0;
                // The numbers of a column are distinct, so counting those found in the other
                // column gives the size of the intersection. For m = 7, two columns that differ in
                // one number share 7 and pass; two that differ in two numbers share 6 and do not.
                for (const QJsonValue& x : a.toArray())
                    common += c.toArray().contains(x);
                covered = covered || common >= m;
            }
            EXPECT_TRUE(covered) << "m = " << m;
        }
        // Without a budget the reduction has to reach all accepted columns, so of and covered both
        // equal the length of the list.
        EXPECT_EQ(cover[QStringLiteral("of")].toInt(), accepted.size());
        EXPECT_EQ(cover[QStringLiteral("covered")].toInt(), accepted.size());
        EXPECT_GE(cover[QStringLiteral("lowerBound")].toInt(), 1);
        // A lower bound above the size of a cover that was actually found would be a
        // contradiction.
        EXPECT_LE(cover[QStringLiteral("lowerBound")].toInt(), chosen.size());
    }
    // A run stopped at the 501st column has nothing to reduce.
    const Outcome r = run("run " + coupons
                          + " --variable 2,3,5,6,7,9,10,11,13,14,15,17,18,19,21,23,25,27,29,31"
                            " --shapes 11111111 --cover 6");
    // Not a refusal: the run succeeds and prints its list, cover is null, and the explanation goes
    // to standard error.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"cover\":null"), std::string::npos);
    EXPECT_NE(r.out.find("\"stopped\":true"), std::string::npos);
    EXPECT_NE(r.err.find("no reduction"), std::string::npos) << r.err;
}

// --every reduces every accepted column of a run that stops at the 501st,
// which lists as before; --budget keeps at most B columns and says how
// many accepted columns they cover.
TEST_F(BatchCheck, RunWithEveryAndBudgetReducesEveryAcceptedColumn)
{
    const std::string coupons = quoted(archive(kCoupons));
    // Eight numbers out of fifteen give 6435 possible columns, which leaves enough accepted ones
    // to pass the limit of the list.
    const std::string system = "run " + coupons + " --variable 2,3,5,6,7,9,10,11,13,14,15,17,18,19,21 --shapes 11111111";
    // The same run without a reduction is the reference: --every may add a cover but must not
    // change the accepted columns or their lines.
    const Outcome listed = run(system);
    ASSERT_EQ(listed.code, 0) << listed.err;
    const Outcome every = run(system + " --cover 7 --every");
    ASSERT_EQ(every.code, 0) << every.err;
    const QJsonObject out = QJsonDocument::fromJson(QByteArray::fromStdString(every.out)).object();
    const QJsonObject plain = QJsonDocument::fromJson(QByteArray::fromStdString(listed.out)).object();
    EXPECT_TRUE(out[QStringLiteral("stopped")].toBool());
    EXPECT_EQ(out[QStringLiteral("accepted")], plain[QStringLiteral("accepted")]);
    EXPECT_EQ(out[QStringLiteral("lines")], plain[QStringLiteral("lines")]);
    const QJsonObject cover = out[QStringLiteral("cover")].toObject();
    const int of = cover[QStringLiteral("of")].toInt();
    // More than the list can show, which proves that the reduction also worked on columns that
    // were not listed.
    EXPECT_GT(of, 501);
    EXPECT_EQ(cover[QStringLiteral("covered")].toInt(), of);
    const qsizetype chosen = cover[QStringLiteral("chosen")].toArray().size();
    EXPECT_GE(chosen, cover[QStringLiteral("lowerBound")].toInt());
    // With m = 7 a column covers itself and the 8 x 7 = 56 columns that swap one of its numbers
    // for one of the other seven, 57 in all. One column therefore cannot cover more than 501.
    EXPECT_GT(cover[QStringLiteral("lowerBound")].toInt(), 1);

    const Outcome budget = run(system + " --cover 7 --every --budget 5");
    ASSERT_EQ(budget.code, 0) << budget.err;
    const QJsonObject b =
        QJsonDocument::fromJson(QByteArray::fromStdString(budget.out)).object()[QStringLiteral("cover")].toObject();
    // Five columns cover at most 5 x 57 = 285, fewer than are accepted, so the budget is used up
    // in full.
    EXPECT_EQ(b[QStringLiteral("chosen")].toArray().size(), 5);
    EXPECT_EQ(b[QStringLiteral("budget")].toInt(), 5);
    EXPECT_EQ(b[QStringLiteral("of")].toInt(), of);
    // The five chosen columns cover themselves; a count above 5 shows that they cover others as
    // well.
    EXPECT_GT(b[QStringLiteral("covered")].toInt(), 5);
    // The reported bound must lie between what was covered and the total: not below the first, and
    // under the second because five columns cannot reach them all.
    EXPECT_LE(b[QStringLiteral("covered")].toInt(), b[QStringLiteral("coveredBound")].toInt());
    EXPECT_LT(b[QStringLiteral("coveredBound")].toInt(), of);

    // The system has no --cover of its own, so the first two cases use the dependent options
    // alone; the last two give a budget of zero and one that is no number.
    for (const auto& [args, message] : std::vector<std::pair<std::string, std::string>>{
             {" --every", "--every and --budget go with --cover"},
             {" --budget 3", "--every and --budget go with --cover"},
             {" --cover 6 --budget 0", "--budget takes a whole number of columns, 1 or more"},
             {" --cover 6 --budget x", "--budget takes a whole number of columns, 1 or more"},
         }) {
        const Outcome refused = run(system + args);
        EXPECT_EQ(refused.code, 2) << args;
        EXPECT_NE(refused.err.find(message), std::string::npos) << args << ": " << refused.err;
    }
}

} // namespace
} // namespace trelivo

#endif
