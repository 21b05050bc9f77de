// SPDX-License-Identifier: GPL-3.0-or-later
// trelivo-batch end to end: the built tool on a small archive file, its
// JSON on standard output and its exit codes.

#include "archive/lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef TRELIVO_BATCH

#include "batch_tool.h"

namespace trelivo {
namespace {

namespace fs = std::filesystem;
using BatchTool = testing::BatchToolTest;

// Fixed 1 5 11 22 30, variable 3 9 14 20 27: ten columns, all of singles.
// With at most two single interruptions, columns 1, 2, 3, 4 and 6 fall under
// 15; the oldest coupon shares six or seven numbers with columns 7 to 10
// (22); column 5 shares five with it and nothing with the newest coupon.
TEST_F(BatchTool, RunOfASmallSystem)
{
    const fs::path archive = writeArchive("archivio", archiveText({couponLine({1, 5, 9, 11, 14, 20, 22, 29}),
                                                                   couponLine({2, 4, 6, 8, 12, 16, 24, 28})}));
    const Outcome r = run("run '" + archive.string()
                          + "' --fixed 1,5,11,22,30 --variable 3,9,14,20,27 --shapes 10000000"
                            " --bounds 0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,2,0,5,0,5,0,5,1,7,4,13,160,70");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"accepted\":[[1,3,5,11,14,22,27,30]],\"archive\":\"read\",\"colfin\":1,\"coltot\":10,"
                     "\"elim\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,0,0,0,0,0,0,4,0],"
                     "\"lines\":[\"1___*__1_3_5_11_14_22_27_30\"],\"stopped\":false}\n");
}

// A mistyped path looks like no archive yet: the run goes on, but says so.
TEST_F(BatchTool, RunWithoutAnArchiveFileUsesAnEmptyArchive)
{
    const Outcome r = run("run '" + (dir_ / "none").string() + "' --fixed 1,2,8,9,15,16,22 --variable 23,30");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("warning: no archive file at " + (dir_ / "none").string()), std::string::npos) << r.err;
    // 1 2 8 9 15 16 22 23 (four pairs, no class) passes; with 30 the pairs
    // are three and their box is unchecked (category 12).
    EXPECT_EQ(r.out, "{\"accepted\":[[1,2,8,9,15,16,22,23]],\"archive\":\"missing\",\"colfin\":1,\"coltot\":2,"
                     "\"elim\":[0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0],"
                     "\"lines\":[\"1___*__1_2_8_9_15_16_22_23\"],\"stopped\":false}\n");
}

// The same JSON on any number of threads, for a run that stops at the
// 501st column and for one that takes every combination.
TEST_F(BatchTool, RunGivesTheSameOnAnyNumberOfThreads)
{
    const fs::path archive = writeArchive("archivio", archiveText({couponLine({1, 5, 9, 11, 14, 20, 22, 29}),
                                                                   couponLine({2, 4, 6, 8, 12, 16, 24, 28})}));
    const std::string system = "run '" + archive.string()
                               + "' --variable 2,3,5,6,7,9,10,11,13,14,15,17,18,19,21,23,25,27,29,31";
    for (const std::string shapes : {"11111111", "00000000"}) {
        const Outcome all = run(system + " --shapes " + shapes);
        ASSERT_EQ(all.code, 0) << all.err;
        EXPECT_NE(all.out.find(shapes == "11111111" ? "\"stopped\":true" : "\"stopped\":false"), std::string::npos);
        for (const std::string threads : {"1", "2", "3", "8"}) {
            const Outcome r = run(system + " --shapes " + shapes + " --threads " + threads);
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.out, all.out) << shapes << " on " << threads << " threads";
        }
    }
}

TEST_F(BatchTool, FeaturesOfTheWorkedColumn)
{
    const Outcome r = run("features 1 2 3 10 11 20 25 30 --coupon 1,2,3,10,11,20,25,30");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"classeforma\":5,\"column\":[1,2,3,10,11,20,25,30],\"comuni\":8,\"intdopp\":0,"
                     "\"intquad\":2,\"intsing\":0,\"inttrip\":0,\"maxvuoti\":8,\"pari\":4,\"quintinecp\":7,"
                     "\"sommacol\":102,\"zona1\":3,\"zona2\":2,\"zona3\":1,\"zona4\":2,"
                     "\"zoneeguali\":false,\"zonespeculari\":false}\n");
    const Outcome none = run("features 1 2 3 4 5 6 20 30");
    EXPECT_EQ(none.code, 0);
    EXPECT_NE(none.out.find("\"classeforma\":null"), std::string::npos) << none.out;
    EXPECT_EQ(none.out.find("comuni"), std::string::npos) << none.out;
}

TEST_F(BatchTool, ListOfTheArchive)
{
    const fs::path archive = writeArchive("archivio", archiveText({couponLine({1, 2, 3, 4, 5, 6, 7, 8}),
                                                                   couponLine({3, 7, 12, 15, 20, 24, 28, 32})}));
    const Outcome r = run("list '" + archive.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"lines\":[\"1___*_1__2__3__4__5__6__7__8__\",\"2___*_3__7__12_15_20_24_28_32_\"],"
                     "\"totsk\":2}\n");
}

TEST_F(BatchTool, FaultsAndTheirExitCodes)
{
    const fs::path damaged = writeArchive("rotto", " 3 \r\n1__2__3__4__5__6__7__8__\r\n");
    struct Case {
        std::string args;
        int code;
    };
    const Case cases[] = {
        {"run '" + damaged.string() + "' --fixed 1 --variable 2", 1},
        {"list '" + damaged.string() + "'", 1},
        {"list '" + (dir_ / "none").string() + "'", 1},
        {"", 2},
        {"analizza", 2},
        {"run '" + damaged.string() + "' --fixed 1,40 --variable 2", 2},
        {"run '" + damaged.string() + "' --fixed 1,2 --variable 2,3", 2},
        {"run '" + damaged.string() + "' --fixed 1 --variable 2 --bounds 1,2,3", 2},
        {"run '" + damaged.string() + "' --fixed 1 --variable 2 --shapes 1100", 2},
        {"features 1 2 3 4 5 6 7", 2},
        {"features 1 2 3 4 5 6 7 7", 2},
        {"features 1 2 3 4 5 6 7 8 --coupon 1,2,3", 2},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
        EXPECT_FALSE(r.err.empty()) << c.args;
        if (c.code == 1) {
            EXPECT_NE(r.err.find("ATTENZIONE"), std::string::npos) << r.err;
        }
    }
}

} // namespace
} // namespace trelivo

#endif
