// SPDX-License-Identifier: GPL-3.0-or-later
// trelivo-batch's command line and its files: every bad option named, the
// bounds held to what the panel can show, a missing archive said aloud,
// output that cannot be written reported, file names that are no UTF-8.

#include "archive/lines.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#ifdef TRELIVO_BATCH

#include "batch_tool.h"

namespace trelivo {
namespace {

namespace fs = std::filesystem;

// Fixture for the command line and the files. Besides the inherited run it has two ways to start
// the tool: with standard output sent elsewhere, and with a time limit for inputs that could make
// it wait.
class BatchInputs : public testing::BatchToolTest {
protected:
    // A path for the shell (GCC 12 warns wrongly about "'" + string).
    static std::string quoted(const fs::path& p)
    {
        std::string q(1, '\'');
        q += p.string();
        q += '\'';
        return q;
    }

    // Two valid coupons are enough for the sub-commands used here, and tests that look for a totsk
    // of 2 rely on that count. The name can be changed to try unusual file names.
    fs::path smallArchive(const std::string& name = "ARCHIVIO") const
    {
        return writeArchive(name, archiveText({couponLine({1, 5, 9, 11, 14, 20, 22, 29}),
                                               couponLine({2, 4, 6, 8, 12, 16, 24, 28})}));
    }

    // The tool with its standard output sent where `redirect` says (a shell
    // redirection); the exit code and standard error.
    std::pair<int, std::string> runTo(const std::string& args, const std::string& redirect) const
    {
        // Standard error goes to a file of its own, so the message can be read even when standard
        // output cannot be written.
        const fs::path err = dir_ / "err";
        const std::string command = std::string("'") + TRELIVO_BATCH + "' " + args + " " + redirect + " 2>'"
                                    + err.string() + "'";
        const int status = std::system(command.c_str());
        // The status of std::system holds an exit code only after a normal exit; otherwise -1 is
        // returned, which no test expects.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::readBytes(err.string())};
    }

