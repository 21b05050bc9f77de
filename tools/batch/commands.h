// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sub-commands of trelivo-batch. Each lives in a file of its own and
// declares itself as a SubCommand: its name, its arguments, its options and
// the function that does the work. The shared parser (args.cpp) checks the
// command line against that declaration before the function runs, so a
// sub-command only reads values it was promised.
//
// Exit codes: 0 done; 1 a file could not be read or will not do (an archive
// missing where one is needed, damaged, or too short for the sub-command),
// or the output could not be written (the reason on standard error); 2 bad
// arguments (the problem and the usage on standard error); 3 (import) the
// archive was written, but the report could not be.

#include "common/numbers.h"

#include <QJsonArray>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QCommandLineParser;
class QJsonObject;

namespace batch {

constexpr int kOk = 0;
constexpr int kFileFault = 1;
constexpr int kArchiveFault = kFileFault;
constexpr int kBadArguments = 2;
constexpr int kWrittenNotReported = 3;

// One option of a sub-command, written --name on the command line.
struct Option {
    const char* name;      // without the dashes: "fixed"
    const char* valueName; // "N,N,..", or nullptr for an option without value
    const char* help;
    bool required = false;
};

class Invocation;

struct SubCommand {
    const char* name;      // "run"
    const char* arguments; // the positional arguments for the usage: "ARCHIVE"
    int minArguments;
    int maxArguments;
    const char* summary; // one line for the usage
    std::vector<Option> options;
    int (*run)(const Invocation& in);
};

// A command line that passed its sub-command's declaration. Each option was
// given at most once, the required ones are there, and the number of
// positional arguments is in range.
class Invocation {
public:
    explicit Invocation(const QCommandLineParser& parser) : parser_(parser) {}

    bool isSet(const char* option) const;
    QString value(const char* option) const;
    QStringList arguments() const;
    // Positional argument i as the bytes of a file name (arguments that are
    // no valid UTF-8 come back byte for byte).
    std::string path(int i) const;

private:
    const QCommandLineParser& parser_;
};

extern const SubCommand kRunCommand;
extern const SubCommand kFeaturesCommand;
extern const SubCommand kListCommand;
extern const SubCommand kAnalyseCommand;
extern const SubCommand kImportCommand;
extern const SubCommand kBacktestCommand;
extern const SubCommand kCheckCommand;
extern const SubCommand kValueCommand;
extern const SubCommand kNumbersCommand;

// The whole tool: parses argv against the sub-commands and runs the chosen one.
int dispatch(int argc, char** argv, const std::vector<const SubCommand*>& commands);

// Shared helpers (args.cpp).

// Names the problem and prints the usage on standard error; returns kBadArguments.
int usage(const QString& problem);

// "1,5,11" -> {1, 5, 11}; the empty text is the empty list. Nothing when a
// piece is no whole number.
std::optional<std::vector<int>> intList(const QString& text);

// Eight distinct numbers 1..32, in any order, as an ascending column.
std::optional<trelivo::Column> columnOf(const std::vector<int>& numbers);

// The reader's message on standard error (a CR, a new line in a message
// box, becomes a line feed).
void printArchiveFault(const std::string& message);

// A warning on standard error.
void warn(const QString& text);

// A file name from the command line as the tool's messages show it: bytes
// a terminal should not get (control bytes, bytes that are no UTF-8) as
// \xHH, the rest as it is.
QString shownName(const std::string& path);

// Why a file the tool reads (trelivo::readPlainFile) was not read, for its
// messages: a folder, not a regular file (a pipe or a device, which is never
// opened for reading, so nothing waits for ever), or the system's reason.
// EFBIG is each caller's own.
QString readFaultText(int err);

QJsonArray jsonColumn(const trelivo::Column& c);

// --threads N: 0 when not given. Nothing, after the usage, when it is no
// whole number from 1 to 256 (the caller returns kBadArguments).
std::optional<int> threadsOption(const Invocation& in);

// The archive at `path` with at least one coupon: nothing, with the reader's
// message or the empty archive's on standard error, otherwise (the caller
// returns kArchiveFault).
std::optional<std::vector<trelivo::Column>> nonEmptyArchive(const std::string& path);

// The file of columns at `path` (as ESPORTA COLONNE writes it) read whole:
// nothing, with the reason on standard error, when it cannot be read, is no
// regular file, is too large for a file of columns or is damaged (the caller
// returns kFileFault).
std::optional<std::vector<trelivo::Column>> columnsFile(const std::string& path);

// The archive at `path` as the analysis takes it (analyse.cpp): nothing,
// with the window's message on standard error, when it is missing, damaged
// or holds under two coupons.
std::optional<std::vector<trelivo::Column>> analysisArchive(const std::string& path);

// Writes the document compactly, one line, on standard output, and returns
// the exit code: kOk, or kFileFault (with a message) when it could not be
// written whole. Every sub-command writes its result this way.
[[nodiscard]] int print(const QJsonObject& object);

} // namespace batch
