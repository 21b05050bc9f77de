// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "archive/plainfile.h"
#include "archive/printable.h"
#include "archive/reader.h"
#include "formats/localpath.h"
#include "system/columnfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace batch {

namespace {

// Set by dispatch() before anything can fail, so that usage() can list the sub-commands from
// anywhere. It points at the caller's vector and owns nothing; while it is null the usage text
// simply lists none.
const std::vector<const SubCommand*>* gCommands = nullptr;

// More threads than this cannot pay on any machine the tool runs on.
constexpr int kMaxThreads = 256;

// A file of columns larger than this is no export of a run.
constexpr std::size_t kColumnFileLimit = 4 * 1024 * 1024;

// Standard output written and flushed; on failure the reason on standard
// error and kFileFault.
int flushed(const char* what)
{
    // An earlier fwrite may have failed already, which ferror() still remembers although the flush
    // succeeds. Clearing errno keeps an unrelated old value from being shown as the reason; the
    // text is then just "write error".
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return kOk;
    // Saved at once, because fprintf may change errno.
    const int err = errno;
    std::fprintf(stderr, "trelivo-batch: %s could not be written: %s\n", what,
                 err != 0 ? std::strerror(err) : "write error");
    return kFileFault;
}

// The result of fwrite is not looked at, since the stream keeps its error flag and flushed()
// reports it.
int writeOut(const QString& text, const char* what)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    return flushed(what);
}

// Square brackets mark an option that may be left out: one named "threads" with the value name "N"
// becomes [--threads N], or --threads N if required. A null valueName means a switch that takes no
// value.
QString synopsis(const SubCommand& c)
{
    QString line = QStringLiteral("  trelivo-batch %1 %2").arg(QLatin1String(c.name), QLatin1String(c.arguments));
    for (const Option& o : c.options) {
        QString text = QStringLiteral("--") + QLatin1String(o.name);
        if (o.valueName)
            text += QLatin1Char(' ') + QLatin1String(o.valueName);
        line += QLatin1Char(' ') + (o.required ? text : QLatin1Char('[') + text + QLatin1Char(']'));
    }
    return line;
}

QString overallUsage()
{
    QString text = QStringLiteral("usage:\n");
    if (gCommands)
        for (const SubCommand* c : *gCommands)
            text += synopsis(*c) + QLatin1Char('\n');
    text += QStringLiteral("  trelivo-batch --help | --version | SUB-COMMAND --help\n");
    text += QStringLiteral("exit codes: 0 done; 1 a file could not be read or will not do, or the output could "
                           "not be written; 2 bad arguments; 3 import wrote the archive but not its report\n");
    return text;
}

QString commandHelp(const SubCommand& c, const QCommandLineParser& parser)
{
    // Qt's help after its own first line ("Usage: ..."): the summary, the
    // options and the arguments.
    return QStringLiteral("usage:\n") + synopsis(c) + QStringLiteral("\n\n")
           + parser.helpText().section(QLatin1Char('\n'), 1);
}

// Help is answered before the required options and the number of arguments are checked, so
// SUB-COMMAND --help works with nothing else given. The sub-command itself runs only after all
// checks have passed.
int runSubCommand(const SubCommand& c, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QLatin1String(c.summary));
    parser.addPositionalArgument(QLatin1String(c.arguments), QString());
    parser.addOption(QCommandLineOption(QStringLiteral("help"), QStringLiteral("Shows this help.")));
    for (const Option& o : c.options) {
        QCommandLineOption option(QLatin1String(o.name), QLatin1String(o.help));
        if (o.valueName)
            option.setValueName(QLatin1String(o.valueName));
        parser.addOption(option);
    }
    const QString name = QLatin1String(c.name);
    // parse() takes the first entry as the program name and skips it. It is used instead of
    // process(), which would end the program itself on an error; here the error becomes
    // kBadArguments.
    if (!parser.parse(QStringList{QStringLiteral("trelivo-batch ") + name} + args))
        return usage(name + QStringLiteral(": ") + parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        return writeOut(commandHelp(c, parser), "the help");

    // An option given twice appears twice in this list, whereas value() would quietly return only
    // the last one.
    const QStringList given = parser.optionNames();
    for (const Option& o : c.options) {
        const QString option = QLatin1String(o.name);
        if (given.count(option) > 1)
            return usage(QStringLiteral("%1: --%2 given more than once").arg(name, option));
        if (o.required && !given.contains(option))
            return usage(QStringLiteral("%1: --%2 is required").arg(name, option));
        // "--fixed --variable 2" would take "--variable" as the fixed signs.
        if (o.valueName && given.contains(option) && parser.value(option).startsWith(QLatin1String("--")))
            return usage(
                QStringLiteral("%1: --%2 without its value (an empty value is written --%2 '')").arg(name, option));
    }
    const qsizetype n = parser.positionalArguments().size();
    // What the user typed is put in last, so a "%1" within an argument is not mistaken for a place
    // marker.
    if (n < c.minArguments || n > c.maxArguments)
        return usage(QStringLiteral("%1 takes %2, not %3 argument(s): %4")
                         .arg(name, QLatin1String(c.arguments))
                         .arg(n)
                         .arg(parser.positionalArguments().join(QLatin1Char(' '))));
    return c.run(Invocation(parser));
}

} // namespace

bool Invocation::isSet(const char* option) const { return parser_.isSet(QLatin1String(option)); }

// An option not given and one given as '' can both read as empty; isSet() tells them apart.
QString Invocation::value(const char* option) const { return parser_.value(QLatin1String(option)); }

QStringList Invocation::arguments() const { return parser_.positionalArguments(); }

