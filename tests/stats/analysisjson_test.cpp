/*
 * Checks the JSON text built from an archive analysis, first the escaping of single strings and
 * then the whole document. The second test assembles its expected text with the same jsonString,
 * so it proves order and punctuation and leaves escaping to the first.
 */
#include "stats/analysisjson.h"

#include <gtest/gtest.h>

#include <vector>

namespace trelivo {
namespace {

TEST(AnalysisJson, StringEscapes)
{
    struct Case { std::string in; std::string out; };
    // The explicit length 5 covers x, the control character, y, newline and tab.
    const Case cases[] = {
        {"", "\"\""},
        {" 8   29%%", "\" 8   29%%\""},
        {"a\rb", "\"a\\rb\""},
        {"\"q\" \\", "\"\\\"q\\\" \\\\\""},
        {std::string("x\x01y\n\t", 5), "\"x\\u0001y\\n\\t\""},
        {"è stato", "\"è stato\""}, // UTF-8 passes as it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(jsonString(c.in), c.out) << c.in;
}

TEST(AnalysisJson, CountCaptionsAndReportsInOrder)
{
    const std::vector<Column> coupons{{2, 5, 10, 13, 18, 22, 25, 28}, {1, 6, 10, 13, 18, 20, 25, 30}};
    const AnalisiArchivio a = analisiarchivio(coupons);
    const std::string json = analysisJson(a);

    std::string expected = "{\"totsk\": 2, \"captions\": [";
    for (int i = 0; i < kCategories; ++i)
        expected.append(i ? ", " : "").append(jsonString(a.captions[i]));
    expected += "], \"reports\": [";
    for (int i = 0; i < kCategories; ++i)
        expected.append(i ? ", " : "").append(jsonString(a.report(i)));
    expected += "]}";
    EXPECT_EQ(json, expected);
    // The reports keep their line breaks as \r escapes, never raw.
    EXPECT_EQ(json.find('\r'), std::string::npos);
    // Looks for a literal backslash followed by r, twice, as the escaped line breaks appear in the
    // output.
    EXPECT_NE(json.find("ZONA-1\\r\\r * 1_1"), std::string::npos);
}

} // namespace
} // namespace trelivo
