// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/columnfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trelivo {
namespace {

// Both are ascending, as the parser must return them whatever the order in the text. They share
// the number 14, so the cases also show that a number may recur on another line.
const Column kA = {1, 3, 5, 9, 11, 14, 22, 30};
const Column kB = {2, 4, 6, 8, 10, 12, 14, 32};

TEST(ColumnFile, ReadsBothFormsOfTheExport)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<Column> columns;
    };
    // The cases vary separator, line ends, header, byte order mark and quotes one or two at a
    // time. The third gives the first column backwards and still expects kA, so the numbers are
    // sorted on reading.
    const Case cases[] = {
        {"text", "1 3 5 9 11 14 22 30\n2 4 6 8 10 12 14 32\n", {kA, kB}},
        {"text, CR LF, no last end of line", "1 3 5 9 11 14 22 30\r\n2 4 6 8 10 12 14 32", {kA, kB}},
        {"text, tabs, blank lines, any order", "\n30\t22 14 11 9 5 3 1\n\n  2 4 6 8 10 12 14 32  \n\n", {kA, kB}},
        {"csv", "n1;n2;n3;n4;n5;n6;n7;n8\n1;3;5;9;11;14;22;30\n2;4;6;8;10;12;14;32\n", {kA, kB}},
        {"csv with BOM, CR LF, blanks", "\xEF\xBB\xBFN1;N2;N3;N4;N5;N6;N7;N8\r\n 1; 3; 5; 9;11;14;22;30\r\n", {kA}},
        {"leading zeros", "01 03 05 09 11 14 22 30\n", {kA}},
        {"lone CR line ends", "1 3 5 9 11 14 22 30\r2 4 6 8 10 12 14 32\r", {kA, kB}},
        {"lone CR then CR LF", "1 3 5 9 11 14 22 30\r\r\n2 4 6 8 10 12 14 32", {kA, kB}},
        {"commas", "1,3,5,9,11,14,22,30\n2, 4, 6, 8, 10, 12, 14, 32\n", {kA, kB}},
        {"quoted csv fields", "\"n1\";\"n2\";\"n3\";\"n4\";\"n5\";\"n6\";\"n7\";\"n8\"\r\n"
         "\"1\";\"3\";\"5\";\"9\";\"11\";\"14\";\"22\";\"30\"\r\n", {kA}},
        {"quoted, commas", "\"1\",\"3\",\"5\",\"9\",\"11\",\"14\",\"22\",\"30\"\n", {kA}},
    };
    for (const Case& c : cases) {
        const ColumnFileRead r = parseColumnFile(c.text);
        EXPECT_TRUE(r.ok) << c.what << ": " << r.message;
        EXPECT_EQ(r.columns, c.columns) << c.what;
    }
}

TEST(ColumnFile, RefusesABadLineNamingIt)
{
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* says;
    };
    // In the case mixing separators the line splits at the semicolons into eight fields, so the
    // count is right and the refusal names «1,3» as the field that is no number.
    const Case cases[] = {
        {"seven numbers", "1 3 5 9 11 14 22 30\n1 3 5 9 11 14 22\n", 2, "7 numeri"},
        {"nine numbers", "1 3 5 9 11 14 22 30 31\n", 1, "9 numeri"},
        {"33", "1 3 5 9 11 14 22 33\n", 1, "«33»"},
        {"0", "0 3 5 9 11 14 22 30\n", 1, "«0»"},
        {"a word", "\n\n1 3 5 9 11 14 22 trenta\n", 3, "«trenta»"},
        {"a repeat", "1 3 5 9 11 14 22 22\n", 1, "22 compare due volte"},
        {"an empty csv field", "n1;n2;n3;n4;n5;n6;n7;n8\n1;3;5;;11;14;22;30\n", 2, "«»"},
        {"a header not first", "1 3 5 9 11 14 22 30\nn1;n2;n3;n4;n5;n6;n7;n8\n", 2, "«n1»"},
        {"semicolons and commas", "1,3;5;9;11;14;22;30;31\n", 1, "«1,3» non è un numero da 1 a 32"},
        {"three digits", "123 3 5 9 11 14 22 30\n", 1, "«123» non è un numero da 1 a 32"},
        {"four digits with zeros", "0012 3 5 9 11 14 22 30\n", 1, "«0012» non è un numero da 1 a 32"},
        {"three digits, a zero first", "1 3 5 9 11 14 22 030\n", 1, "«030» non è un numero da 1 a 32"},
        {"a quote left open", "\"1;3;5;9;11;14;22;30\n", 1, "«\"1» non è un numero"},
        {"a decimal point", "1 3 5 9 11 14 22 3.0\n", 1, "«3.0» non è un numero"},
        {"the archive's own form", "1\n1__3__5__9_11_14_22_30\n", 1, "«1» non è una colonna"},
        {"nothing", "\n\n", 0, "nessuna colonna"},
        {"only a header", "n1;n2;n3;n4;n5;n6;n7;n8\n", 0, "nessuna colonna"},
    };
    for (const Case& c : cases) {
        const ColumnFileRead r = parseColumnFile(c.text);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.columns.empty()) << c.what;
        EXPECT_EQ(r.line, c.line) << c.what;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << c.what << ": " << r.message;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the heading.
        EXPECT_EQ(r.message.rfind("***  ATTENZIONE  ***", 0), 0u) << c.what;
    }
}

TEST(ColumnFile, WritesBothFormsThatReadBack)
{
    const std::vector<Column> columns = {kA, kB};
    // Both file forms end their lines with CR LF and the clipboard text with LF alone; the last
    // line has its end too.
    EXPECT_EQ(columnsFile(columns, ColumnsFormat::Text), "1 3 5 9 11 14 22 30\r\n2 4 6 8 10 12 14 32\r\n");
    EXPECT_EQ(columnsFile(columns, ColumnsFormat::Csv),
              "n1;n2;n3;n4;n5;n6;n7;n8\r\n1;3;5;9;11;14;22;30\r\n2;4;6;8;10;12;14;32\r\n");
    EXPECT_EQ(columnsClipboardText(columns), "1 3 5 9 11 14 22 30\n2 4 6 8 10 12 14 32\n");
    // The written file must read back to the same columns in the same order, which for the csv
    // form means that the reader passes over the header.
    for (ColumnsFormat format : {ColumnsFormat::Text, ColumnsFormat::Csv}) {
        const ColumnFileRead r = parseColumnFile(columnsFile(columns, format));
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.columns, columns);
    }
}

} // namespace
} // namespace trelivo
