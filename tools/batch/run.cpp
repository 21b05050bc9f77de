// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"
#include "cover.h"
#include "filteroptions.h"

#include "archive/reader.h"
#include "system/enumeration.h"
#include "system/results.h"
#include "system/run.h"
#include "system/settings.h"

#include <QJsonObject>

#include <algorithm>
#include <set>

namespace batch {

namespace {

// A sign list: numbers 1..32, each once.
std::optional<std::vector<int>> signList(const QString& text)
{
    // A text that is no list of integers comes back as nothing. An empty list passes the checks
    // below and is returned as such.
    auto list = intList(text);
    if (!list)
        return std::nullopt;
    // Sorting comes first because adjacent_find sees only neighbours: 5,3,5 becomes 3,5,5 and is
    // refused, while unsorted it would pass. runCommand also relies on the sorted result for its
    // binary search.
    std::sort(list->begin(), list->end());
    if (std::adjacent_find(list->begin(), list->end()) != list->end())
        return std::nullopt;
    for (int n : *list)
        if (n < 1 || n > trelivo::kNumbers)
            return std::nullopt;
    return list;
}

// Checks signs, filters, cover and threads before it reads the archive, so a wrong option costs no
// work. Then it runs the system and reports the run, with the cover as an optional last part.
int runCommand(const Invocation& in)
{
    trelivo::SystemSigns signs;
    const auto fixed = signList(in.value("fixed"));
    const auto variable = signList(in.value("variable"));
    if (!fixed || !variable)
        return usage(QStringLiteral("signs must be numbers 1..32, each once"));
    // Each list has its numbers once, but the two may still share one: fixed 4,9 with variable
    // 1,9,20 stops at 9. The search needs `variable` in ascending order, as signList leaves it.
    for (int n : *fixed)
        if (std::binary_search(variable->begin(), variable->end(), n))
            return usage(QStringLiteral("%1 is both fixed and variable").arg(n));
    signs.fixed = *fixed;
    signs.variable = *variable;

    // Set by filterSettings or coverRequest when they give nothing back. They have written their
    // message by then in the case of the filters, so only the code is passed on.
    int fault = kOk;
    const std::optional<trelivo::FilterSettings> settings = filterSettings(in, "run", fault);
    if (!settings)
        return fault;
    const std::optional<CoverRequest> cover = coverRequest(in, fault);
    if (!cover)
        return fault;

    // Threads: all the processors it may run on unless asked. The result is the same on
    // any number of them.
    trelivo::RunOptions options;
    const std::optional<int> threads = threadsOption(in);
    if (!threads)
        return kBadArguments;
    // 0 leaves the default in RunOptions as it is.
    if (*threads > 0)
        options.threads = *threads;

    // No archive file yet is an empty archive, as in the window; the tool
    // says so, since a mistyped path looks the same. A file that is there
    // and cannot be read, or is damaged, stops here.
    const trelivo::ArchiveReadResult archive = trelivo::readArchiveFile(in.path(0));
    const bool missing = !archive.ok && archive.error.kind == trelivo::ArchiveError::Kind::Missing;
    if (!archive.ok && !missing) {
        printArchiveFault(archive.error.message);
        return kArchiveFault;
    }
    if (missing)
        warn(QStringLiteral("no archive file at %1: the run uses an empty archive").arg(shownName(in.path(0))));

    const int nsv = static_cast<int>(signs.variable.size());
    // The places in a column that the fixed signs leave open. In a column of 8, 2 fixed signs
    // leave 6, and with 10 variable signs the total asked for below is coltot(10, 6).
    const int nsv8 = trelivo::kColumnSize - static_cast<int>(signs.fixed.size());
    const trelivo::RunResult r = trelivo::runSystem(signs, archive.coupons, *settings, options);

    QJsonArray elim;
    for (std::int64_t e : r.elim)
        elim.append(static_cast<qint64>(e));
    QJsonArray accepted;
    QJsonArray lines;
    for (std::size_t i = 0; i < r.colris.size(); ++i) {
        accepted.append(jsonColumn(r.colris[i]));
        // Both arrays are filled in the same pass, so entry i of `accepted` and entry i of `lines`
        // are the same column, numbered i + 1 in the text.
        lines.append(QString::fromStdString(trelivo::resultLine(static_cast<int>(i) + 1, r.colris[i])));
    }
    QJsonObject out;
    out[QStringLiteral("coltot")] = static_cast<qint64>(trelivo::coltot(nsv, nsv8));
    out[QStringLiteral("colfin")] = r.colfin;
    out[QStringLiteral("stopped")] = r.stopped;
    out[QStringLiteral("elim")] = elim;
    out[QStringLiteral("accepted")] = accepted;
    out[QStringLiteral("lines")] = lines;
    out[QStringLiteral("archive")] = missing ? QStringLiteral("missing") : QStringLiteral("read");
    // Without a cover asked for, the key is absent from the report.
    if (cover->m > 0) {
        if (cover->every) {
            // The run as listed stays as it is; a second pass keeps every
            // column the filters accept.
            trelivo::RunOptions every = options;
            every.everyColumn = true;
            every.keepEvery = true;
            // A full second run over the same signs, archive and settings, so it takes about the
            // work of the first again. Its result feeds the cover alone: colfin, elim and the
            // listed columns are those of the first run.
            const trelivo::RunResult all = trelivo::runSystem(signs, archive.coupons, *settings, every);
            out[QStringLiteral("cover")] = coverJson(all.colris, false, *cover, options.threads);
        } else {
            out[QStringLiteral("cover")] = coverJson(r.colris, r.stopped, *cover, options.threads);
        }
    }
    return print(out);
}

// The run's own options come first, then those of the cover, then --bounds, --shapes and
// --profile, which withFilterOptions adds at the end.
std::vector<Option> runOptions()
{
    std::vector<Option> own = {
        {"fixed", "N,N,..", "The fixed signs (default none; --fixed '' for none)."},
        {"variable", "N,N,..", "The variable signs.", true},
        {"threads", "N", "Threads that judge the combinations, 1 to 256 (default all the processors it may run on)."},
    };
    for (const Option& o : coverOptions())
        own.push_back(o);
    return withFilterOptions(std::move(own));
}

} // namespace

// runOptions() is called while this constant is initialised, before main. What it calls must not
// lean on constants of other source files that are themselves built at start-up, since their order
// across files is not fixed.
const SubCommand kRunCommand = {
    "run", "ARCHIVE", 1, 1, "A system run: every column of the system through the filter chain.", runOptions(),
    runCommand,
};

} // namespace batch
