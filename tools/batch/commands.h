#pragma once

// The sub-commands of trelivo-batch. Each takes its own arguments (after
// the sub-command's name), writes JSON on standard output and returns the
// exit code: 0 done, 1 the archive could not be read (its message on
// standard error), 2 bad arguments (usage on standard error).

#include "common/numbers.h"

#include <QJsonArray>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace batch {

constexpr int kOk = 0;
constexpr int kArchiveFault = 1;
constexpr int kBadArguments = 2;

int runCommand(const QStringList& args);
int featuresCommand(const QStringList& args);
int listCommand(const QStringList& args);
int analyseCommand(const QStringList& args);

// Shared helpers (args.cpp).

// Prints the usage text on standard error and returns kBadArguments.
int usage(const QString& problem);

// "1,5,11" -> {1, 5, 11}; the empty text is the empty list. Nothing when a
// piece is no whole number.
std::optional<std::vector<int>> intList(const QString& text);

// The value of option `name` ("--fixed") in args, removing both; `present`
// tells whether it was there.
std::optional<QString> takeOption(QStringList& args, const QString& name, bool& present);

// Eight distinct numbers 1..32, in any order, as an ascending column.
std::optional<trelivo::Column> columnOf(const std::vector<int>& numbers);

// The reader's message on standard error.
void printArchiveFault(const std::string& message);

QJsonArray jsonColumn(const trelivo::Column& c);

// Writes the document compactly, one line, on standard output.
void print(const QJsonObject& object);

} // namespace batch