    // The tool ended after 20 s if it waits (timeout then exits 124).
    Outcome runBounded(const std::string& args) const
    {
        const fs::path out = dir_ / "out";
        const fs::path err = dir_ / "err";
        // A tool that hangs thus fails its test with an unexpected 124 instead of blocking the
        // whole run.
        const std::string command = std::string("timeout 20 '") + TRELIVO_BATCH + "' " + args + " >'" + out.string()
                                    + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::readBytes(out.string()),
                testing::readBytes(err.string())};
    }
};

TEST_F(BatchInputs, BadOptionsAndArgumentsNameTheProblem)
{
    // The archive is readable, so the command line is the one thing left to complain about.
    const std::string a = quoted(smallArchive());
    struct Case {
        std::string args, problem;
    };
    // Each row is a command line and the words its message must contain. A repeated option is
    // caught in both spellings, --fixed 1 and --fixed=1. An option followed by another option
    // counts as having no value. The thread counts 0 and 257 lie just outside the range 1 to 256.
    const Case cases[] = {
        {"", "no sub-command"},
        {"analizza " + a, "unknown sub-command analizza"},
        {"run " + a + " --variable 1,2 --fixd 3", "Unknown option 'fixd'"},
        {"run " + a + " --variable 1,2 --variable 3", "--variable given more than once"},
        {"run " + a + " --fixed 1 --fixed=1 --variable 2", "--fixed given more than once"},
        {"run " + a + " --fixed 1,2", "--variable is required"},
        {"run " + a + " --variable", "Missing value after '--variable'"},
        {"run " + a + " --fixed --variable 1,2", "--fixed without its value"},
        {"run " + a + " " + a + " --variable 1", "run takes ARCHIVE, not 2"},
        {"run --variable 1", "run takes ARCHIVE, not 0"},
        {"run " + a + " --variable 1,40", "signs must be numbers 1..32"},
        {"run " + a + " --fixed 1,2 --variable 2,3", "2 is both fixed and variable"},
        {"run " + a + " --variable 2 --bounds 1,2,3", "--bounds takes 28 whole numbers"},
        {"run " + a + " --variable 2 --shapes 1100", "--shapes takes 8 flags"},
        {"run " + a + " --variable 2 --threads 0", "--threads takes a whole number from 1 to 256"},
        {"run " + a + " --variable 2 --threads tutti", "--threads takes a whole number from 1 to 256"},
        {"run " + a + " --variable 2 --threads 257", "--threads takes a whole number from 1 to 256"},
        {"list", "list takes ARCHIVE, not 0"},
        {"list " + a + " --coupon 1", "Unknown option 'coupon'"},
        {"analyse " + a + " " + a, "analyse takes ARCHIVE, not 2"},
        {"features 1 2 3 4 5 6 7", "features takes N1 N2 N3 N4 N5 N6 N7 N8, not 7"},
        {"features 1 2 3 4 5 6 7 x", "features takes eight numbers, not x"},
        {"features 1 2 3 4 5 6 7 7", "a column is eight different numbers"},
        {"features 1 2 3 4 5 6 7 8 --coupon 1,2,3", "--coupon: a coupon is eight"},
        {"features 1 2 3 4 5 6 7 8 --coupon 1,2 --coupon 3", "--coupon given more than once"},
    };
    // The four parts of a refusal: exit 2, empty standard output, a message that starts with the
    // tool's name and states the problem, and the usage.
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
        EXPECT_NE(r.err.find("trelivo-batch: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    }
}

TEST_F(BatchInputs, HelpVersionAndTheEqualsForm)
{
    // Help goes to standard output with exit 0, although the same sub-commands without their
    // arguments would be refused.
    for (const std::string args : {"--help", "run --help", "features --help", "list --help", "analyse --help"}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 0) << args;
        EXPECT_TRUE(r.err.empty()) << args << ": " << r.err;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << args << ": " << r.out;
    }
    EXPECT_NE(run("--help").out.find("trelivo-batch analyse ARCHIVE"), std::string::npos);
    EXPECT_NE(run("run --help").out.find("--variable <N,N,..>"), std::string::npos);
    const Outcome version = run("--version");
    EXPECT_EQ(version.code, 0);
    // rfind with position 0 can match just at the start, so this is a test for a prefix.
    EXPECT_EQ(version.out.rfind("trelivo-batch ", 0), 0u) << version.out;

    const std::string a = quoted(smallArchive());
    // The spaced form is checked for exit 0 and then serves as the reference for the form with the
    // equals sign.
    const Outcome spaced = run("run " + a + " --fixed 1,5,11,22,30 --variable 3,9,14,20,27 --shapes 10000000");
    const Outcome equals = run("run " + a + " --fixed=1,5,11,22,30 --variable=3,9,14,20,27 --shapes=10000000");
    EXPECT_EQ(spaced.code, 0) << spaced.err;
    EXPECT_EQ(equals.out, spaced.out);
    // An empty sign list, both ways.
    EXPECT_EQ(run("run " + a + " --fixed '' --variable 3,9,14,20,27,28,29,30").out,
              run("run " + a + " --fixed= --variable 3,9,14,20,27,28,29,30").out);
}

// Each bound only takes what its button can show; the message names the
// bound by index and by its name on the panel.
TEST_F(BatchInputs, BoundsOutsideWhatThePanelShows)
{
    struct Case {
        int index;
        // Wider than int, because one case holds a value that an int cannot.
        long long value;
        std::string name;
    };
    // Most values lie just outside what a button can show, such as 3 for index 24, whose lowest is
    // 4, and 15 for index 25, whose highest is 14. The pairs run minimum then maximum, except the
    // last: index 26 is the maximum of SOM. and 27 its minimum.
    const Case cases[] = {
        {25, INT_MAX, "VUOTI max"}, {24, 3, "VUOTI min"},      {25, 15, "VUOTI max"},
        {0, -1, "conf.col.p. min"}, {5, 6, "conf.totale max"}, {14, INT_MIN, "INTER.SING. min"},
        {22, 0, "PAR-DIS min"},     {23, 8, "PAR-DIS max"},    {26, 170, "SOM. max"},
        {26, 155, "SOM. max"},      {27, 60, "SOM. min"},      {13, 99999999999LL, "ZONA 4 max"},
    };
    // A full list that is accepted as it stands. Each case changes one entry in a fresh copy, so
    // the refusal can come from that entry alone.
    const int kInitial[] = {0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 1, 7, 4, 13, 160, 70};
    const std::string a = quoted(smallArchive());
    for (const Case& c : cases) {
        std::vector<long long> bounds(std::begin(kInitial), std::end(kInitial));
        bounds[c.index] = c.value;
        std::string list;
        for (const long long b : bounds) {
            if (!list.empty())
                list += ',';
            list += std::to_string(b);
        }
        const Outcome r = run("run " + a + " --variable 3,9,14,20,27,28,29,30 --bounds " + list);
        EXPECT_EQ(r.code, 2) << list;
        EXPECT_TRUE(r.out.empty()) << list;
        // A number too large for an int already fails as a whole number, before its index is
        // looked at, and gets the general message. INT_MAX itself still fits, so it is reported by
        // index and name.
        const std::string named = c.value > INT_MAX ? "--bounds takes 28 whole numbers"
                                                    : "bound " + std::to_string(c.index) + " (" + c.name + ")";
        EXPECT_NE(r.err.find(named), std::string::npos) << list << ": " << r.err;
    }
    // The ends of every range are taken, and a pair out of order too (it
    // rejects every column, as on the panel).
    const Outcome ends = run("run " + a
                             + " --variable 3,9,14,20,27,28,29,30 --bounds "
                               "0,5,0,5,0,5,5,0,0,5,0,5,0,5,0,5,0,5,0,5,0,5,1,7,4,14,160,70");
    // Indices 6 and 7 hold a minimum of 5 and a maximum of 0, which no column can meet: the run
    // succeeds with colfin at 0 instead of being refused.
    EXPECT_EQ(ends.code, 0) << ends.err;
    EXPECT_NE(ends.out.find("\"colfin\":0"), std::string::npos) << ends.out;
}

TEST_F(BatchInputs, ArchiveThatIsThereButCannotBeRead)
{
    // A folder exists but cannot be read as an archive, which separates this case from a missing
    // one.
    fs::create_directory(dir_ / "cartella");
    for (const std::string command : {"run", "list", "analyse"}) {
        // run needs its numbers as well; without them it would stop at the command line with exit
        // 2 and not reach the archive.
        const Outcome r = run(command + " " + quoted(dir_ / "cartella") + " "
                              + (command == "run" ? "--variable 1,2,3,4,5,6,7,8" : ""));
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_TRUE(r.out.empty()) << command << ": " << r.out;
        EXPECT_NE(r.err.find("ATTENZIONE"), std::string::npos) << command << ": " << r.err;
    }
}

// A full disk or a reader that went away is a failure, for every
// sub-command and for the help, never a quiet exit 0.
TEST_F(BatchInputs, OutputThatCannotBeWritten)
{
    const std::string a = quoted(smallArchive());
    // The help and the version are included because they too must report output that was lost.
    const std::string commands[] = {
        "run " + a + " --variable 3,9,14,20,27,28,29,30",
        "features 1 2 3 4 5 6 7 8",
        "list " + a,
        "analyse " + a,
        "--help",
        "run --help",
        "--version",
    };
    for (const std::string& c : commands) {
        // The full device is tried where the system has one; the closed pipe below works on any
        // POSIX system.
        if (fs::exists("/dev/full")) {
            const auto [code, err] = runTo(c, ">/dev/full");
            EXPECT_EQ(code, 1) << c;
            EXPECT_NE(err.find("could not be written"), std::string::npos) << c << ": " << err;
        }
        // A pipe whose reading end is closed before the tool starts.
        int ends[2];
        // With its reading end closed, writing to the pipe fails. The writing end must stay open
        // until the tool has finished, because the shell inherits it and redirects to it by
        // number.
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[0]);
        const auto [code, err] = runTo(c, ">&" + std::to_string(ends[1]));
        ::close(ends[1]);
        // Exit 1 with a message shows that the tool handled the failed write itself and was not
        // ended by the broken pipe signal.
        EXPECT_EQ(code, 1) << c;
        EXPECT_NE(err.find("could not be written"), std::string::npos) << c << ": " << err;
    }
}

// A file name with a Latin-1 byte is read as the file it names.
TEST_F(BatchInputs, FileNamesThatAreNoUtf8)
{
    // The single byte E0 is a letter in Latin-1 but not valid UTF-8 at the end of a name, so a
    // conversion to text and back could lose the file.
    const std::string a = quoted(smallArchive("archivio-propriet\xe0"));
    const Outcome list = run("list " + a);
    EXPECT_EQ(list.code, 0) << list.err;
    // The two coupons must show up: a name changed on the way would lead to some other, missing
    // file.
    EXPECT_NE(list.out.find("\"totsk\":2"), std::string::npos) << list.out;
    EXPECT_EQ(run("analyse " + a).code, 0);
    const Outcome r = run("run " + a + " --variable 3,9,14,20,27,28,29,30");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"archive\":\"read\""), std::string::npos) << r.out;
    // Standard error is empty as well, so there was no warning about the archive.
    EXPECT_TRUE(r.err.empty()) << r.err;
}

