// SPDX-License-Identifier: GPL-3.0-or-later
// trelivo-batch value end to end: the JSON of the built tool on one column
// worked by hand, with and without money, and the refusals.

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

#ifdef TRELIVO_BATCH

#include "batch_tool.h"

namespace trelivo {
namespace {

// Writes small column files, runs the value command on them and compares the JSON with counts over
// the C(32, 8) = 10518300 possible draws. The first test runs without money options, then with a
// price and prizes on a second file, reusing one outcome variable. The second test feeds bad
// options and bad files and checks the exit code, the empty standard output and a fragment of the
// error text.
class BatchValue : public testing::BatchToolTest {
protected:
    std::string quoted(const std::filesystem::path& p) const { return "'" + p.string() + "'"; }
};

TEST_F(BatchValue, OneColumnOverEveryDraw)
{
    const std::string one = quoted(writeArchive("colonne.txt", "3 7 12 15 20 24 28 32\n"));
    Outcome r = run("value " + one + " --threads 3");
    ASSERT_EQ(r.code, 0) << r.err;
    const QJsonObject out = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(out[QStringLiteral("columns")].toInt(), 1);
    EXPECT_EQ(out[QStringLiteral("draws")].toInt(), 10518300);
    // C(8, h) C(24, 8 - h) draws hit exactly h; at least h sums them.
    EXPECT_EQ(QJsonDocument(out[QStringLiteral("atLeast")].toObject()).toJson(QJsonDocument::Compact),
              R"({"4":865085,"5":121265,"6":7921,"7":193,"8":1})");
    EXPECT_EQ(QJsonDocument(out[QStringLiteral("exactly")].toObject()).toJson(QJsonDocument::Compact),
              R"({"4":743820,"5":113344,"6":7728,"7":192,"8":1})");
    const QJsonObject expected = out[QStringLiteral("expectedColumns")].toObject();
    EXPECT_DOUBLE_EQ(expected[QStringLiteral("7")].toDouble(), 192.0 / 10518300);
    const QJsonObject random =
        out[QStringLiteral("random")].toObject()[QStringLiteral("atLeastProbability")].toObject();
    // By symmetry any single column reaches four hits in the same number of draws, so the random
    // figure equals this column's own share, about 0.082.
    EXPECT_DOUBLE_EQ(random[QStringLiteral("4")].toDouble(), 865085.0 / 10518300);
    // Without a price or prizes the money keys are absent altogether, not null or zero.
    EXPECT_FALSE(out.contains(QStringLiteral("cost")));
    EXPECT_FALSE(out.contains(QStringLiteral("expectedReturn")));

    // Money: 2 columns at 1,50 cost 3; 10.518.300 at 8 points pays 2 per play
    // in 8-point chances alone, and 4 points at 1 add 2 × 743.820 / N.
    const std::string two = quoted(writeArchive("due.txt", "1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16\n"));
    r = run("value " + two + " --price 1.50 --prizes 8=10518300,4=1");
    ASSERT_EQ(r.code, 0) << r.err;
    const QJsonObject money = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_DOUBLE_EQ(money[QStringLiteral("cost")].toDouble(), 3);
    // About 2.1414. The prize for 4 points counts draws with exactly four hits: taking the 865085
    // with at least four would give about 2.1645 instead.
    EXPECT_NEAR(money[QStringLiteral("expectedReturn")].toDouble(), 2 + 2 * 743820.0 / 10518300, 1e-9);
}

TEST_F(BatchValue, Refusals)
{
    const std::string columns = quoted(writeArchive("colonne.txt", "1 2 3 4 5 6 7 8\n"));
    // The first row is valid and the second has seven numbers, so the message has to name row 2.
    const std::string bad = quoted(writeArchive("rotto.txt", "1 2 3 4 5 6 7 8\n1 2 3 4 5 6 7\n"));
    struct Case {
        std::string args;
        int code;
        std::string says;
    };
    // The option cases use the valid file, so their code 2 comes from the option. Among them are a
    // prize for 9 points, more than a column of eight can score, and two prizes for the same 8
    // points.
    const Case cases[] = {
        {"value " + columns + " --price abc", 2, "--price takes"},
        {"value " + columns + " --price 1,555", 2, "--price takes"},
        {"value " + columns + " --prizes 9=1", 2, "--prizes takes"},
        {"value " + columns + " --prizes 8=1,8=2", 2, "--prizes takes"},
        {"value " + columns + " --threads 0", 2, "--threads takes"},
        {"value " + bad, 1, "alla riga 2"},
        {"value '" + (dir_ / "none").string() + "'", 1, "none"},
    };
    // The error text is searched for a fragment, so the rest of its wording can change without
    // breaking the test.
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
}

} // namespace
} // namespace trelivo

#endif
