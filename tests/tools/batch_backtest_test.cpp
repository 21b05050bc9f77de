// SPDX-License-Identifier: GPL-3.0-or-later
// trelivo-batch backtest end to end: the JSON of the built tool, read back,
// against the back-test itself, the settings by options or by profile, and
// the refusals of an archive the analysis refuses.

#include "archive/lines.h"
#include "stats/backtest.h"
#include "stats/chance.h"
#include "stats/walkforward.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef TRELIVO_BATCH

#include "batch_tool.h"
#include "sample_archive.h"
#include "worked_archive.h"

namespace trelivo {
namespace {

namespace fs = std::filesystem;

// Runs the built tool's backtest command and holds its JSON against the figures the library
// computes in the test for the same coupons and settings. The tests give the settings by options
// or by profile and add the chance and walk-forward parts one at a time. Exit code 0 means a
// printed document, 1 a refused archive and 2 refused options.
class BatchBacktest : public testing::BatchToolTest {
protected:
    fs::path archive() const { return writeCoupons(kWorked); }
    // The options go in unquoted, so the shell splits them into arguments; an empty string leaves
    // the tool's defaults.
    Outcome backtest(const std::string& options) const
    {
        return run("backtest '" + archive().string() + "' " + options);
    }
    // An assertion cannot be used in a function that returns a value, so bad JSON is reported here
    // and comes back as an empty object, and the caller's checks go on.
    static QJsonObject json(const Outcome& r)
    {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out;
        return doc.object();
    }
};

// conf.col.p. and conf.totale up to 3, every shape: coupon 2 mirrors its
// zones and shares 4 with coupon 1, coupon 3 has equal zones, 4 passes.
TEST_F(BatchBacktest, PrintsTheCountsAndEveryVerdict)
{
    FilterSettings s;
    s.limitifiltri[ConfprecMax] = 3;
    s.limitifiltri[ComuniMax] = 3;
    s.formeammesse.fill(true);
    // The 28 bounds stand in FF order and repeat the settings made above: places 1 and 5, counted
    // from 0, carry the two 3s. The sum pair at the end has its upper bound first, 160 before 70.
    const Outcome r = backtest(
        "--bounds 0,3,0,5,0,3,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,1,7,4,13,160,70 --shapes 11111111");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const QJsonObject o = json(r);
    EXPECT_EQ(o.keys(), (QStringList{"categories", "judged", "passed", "passedPercent", "totsk", "verdicts"}));
    EXPECT_EQ(o["totsk"].toInt(), 4);
    // The first coupon has none before it and is not judged, so 4 coupons give 3 verdicts,
    // starting with coupon 2. One pass in 3 is 33 percent.
    EXPECT_EQ(o["judged"].toInt(), 3);
    EXPECT_EQ(o["passed"].toInt(), 1);
    EXPECT_EQ(o["passedPercent"].toInt(), 33);

    // Needs the namespace, because the fixture's own backtest hides the library's function.
    const Backtest b = trelivo::backtest(s, kWorked);
    const QJsonArray categories = o["categories"].toArray();
    ASSERT_EQ(categories.size(), kCategories);
    for (int c = 0; c < kCategories; ++c) {
        const QJsonObject k = categories[c].toObject();
        EXPECT_EQ(k["category"].toInt(-1), c);
        EXPECT_EQ(k["name"].toString().toStdString(), categoryName(c));
        // A default of -1 matters here, as 0 is a valid count and a missing key would otherwise
        // pass.
        EXPECT_EQ(k["first"].toInt(-1), b.first[std::size_t(c)]) << c;
        EXPECT_EQ(k["alone"].toInt(-1), b.alone[std::size_t(c)]) << c;
        EXPECT_EQ(k["alonePercent"].toInt(-1), percentuale(b.alone[std::size_t(c)], 3)) << c;
    }
    const QJsonArray verdicts = o["verdicts"].toArray();
    ASSERT_EQ(verdicts.size(), 3);
    // Comparing whole text works because Qt writes the keys in sorted order. "alone" lists each
    // step the coupon fails by itself, 5, 20 and 22, while "category" names only the first.
    EXPECT_EQ(QJsonDocument(verdicts[0].toObject()).toJson(QJsonDocument::Compact).toStdString(),
              "{\"accepted\":false,\"alone\":[5,20,22],\"archiveCoupon\":1,\"category\":5,\"coupon\":2,"
              "\"numbers\":[1,6,10,13,18,20,25,30]}");
    EXPECT_EQ(verdicts[1].toObject()["category"].toInt(-1), 4);
    EXPECT_TRUE(verdicts[2].toObject()["accepted"].toBool());
    // An accepted coupon has a null category, which must not be confused with category 0.
    EXPECT_TRUE(verdicts[2].toObject()["category"].isNull());
    EXPECT_EQ(verdicts[2].toObject()["alone"].toArray().size(), 0);
}

// --chance adds the chance figures, as the core computes them; without it
// the document stays as it was.
TEST_F(BatchBacktest, ChanceAddsTheChanceFiguresAndNothingElse)
{
    const std::vector<Column> all = archive999();
    const std::vector<Column> coupons(all.begin(), all.begin() + 200);
    const fs::path path = writeCoupons(coupons);
    const std::string shapes = " --shapes 11111111";
    // Both runs read the same file with the same shapes, so --chance is their only difference.
    const Outcome plain = run("backtest '" + path.string() + "'" + shapes);
    const Outcome r = run("backtest '" + path.string() + "' --chance" + shapes);
    ASSERT_EQ(r.code, 0) << r.err;
    QJsonObject o = json(r);
    const QJsonObject chance = o["chance"].toObject();
    EXPECT_EQ(chance.keys(), (QStringList{"expected", "expectedPercent", "margin", "ratio", "verdict", "wilson"}));

    FilterSettings s;
    s.formeammesse.fill(true);
    const Backtest b = trelivo::backtest(s, coupons);
    const std::optional<ChanceLevels> levels = backtestChance(s, coupons, ChanceWork{});
    // Both the levels and the ratio below are optional; the levels must be there before they are
    // read.
    ASSERT_TRUE(levels);
    const ChanceComparison c = compareWithChance(b.passed, b.judged, *levels);
    // The level is a share: 0.1 over 100 judged coupons would be 10 coupons and 10 percent. The
    // tolerance leaves room for figures written with three decimals.
    EXPECT_NEAR(chance["expected"].toDouble(), levels->expected * b.judged, 1e-3);
    EXPECT_NEAR(chance["expectedPercent"].toDouble(), 100 * levels->expected, 1e-3);
    // Exact: every possible coupon judged for every level.
    EXPECT_TRUE(levels->exact);
    // The default of -1 makes a missing margin fail instead of reading as zero.
    EXPECT_EQ(chance["margin"].toDouble(-1), 0.0);
    EXPECT_NEAR(chance["wilson"].toArray()[0].toDouble(), 100 * c.wilson.lo, 1e-3);
    EXPECT_NEAR(chance["wilson"].toArray()[1].toDouble(), 100 * c.wilson.hi, 1e-3);
    EXPECT_NEAR(chance["ratio"].toDouble(), *c.ratio, 1e-3);
    // Indexed by the verdict's enum value, so the order must follow the enum. A null verdict reads
    // as an empty string and matches the first entry.
    const char* names[] = {"", "better", "same", "worse"};
    EXPECT_EQ(chance["verdict"].toString().toStdString(), names[static_cast<int>(c.verdict)]);
    const QJsonArray categories = o["categories"].toArray();
    for (int k = 0; k < kCategories; ++k)
        EXPECT_NEAR(categories[k].toObject()["aloneChancePercent"].toDouble(),
                    100 * levels->alone[static_cast<std::size_t>(k)], 1e-3);

    // Take the additions away and the rest is the plain document.
    o.remove("chance");
    // Qt hands out copies of array elements, so the trimmed objects are gathered in a new array,
    // which then replaces the old one.
    QJsonArray stripped;
    for (const QJsonValue& v : categories) {
        QJsonObject k = v.toObject();
        k.remove("aloneChancePercent");
        stripped.append(k);
    }
    o["categories"] = stripped;
    // The comparison is byte for byte; the tool ends its document with a newline that Qt's compact
    // form lacks.
    EXPECT_EQ(QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() + "\n", plain.out);

    // Fewer than 30 judged coupons: no verdict.
    const Outcome few = run("backtest '" + archive().string() + "' --chance");
    ASSERT_EQ(few.code, 0) << few.err;
    EXPECT_TRUE(json(few)["chance"].toObject()["verdict"].isNull());
}

// --proposal P adds the walk-forward of PROPONI LIMITI as the core gives
// it; a share out of range is refused.
TEST_F(BatchBacktest, ProposalAddsTheWalkForward)
{
    const std::vector<Column> all = archive999();
    const std::vector<Column> coupons(all.begin(), all.begin() + 80);
    const fs::path path = writeCoupons(coupons);
    const Outcome r = run("backtest '" + path.string() + "' --proposal 85");
    ASSERT_EQ(r.code, 0) << r.err;
    const QJsonObject o = json(r);
    EXPECT_FALSE(o.contains("chance"));
    const QJsonObject w = o["walkForward"].toObject();
    EXPECT_EQ(w.keys(), (QStringList{"expectedPercent", "judged", "margin", "passed", "ratio", "share", "verdict",
                                     "wilson"}));
    const std::optional<WalkForward> plain = walkForward(coupons, 85, ChanceWork{});
    ASSERT_TRUE(plain);
    // Of the 80 coupons 30 go unjudged. The literal 50 pins that number apart from the library's
    // own count.
    EXPECT_EQ(w["judged"].toInt(), 50);
    EXPECT_EQ(w["passed"].toInt(), plain->passed);
    EXPECT_EQ(w["share"].toInt(), 85);
    const ChanceComparison c = compareWithChance(plain->passed, plain->judged, plain->chance);
    EXPECT_NEAR(w["expectedPercent"].toDouble(), 100 * plain->chance.expected, 1e-3);
    EXPECT_NEAR(w["wilson"].toArray()[0].toDouble(), 100 * c.wilson.lo, 1e-3);
    EXPECT_NEAR(w["wilson"].toArray()[1].toDouble(), 100 * c.wilson.hi, 1e-3);
    const char* names[] = {"", "better", "same", "worse"};
    EXPECT_EQ(w["verdict"].toString().toStdString(), names[static_cast<int>(c.verdict)]);

    // 49 and 101 lie just outside the range and the third is no number. All count as bad options,
    // not bad archives, hence 2 and no output.
    for (const char* bad : {"49", "101", "novanta"}) {
        const Outcome refused = run("backtest '" + path.string() + "' --proposal " + bad);
        EXPECT_EQ(refused.code, 2) << bad;
        EXPECT_EQ(refused.out, "") << bad;
    }
}

TEST_F(BatchBacktest, AProfileGivesWhatTheOptionsGive)
{
    FilterSettings s;
    s.limitifiltri[ConfprecMax] = 3;
    s.limitifiltri[SommaMin] = 130;
    // The shape switches match the digits of --shapes in order: 11001001 allows the first, second,
    // fifth and eighth.
    s.formeammesse = {true, true, false, false, true, false, false, true};
    const fs::path profile = writeArchive("miei.trelivo-filtri", testing::profileOf(s));
    const Outcome byProfile = backtest("--profile '" + profile.string() + "'");
    const Outcome byOptions = backtest(
        "--bounds 0,3,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,1,7,4,13,160,130 --shapes 11001001");
    EXPECT_EQ(byProfile.code, 0) << byProfile.err;
    EXPECT_EQ(byProfile.out, byOptions.out);
    // Without this, the test would also pass if both ways ignored their settings.
    EXPECT_NE(byProfile.out, backtest("").out);
    // A profile already brings the shapes, so giving both is refused; so is a list of 2 bounds
    // instead of 28.
    EXPECT_EQ(backtest("--profile '" + profile.string() + "' --shapes 11111111").code, 2);
    EXPECT_EQ(backtest("--bounds 0,9").code, 2);
}

TEST_F(BatchBacktest, RefusesWhatTheAnalysisRefuses)
{
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"damaged", " 2 \r\n2__5__10_13_18_22_25_28_\r\n"},
        {"one coupon", " 1 \r\n2__5__10_13_18_22_25_28_\r\n"},
    };
    for (const Case& c : cases) {
        // Each case has its own file, and one name holds a space, which the quotes around the path
        // keep together.
        const fs::path path = writeArchive(c.name, c.text);
        const Outcome bt = run("backtest '" + path.string() + "'");
        const Outcome an = run("analyse '" + path.string() + "'");
        EXPECT_EQ(bt.code, 1) << c.name;
        EXPECT_EQ(bt.out, "") << c.name;
        EXPECT_EQ(bt.err, an.err) << c.name;
        // Two empty messages would be equal too, so one must be shown to have text.
        EXPECT_NE(bt.err, "") << c.name;
    }
    // Nothing in this test writes that name, so both commands meet a file that does not exist.
    const Outcome missing = run("backtest '" + (dir_ / "none").string() + "'");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, run("analyse '" + (dir_ / "none").string() + "'").err);
}

} // namespace
} // namespace trelivo

#endif
