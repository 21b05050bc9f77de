// SPDX-License-Identifier: GPL-3.0-or-later
// trelivo-batch analyse end to end: the JSON of the built tool, read back,
// against the analysis itself, and the refusals with the window's messages.

#include "archive/lines.h"
#include "archive/reader.h"
#include "stats/analysis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef TRELIVO_BATCH

#include "batch_tool.h"
#include "worked_archive.h"

namespace trelivo {
namespace {

namespace fs = std::filesystem;

// Runs the built tool's analyse command on archives written into the test's folder and checks exit
// code, standard output and standard error apart. A good archive must give one line of JSON equal
// to what analisiarchivio computes in the test itself. For a refused one, the expected message is
// built from the same reader the test links, so both sides must agree on the wording.
class BatchAnalyse : public testing::BatchToolTest {
protected:
    Outcome analyse(const fs::path& archive) const { return run("analyse '" + archive.string() + "'"); }
};

TEST_F(BatchAnalyse, PrintsTheCountCaptionsAndReports)
{
    const Outcome r = analyse(writeCoupons(kWorked));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.back(), '\n');
    ASSERT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << ": " << r.out;
    const QJsonObject o = doc.object();
    // Qt returns the keys sorted, so the list must be alphabetical, and an extra or missing key
    // fails.
    EXPECT_EQ(o.keys(), (QStringList{"captions", "reports", "totsk"}));
    const AnalisiArchivio a = analisiarchivio(kWorked);
    // The default of -1 keeps a missing value from passing as a number.
    EXPECT_EQ(o["totsk"].toInt(-1), 4);
    const QJsonArray captions = o["captions"].toArray();
    const QJsonArray reports = o["reports"].toArray();
    // The sizes are asserted first because the loop indexes both arrays up to kCategories.
    ASSERT_EQ(captions.size(), kCategories);
    ASSERT_EQ(reports.size(), kCategories);
    for (int c = 0; c < kCategories; ++c) {
        EXPECT_EQ(captions[c].toString().toStdString(), a.captions[c]) << categoryName(c);
        EXPECT_EQ(reports[c].toString().toStdString(), a.report(c)) << categoryName(c);
    }
    // As written: the line breaks escaped, the accented letters as UTF-8.
    EXPECT_EQ(r.out.rfind("{\"captions\":[\" 8   29%%\",\" 8   25%%\",", 0), 0u) << r.out;
    // Searches the raw output, since parsing would already have turned the escapes back into
    // characters.
    EXPECT_NE(r.out.find("\"IL NUMERO MASSIMO DI VUOTI - e - NUMERO DI VOLTE RISCONTRATO è stato "
                         "\\r\\r * 4_3 * 5_1\\r\\r"),
              std::string::npos)
        << r.out;
}

TEST_F(BatchAnalyse, RefusesWhatTheWindowRefuses)
{
    struct Case {
        const char* name;
        const char* text;
        bool present;
    };
    // The damaged text announces 2 coupons but holds one line. The missing case never writes its
    // text.
    const Case cases[] = {
        {"missing", "", false},
        {"damaged", " 2 \r\n2__5__10_13_18_22_25_28_\r\n", true},
        {"empty", " 0 \r\n", true},
        {"one coupon", " 1 \r\n2__5__10_13_18_22_25_28_\r\n", true},
    };
    for (const Case& c : cases) {
        const fs::path p = dir_ / "ARCHIVIO";
        // All cases share one file name, so what the previous case left must go first.
        fs::remove(p);
        if (c.present)
            writeArchive("ARCHIVIO", c.text);
        const ArchiveReadResult read = readArchiveFile(p.string());
        // An archive can read well and still be too short to analyse; the message then depends on
        // its number of coupons.
        std::string expected = read.ok ? messaggioArchivioCorto(static_cast<int>(read.coupons.size()))
                                       : read.error.message;
        // The messages break lines with carriage returns, the tool's error output with newlines.
        for (char& ch : expected)
            if (ch == '\r')
                ch = '\n';
        const Outcome r = analyse(p);
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, expected + "\n") << c.name;
        // The expected text above is computed, so this fixed opening guards against both sides
        // being wrong alike.
        EXPECT_EQ(r.err.rfind("***  ATTENZIONE  *** ", 0), 0u) << c.name << ": " << r.err;
    }
}

} // namespace
} // namespace trelivo

#endif