// Every file the tool reads besides the archive: a named pipe (whose opening
// would wait for a writer for ever) and a folder are refused at once, exit 1.
TEST_F(BatchInputs, FilesThatAreNoRegularFileAreRefusedAtOnce)
{
    const std::string a = quoted(smallArchive());
    const fs::path pipe = dir_ / "tubo";
    // Nothing ever opens this pipe for writing, so a tool that simply opened it for reading would
    // wait; hence the runs with a time limit.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(dir_ / "cartella");
    struct Case {
        fs::path file;
        const char* says;
    };
    for (const Case& c : {Case{pipe, "not a regular file"}, Case{dir_ / "cartella", "it is a folder"}}) {
        const std::string f = quoted(c.file);
        // Each command puts the pipe or folder in the place of a file other than the archive and
        // is otherwise complete, so no missing option can be the reason for the refusal.
        const std::string commands[] = {
            "import " + f + " " + a + " --order oldest-first",
            "check " + f + " --coupon 1,2,3,4,5,6,7,8",
            "value " + f,
            "run " + a + " --variable 3,9,14,20,27,28,29,30 --profile " + f,
            "backtest " + a + " --profile " + f,
        };
        for (const std::string& command : commands) {
            // An exit code of 124 here would mean that the tool was still waiting when its time
            // ran out.
            const Outcome r = runBounded(command);
            EXPECT_EQ(r.code, 1) << command << ": " << r.err;
            EXPECT_TRUE(r.out.empty()) << command << ": " << r.out;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << command << ": " << r.err;
        }
    }
}

