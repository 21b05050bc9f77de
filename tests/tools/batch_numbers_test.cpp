// SPDX-License-Identifier: GPL-3.0-or-later
// trelivo-batch numbers end to end: the JSON of the built tool on an
// archive worked by hand, and the refusals.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

#ifdef TRELIVO_BATCH

#include "batch_tool.h"

namespace trelivo {
namespace {

// Writes coupon archives into the temporary folder of the fixture, runs the numbers command on
// them through the shell and compares the parsed JSON with values derived from the coupons.
// GoogleTest builds the fixture anew for each test, so the two tests share no files. Within a
// test, a second writeCoupons call targets the same file name, so the order of writes and runs
// matters.
class BatchNumbers : public testing::BatchToolTest {
protected:
    // run() passes its arguments to the shell as written, so the quotes keep a path with spaces as
    // one word. The path itself must hold no single quote.
    std::string quoted(const std::filesystem::path& p) const { return "'" + p.string() + "'"; }
};

// 20 copies of 1..8: 1..8 drawn 20 times with no delay, the others never
// (a delay of at least 20); the chi-square 480 scaled by 31/24.
TEST_F(BatchNumbers, HandWorkedArchive)
{
    const std::string archive = quoted(writeCoupons(std::vector<Column>(20, Column{1, 2, 3, 4, 5, 6, 7, 8})));
    const Outcome r = run("numbers " + archive + " --threads 2");
    ASSERT_EQ(r.code, 0) << r.err;
    const QJsonObject out = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(out[QStringLiteral("coupons")].toInt(), 20);
    const QJsonArray numbers = out[QStringLiteral("numbers")].toArray();
    ASSERT_EQ(numbers.size(), 32);
    const QJsonObject one = numbers[0].toObject();
    EXPECT_EQ(one[QStringLiteral("number")].toInt(), 1);
    EXPECT_EQ(one[QStringLiteral("drawn")].toInt(), 20);
    EXPECT_DOUBLE_EQ(one[QStringLiteral("expected")].toDouble(), 5);
    EXPECT_EQ(one[QStringLiteral("delay")].toInt(), 0);
    EXPECT_EQ(one[QStringLiteral("longestDelay")].toInt(), 0);
    const QJsonObject nine = numbers[8].toObject();
    EXPECT_EQ(nine[QStringLiteral("drawn")].toInt(), 0);
    EXPECT_EQ(nine[QStringLiteral("delay")].toInt(), 20);
    EXPECT_TRUE(nine[QStringLiteral("neverDrawn")].toBool());
    EXPECT_EQ(nine[QStringLiteral("longestDelay")].toInt(), 20);
    // Each number is expected 20 * 8 / 32 = 5 times: eight numbers at 20 give 8 * 225 / 5 = 360,
    // the other 24 at 0 give 24 * 25 / 5 = 120.
    EXPECT_NEAR(out[QStringLiteral("chiSquare")].toDouble(), 620, 1e-9);
    EXPECT_LT(out[QStringLiteral("pValue")].toDouble(), 1e-50);
    const QJsonObject pairs = out[QStringLiteral("pairs")].toObject();
    EXPECT_DOUBLE_EQ(pairs[QStringLiteral("expected")].toDouble(), 20 * 28 / 496.0);
    const QJsonObject most = pairs[QStringLiteral("most")].toArray()[0].toObject();
    // All 28 pairs within 1..8 tie at 20, so this also fixes the order of ties: 1 and 2 come
    // first. The list stops at 20 entries though 28 pairs tie.
    EXPECT_EQ(most[QStringLiteral("numbers")].toArray(), (QJsonArray{1, 2}));
    EXPECT_EQ(most[QStringLiteral("count")].toInt(), 20);
    EXPECT_EQ(pairs[QStringLiteral("most")].toArray().size(), 20);
    EXPECT_EQ(pairs[QStringLiteral("least")].toArray().size(), 20);

    // The same on any number of threads; no test under 20 coupons.
    EXPECT_EQ(run("numbers " + archive + " --threads 5").out, r.out);
    // This archive takes the place of the 20 coupons under the same name, so it has to come after
    // the runs that read them.
    const Outcome few = run("numbers " + quoted(writeCoupons(std::vector<Column>(19, Column{1, 2, 3, 4, 5, 6, 7, 8}))));
    ASSERT_EQ(few.code, 0) << few.err;
    EXPECT_TRUE(
        QJsonDocument::fromJson(QByteArray::fromStdString(few.out)).object()[QStringLiteral("chiSquare")].isNull());
}

TEST_F(BatchNumbers, Refusals)
{
    // A file that exists but lists no coupons, unlike the path "none" below, which is never
    // written.
    const std::string empty = quoted(writeArchive("VUOTO", archiveText({})));
    const std::string good = quoted(writeCoupons({Column{1, 2, 3, 4, 5, 6, 7, 8}}));
    struct Case {
        std::string args;
        int code;
        std::string says;
    };
    // Exit code 1 goes with an archive that can't be used, 2 with a bad option. The last case uses
    // a valid archive, so the refusal comes from the thread count.
    const Case cases[] = {
        {"numbers " + empty, 1, "vuoto"},
        {"numbers '" + (dir_ / "none").string() + "'", 1, "non esiste"},
        {"numbers " + good + " --threads 0", 2, "--threads takes"},
    };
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