// The index must be below the number of arguments given. One below the sub-command's minArguments
// is in range, because runSubCommand() has checked the count.
std::string Invocation::path(int i) const { return trelivo::localPath(parser_.positionalArguments().at(i)); }

int dispatch(int argc, char** argv, const std::vector<const SubCommand*>& commands)
{
    gCommands = &commands;
    // A closed pipe on standard output is a failed write (exit 1), not a
    // silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(trelivo::fromLocalBytes(QByteArray(argv[i])));
    if (args.isEmpty())
        return usage(QStringLiteral("no sub-command"));
    // Needs the check for an empty list above. What remains in args is exactly what follows the
    // sub-command.
    const QString first = args.takeFirst();
    if (first == QLatin1String("--help") || first == QLatin1String("-h"))
        return writeOut(QStringLiteral("trelivo-batch: the system engine, the features and the archive reader "
                                       "without a window; JSON on standard output.\n")
                            + overallUsage(),
                        "the help");
    if (first == QLatin1String("--version"))
        return writeOut(QStringLiteral("trelivo-batch %1\n").arg(QCoreApplication::applicationVersion()),
                        "the version");
    for (const SubCommand* c : commands)
        if (first == QLatin1String(c->name))
            return runSubCommand(*c, args);
    return usage(QStringLiteral("unknown sub-command ") + first);
}

// Writes to standard error, keeping standard output for results, and returns the exit code so that
// a caller can report and leave in one statement.
int usage(const QString& problem)
{
    std::fprintf(stderr, "trelivo-batch: %s\n%s", problem.toUtf8().constData(), overallUsage().toUtf8().constData());
    return kBadArguments;
}

// Blank text is a valid empty list, while nullopt means a piece that is no int: "3, 7,12" gives 3,
// 7, 12, but "3,,7", "3," and a number too large for int give nullopt. Ranges and repeats are left
// to the caller.
std::optional<std::vector<int>> intList(const QString& text)
{
    std::vector<int> values;
    if (text.trimmed().isEmpty())
        return values;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int v = piece.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        values.push_back(v);
    }
    return values;
}

void printArchiveFault(const std::string& message)
{
    std::string text = message;
    // The messages may break lines with "\r", which on a terminal would go back and write over the
    // same line.
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::fprintf(stderr, "%s\n", text.c_str());
}

QString shownName(const std::string& path) { return QString::fromStdString(trelivo::printableText(path)); }

QString readFaultText(int err)
{
    if (err == EISDIR)
        return QStringLiteral("it is a folder");
    if (err == EINVAL)
        return QStringLiteral("not a regular file (a pipe or a device)");
    return QString::fromLocal8Bit(std::strerror(err));
}

// Returns 0 when the option is absent, a value the user cannot give, as 0 and 257 are both
// refused. On nullopt the problem has already been printed, and the caller has only to return its
// exit code.
std::optional<int> threadsOption(const Invocation& in)
{
    if (!in.isSet("threads"))
        return 0;
    bool ok = false;
    const int threads = in.value("threads").trimmed().toInt(&ok);
    if (!ok || threads < 1 || threads > kMaxThreads) {
        usage(QStringLiteral("--threads takes a whole number from 1 to %1").arg(kMaxThreads));
        return std::nullopt;
    }
    return threads;
}

std::optional<std::vector<trelivo::Column>> nonEmptyArchive(const std::string& path)
{
    trelivo::ArchiveReadResult archive = trelivo::readArchiveFile(path);
    if (!archive.ok) {
        printArchiveFault(archive.error.message);
        return std::nullopt;
    }
    if (archive.coupons.empty()) {
        printArchiveFault("***  ATTENZIONE  *** l'archivio delle schedine vincenti è vuoto");
        return std::nullopt;
    }
    // The coupons are a member of a local and would be copied without the explicit move; this is
    // also why the result above is not const.
    return std::move(archive.coupons);
}

std::optional<std::vector<trelivo::Column>> columnsFile(const std::string& path)
{
    std::string text;
    // Too large a file is told apart here, because readFaultText() has no wording of its own for
    // it.
    if (const int err = trelivo::readPlainFile(path, kColumnFileLimit, text); err != 0) {
        std::fprintf(stderr, "trelivo-batch: %s: %s\n", shownName(path).toUtf8().constData(),
                     err == EFBIG ? "too large for a file of columns" : readFaultText(err).toUtf8().constData());
        return std::nullopt;
    }
    const trelivo::ColumnFileRead read = trelivo::parseColumnFile(text);
    if (!read.ok) {
        printArchiveFault(read.message);
        return std::nullopt;
    }
    return read.columns;
}

void warn(const QString& text) { std::fprintf(stderr, "trelivo-batch: warning: %s\n", text.toUtf8().constData()); }

std::optional<trelivo::Column> columnOf(const std::vector<int>& numbers)
{
    // The copy below fills an array of fixed size, so a list of any other length must be turned
    // away first.
    if (numbers.size() != trelivo::kColumnSize)
        return std::nullopt;
    trelivo::Column c{};
    std::copy(numbers.begin(), numbers.end(), c.begin());
    // Lets the numbers be given in any order; the check that follows sees them ascending.
    std::sort(c.begin(), c.end());
    if (!trelivo::isValidColumn(c))
        return std::nullopt;
    return c;
}

QJsonArray jsonColumn(const trelivo::Column& c)
{
    QJsonArray a;
    for (int n : c)
        a.append(n);
    return a;
}

// Writes the object on one line with a newline after it. The result is the exit code, so a
// sub-command can end with it and an output that could not be written is not reported as done.
int print(const QJsonObject& object)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
    return flushed("the output");
}

} // namespace batch
