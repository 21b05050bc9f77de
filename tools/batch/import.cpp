// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "archive/drawfile.h"
#include "archive/lines.h"
#include "archive/plainfile.h"
#include "archive/reader.h"
#include "archive/writer.h"
#include "formats/localpath.h"

#include <QJsonObject>

#include <cerrno>
#include <cstdio>

namespace batch {

namespace {

// As in the window: a draw file is never this large.
constexpr std::size_t kDrawFileLimit = std::size_t{16} << 20;

// QString::fromStdString reads the bytes as UTF-8, so this serves text from the draw file and the
// parser's reasons. Paths are not to go through it: they may be in another encoding and have
// shownName and fromLocalBytes.
QString text(const std::string& s) { return QString::fromStdString(s); }

// The draw file's bytes, or a message on standard error.
std::optional<std::string> drawFileBytes(const std::string& path)
{
    // Gets filled by readPlainFile, whose return is an errno value with 0 for success. The content
    // counts only when that is 0.
    std::string bytes;
    const int err = trelivo::readPlainFile(path, kDrawFileLimit, bytes);
    if (err != 0) {
        // EFBIG is what a file beyond kDrawFileLimit gives, and it gets words of its own because
        // the system's text for it would not name the limit. The 16 MB in the message is typed in:
        // 16 << 20 bytes, to be changed together with the constant.
        std::fprintf(stderr, "trelivo-batch: import: %s cannot be read: %s\n", shownName(path).toUtf8().constData(),
                     err == EFBIG ? "larger than 16 MB, no draw file" : readFaultText(err).toUtf8().constData());
        return std::nullopt;
    }
    return bytes;
}

// Turns the parsed file into the first half of the JSON, before the archive is even read.
// importCommand can therefore print it as it is when the file is refused, and adds the plan's
// figures to the same object when it goes on. The values are copied out of `file`, so a later
// change to `file` does not reach the report.
QJsonObject report(const trelivo::DrawFile& file)
{
    QJsonArray refused;
    for (const trelivo::RefusedLine& r : file.refused)
        refused.append(QJsonObject{{QStringLiteral("line"), r.line},
                                   {QStringLiteral("text"), text(r.text)},
                                   {QStringLiteral("reason"), text(r.reason)}});
    QJsonObject out;
    out[QStringLiteral("format")] = file.ownArchive ? QStringLiteral("archive") : QStringLiteral("lines");
    out[QStringLiteral("recognised")] = static_cast<qint64>(file.draws.size());
    out[QStringLiteral("heading")] = file.headingLine;
    out[QStringLiteral("empty")] = file.emptyLines;
    out[QStringLiteral("refused")] = refused; // the first kRefusedKept
    out[QStringLiteral("refusedCount")] = file.refusedCount;
    out[QStringLiteral("refusedMore")] = file.refusedNotKept();
    out[QStringLiteral("doppioni")] = file.duplicates;
    // This key, possibleHeading and conflict are left out when they do not apply, rather than
    // being null: whoever reads the JSON has to test for the key.
    if (file.allDated())
        out[QStringLiteral("dates")] = file.dateReading == trelivo::DateReading::InOrder ? QStringLiteral("in-order")
                                       : file.dateReading == trelivo::DateReading::Swapped
                                           ? QStringLiteral("day-month-swapped")
                                           : QStringLiteral("out-of-line-order");
    if (file.hasPossibleHeading())
        out[QStringLiteral("possibleHeading")] =
            QJsonObject{{QStringLiteral("line"), file.possibleHeading.line},
                        {QStringLiteral("text"), text(file.possibleHeading.text)},
                        {QStringLiteral("reason"), text(file.possibleHeading.reason)},
                        {QStringLiteral("taken"), file.possibleHeading.taken}};
    if (file.conflicting())
        out[QStringLiteral("conflict")] = QJsonObject{{QStringLiteral("lines"),
                                                       QJsonArray{file.conflict.firstLine, file.conflict.secondLine}},
                                                      {QStringLiteral("reason"), text(file.conflict.reason)}};
    // Holds for each way out that leaves the archive alone. importCommand overwrites it after
    // replaceArchiveFile has succeeded.
    out[QStringLiteral("written")] = 0;
    return out;
}

// Runs as a row of checks with the write at the very end: options, draw file, heading, conflict,
// order, archive, plan, limit. Each check returns with a code of its own, and replaceArchiveFile
// is the one call here that changes the archive, so a check added before it can still stop without
// leaving a trace.
int importCommand(const Invocation& in)
{
    // Stays empty when --order is not given. The checks further down need to tell that from a
    // choice, so there is no default here.
    std::optional<trelivo::FileOrder> order;
    if (in.isSet("order")) {
        const QString o = in.value("order");
        if (o == QLatin1String("oldest-first"))
            order = trelivo::FileOrder::OldestFirst;
        else if (o == QLatin1String("newest-first"))
            order = trelivo::FileOrder::NewestFirst;
        else
            return usage(QStringLiteral("import: --order takes oldest-first or newest-first, not %1").arg(o));
    }

    const std::optional<std::string> bytes = drawFileBytes(in.path(0));
    if (!bytes)
        return kFileFault;
    trelivo::DrawFile file = trelivo::parseDrawFile(*bytes);
    // Has to be settled before report() and the checks for a conflict or no draws, since
    // takeFirstLine changes `file`: whether the first line counts as a draw bears on all of them,
    // and report() copies the `taken` flag.
    if (file.hasPossibleHeading()) {
        trelivo::takeFirstLine(file, in.isSet("take-first-line"));
        if (!file.possibleHeading.taken)
            warn(QStringLiteral("import: line %1 of %2 may be a heading (%3) and is skipped: --take-first-line "
                                "reads it as a draw")
                     .arg(file.possibleHeading.line)
                     .arg(shownName(in.path(0)), text(file.possibleHeading.reason)));
    }
    QJsonObject out = report(file);
    if (file.conflicting()) {
        std::fprintf(stderr, "trelivo-batch: import: %s will not do: %s: nothing written\n",
                     shownName(in.path(0)).toUtf8().constData(), file.conflict.reason.c_str());
        // The report goes out even though the import is refused, so the caller sees the lines in
        // conflict. If printing fails too, its code is returned instead of kFileFault.
        const int printed = print(out);
        return printed == kOk ? kFileFault : printed;
    }
    if (file.draws.empty()) {
        // isText is asked first, then utf16, so the advice to save the file anew is given only for
        // a file that did not pass as text. A text file without draws gets the first message.
        warn(file.isText ? QStringLiteral("import: no line of %1 is a draw").arg(shownName(in.path(0)))
             : file.utf16
                 ? QStringLiteral("import: %1 is UTF-16 text: save it as UTF-8 or Latin-1").arg(shownName(in.path(0)))
                 : QStringLiteral("import: %1 is no text file").arg(shownName(in.path(0))));
        const int printed = print(out);
        return printed == kOk ? kBadArguments : printed;
    }
    // Without this stop the value_or below would quietly take the file as oldest first, and a file
    // that runs the other way would enter the archive backwards. Here the command ends through
    // usage(), without the JSON report.
    if (file.orderAsked() && !order)
        return usage(QStringLiteral("import: %1: say with --order whether the first line is the oldest draw "
                                    "(oldest-first) or the newest (newest-first)")
                         .arg(file.allDated()
                                  ? QStringLiteral("the dates of %1 do not run one way in the order of its lines, "
                                                   "read as they are or with day and month swapped")
                                        .arg(shownName(in.path(0)))
                                  : QStringLiteral("the draws of %1 have no dates").arg(shownName(in.path(0)))));
    // The opposite case, an --order the file has no need of, is no fault: it gets a warning and
    // the import goes on.
    if (!file.orderAsked() && order)
        warn(QStringLiteral("import: --order is not used: the %1 decides the order")
                 .arg(file.ownArchive ? QStringLiteral("archive format") : QStringLiteral("dates")));

    // No archive yet is an empty one; a file that is there must be sound.
    const std::string archivePath = in.path(1);
    trelivo::ArchiveReadResult archive = trelivo::readArchiveFile(archivePath);
    if (!archive.ok && archive.error.kind != trelivo::ArchiveError::Kind::Missing) {
        printArchiveFault(archive.error.message);
        return kArchiveFault;
    }
    // Only a missing archive comes this far with ok false. Clearing the coupons makes the plan
    // start from none, whatever the failed read left in the result.
    if (!archive.ok)
        archive.coupons.clear();

    // The OldestFirst here is reached only when the file does not ask for an order: one that asks
    // and got none has returned above.
    const trelivo::OrderedDraws ordered = trelivo::inArchiveOrder(file,
                                                                  order.value_or(trelivo::FileOrder::OldestFirst));
    const bool replace = in.isSet("replace");
    const trelivo::ImportPlan plan = trelivo::planImport(archive.coupons, trelivo::columnsOf(ordered.draws),
                                                         replace ? trelivo::ImportMode::Replace
                                                                 : trelivo::ImportMode::Append);
    // When neither the archive format nor the dates decide, the option's own word is reported,
    // oldest-first or newest-first.
    out[QStringLiteral("order")] = file.ownArchive      ? QStringLiteral("archive")
                                   : file.datesDecide() ? QStringLiteral("dates")
                                                        : in.value("order");
    out[QStringLiteral("turned")] = ordered.turned;
    out[QStringLiteral("mode")] = replace ? QStringLiteral("replace") : QStringLiteral("append");
    out[QStringLiteral("overlap")] = plan.overlap;
    out[QStringLiteral("skipped")] = plan.skipped;
    out[QStringLiteral("added")] = plan.added;
    out[QStringLiteral("repeats")] = plan.repeats;
    out[QStringLiteral("total")] = plan.total;
    // This and totsk are provisional: they describe the archive as it stands, for the ways out
    // below that write nothing, and are set again after the write.
    out[QStringLiteral("dropped")] = 0;
    out[QStringLiteral("totsk")] = static_cast<qint64>(archive.coupons.size());

    // By the limit of 999 in the help, 990 coupons and 15 new draws would make 1005: without
    // --keep-newest that ends here, with `total` in the report showing 1005 and `written` still 0.
    // With the option the plan goes on, and `dropped` is filled in after the write.
    if (plan.exceedsLimit() && !in.isSet("keep-newest")) {
        warn(QStringLiteral("import: the archive would hold %1 coupons, more than %2: nothing written "
                            "(--keep-newest keeps the newest %2)")
                 .arg(plan.total)
                 .arg(trelivo::kMaxCoupons));
        const int printed = print(out);
        return printed == kOk ? kBadArguments : printed;
    }
    // Meant for adding only: --replace always goes on to write, since there the file's draws take
    // the place of the archive's.
    if (!replace && plan.added == 0)
        return print(out); // nothing new: the archive stays as it is

    std::vector<std::string> lines;
    lines.reserve(plan.result.size());
    for (const trelivo::Column& c : plan.result)
        lines.push_back(trelivo::couponLine(c));
    // The text is built from the whole of plan.result and replaces the file; nothing is appended
    // in place. archive.file comes from the read above, so the plan and the write start from the
    // same reading.
    const trelivo::ArchiveWriteResult written = trelivo::replaceArchiveFile(archivePath, trelivo::archiveText(lines),
                                                                            archive.file);
    // No JSON is printed on this way out: the message on standard error and the code are the whole
    // answer.
    if (!written.ok) {
        printArchiveFault(written.message);
        return kFileFault;
    }
    out[QStringLiteral("dropped")] = plan.dropped;
    out[QStringLiteral("written")] = static_cast<qint64>(plan.result.size());
    out[QStringLiteral("totsk")] = static_cast<qint64>(plan.result.size());
    // The backup path is in the system's own bytes, so it takes fromLocalBytes and not text(). The
    // key is absent when there is no backup.
    if (!written.backupPath.empty())
        out[QStringLiteral("backup")] = trelivo::fromLocalBytes(QByteArray::fromStdString(written.backupPath));
    // The archive is written: a report that is lost then is no failure of
    // the import, and says so with a code of its own.
    if (print(out) != kOk) {
        std::fprintf(stderr,
                     "trelivo-batch: import: the archive %s was written (%zu coupons), but its report was not\n",
                     shownName(archivePath).toUtf8().constData(), plan.result.size());
        // Whoever sees this code must take the archive as changed. Running the same --replace
        // again would rewrite it.
        return kWrittenNotReported;
    }
    return kOk;
}

} // namespace

// The option names must match the strings importCommand gives to isSet() and value(), and the two
// paths the order it reads them in: path(0) is FILE, path(1) ARCHIVE.
const SubCommand kImportCommand = {
    "import",
    "FILE ARCHIVE",
    2,
    2,
    "Draws from a text or CSV file into the archive, as IMPORTA ESTRAZIONI does: added after the archive's "
    "coupons past the newest ones the file repeats, or (--replace) as a new archive. JSON: recognised, "
    "refused lines (the first 100, refusedCount of them all, refusedMore beyond), doppioni (lines that repeat a draw "
    "of an earlier line, left out), skipped, added, written (the coupons of the archive written, 0 when nothing was "
    "written). Exit 3: the archive was written but the report could not be.",
    {
        {"replace", nullptr, "A new archive of the file's draws (SOSTITUISCI) instead of adding them."},
        {"order", "oldest-first|newest-first",
         "How a file without dates runs: its first line is the oldest or the newest draw. Needed then."},
        {"keep-newest", nullptr, "Beyond 999 coupons, keep the newest 999 (otherwise nothing is written)."},
        {"take-first-line", nullptr,
         "The first line reads as a draw but unlike the lines after it (no date or draw number where they have "
         "one, or 1 to 8 in order): read it as a draw (otherwise it is skipped as a heading)."},
    },
    importCommand,
};

} // namespace batch