// Names that are no UTF-8 reach the file for every file the tool reads, and
// bytes a terminal should not get are shown as \xHH in its messages.
TEST_F(BatchInputs, FileNamesOfTheOtherFilesTheToolReads)
{
    const std::string a = quoted(smallArchive());
    const fs::path draws = writeArchive("estrazioni-\xe0.txt", "1 2 3 4 5 6 7 8\n");
    // The archive named here does not exist yet and is created by the import; the one line of the
    // file becomes its one coupon.
    const Outcome imported = run("import " + quoted(draws) + " " + quoted(dir_ / "NUOVO") + " --order oldest-first");
    EXPECT_EQ(imported.code, 0) << imported.err;
    EXPECT_NE(imported.out.find("\"written\":1"), std::string::npos) << imported.out;
    // The default settings will do, since this is about finding the file and not about what the
    // filters reject.
    const fs::path profile = writeArchive("filtri-\xe0.trelivo-filtri", testing::profileOf(FilterSettings{}));
    const Outcome profiled = run("run " + a + " --variable 3,9,14,20,27,28,29,30 --profile " + quoted(profile));
    EXPECT_EQ(profiled.code, 0) << profiled.err;

    // The name holds the escape sequence that clears a terminal, a bell and a byte that is no
    // UTF-8. No such file is created, so each command has to quote the name in its error message.
    const fs::path odd = dir_ / "manca\x1b[2J\x07\xe0";
    const std::string commands[] = {
        "import " + quoted(odd) + " " + a + " --order oldest-first",
        "check " + quoted(odd) + " --coupon 1,2,3,4,5,6,7,8",
        "run " + a + " --variable 3,9,14,20,27,28,29,30 --profile " + quoted(odd),
    };
    for (const std::string& command : commands) {
        const Outcome r = run(command);
        EXPECT_EQ(r.code, 1) << command;
        // The bytes must appear as upper-case hexadecimal escapes with the ordinary characters
        // between them unchanged.
        EXPECT_NE(r.err.find("manca\\x1B[2J\\x07\\xE0"), std::string::npos) << command << ": " << r.err;
        // The escaped form alone is not enough: the raw bytes must not occur anywhere else in the
        // message either.
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << command;
        EXPECT_EQ(r.err.find('\x07'), std::string::npos) << command;
    }
}

} // namespace
} // namespace trelivo

#endif
