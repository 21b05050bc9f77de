// SPDX-License-Identifier: GPL-3.0-or-later
#include "cover.h"

#include "system/cover.h"
#include "system/results.h"

#include <QJsonObject>

namespace batch {

// Adds the reduction of accepted columns to a run, in three steps: the options are declared, the
// command line is turned into a CoverRequest, and the request is carried out as a JSON value. The
// request is checked apart from the reduction, so bad arguments can be refused before there are
// any columns. An m of 0 stands for no reduction asked and a budget of 0 for no limit, and both
// zeros have to keep that meaning from one step to the next.
std::vector<Option> coverOptions()
{
    return {
        {"cover", "M",
         "Also the fewest accepted columns such that every accepted column shares at least M numbers "
         "(7, 6, 5 or 4) with one of them."},
        {"every", nullptr,
         "With --cover: reduce every column the filters accept, not only the 500 a run lists (up to 250000 "
         "columns for M = 7 or 6, 25000 for 5 or 4)."},
        {"budget", "B", "With --cover: at most B columns, covering as many accepted columns as they can."},
    };
}

std::optional<CoverRequest> coverRequest(const Invocation& in, int& exitCode)
{
    CoverRequest r;
    if (!in.isSet("cover")) {
        if (in.isSet("every") || in.isSet("budget")) {
            exitCode = usage(QStringLiteral("--every and --budget go with --cover"));
            return std::nullopt;
        }
        // A request with m = 0 is a valid answer, not a failure: the caller tells the two apart by
        // the optional, and must look at m before calling coverJson.
        return r;
    }
    bool ok = false;
    const int m = in.value("cover").trimmed().toInt(&ok);
    if (!ok || m < trelivo::kCoverMinGuarantee || m > trelivo::kCoverMaxGuarantee) {
        exitCode = usage(QStringLiteral("--cover takes 7, 6, 5 or 4"));
        return std::nullopt;
    }
    r.m = m;
    r.every = in.isSet("every");
    if (in.isSet("budget")) {
        const int b = in.value("budget").trimmed().toInt(&ok);
        // Zero is refused because CoverRequest uses it for no budget; let through, --budget 0
        // would lift the limit instead of setting one.
        if (!ok || b < 1) {
            exitCode = usage(QStringLiteral("--budget takes a whole number of columns, 1 or more"));
            return std::nullopt;
        }
        r.budget = b;
    }
    // exitCode is left as it was on success, so it means something only when nothing is returned.
    return r;
}

QJsonValue coverJson(const std::vector<trelivo::Column>& accepted, bool stopped, const CoverRequest& request,
                     int threads)
{
    // With --every a stop does not matter here, as the caller then passes all the accepted
    // columns.
    if (stopped && !request.every) {
        warn(QStringLiteral("the run stopped at the 501st column: no reduction (--every reduces every accepted "
                            "column)"));
        return QJsonValue(QJsonValue::Null);
    }
    trelivo::CoverOptions options;
    options.budget = request.budget;
    options.threads = threads;
    const trelivo::CoverResult r = trelivo::reduceColumns(accepted, request.m, options);
    // Past the limit the result holds no cover to show, so the warning goes to standard error and
    // the value is null, while the run's other output can still be printed.
    if (r.tooMany) {
        warn(QStringLiteral("%1 accepted columns: the reduction takes at most %2 at guarantee %3")
                 .arg(r.distinct)
                 .arg(trelivo::coverLimit(request.m))
                 .arg(request.m));
        return QJsonValue(QJsonValue::Null);
    }
    QJsonArray places;
    QJsonArray columns;
    QJsonArray lines;
    // The chosen entries are indices into accepted, from 0. Index 4 is written as place 5, and the
    // result line carries the same 5, so places, columns and lines match entry by entry.
    for (int i : r.chosen) {
        const trelivo::Column& c = accepted[static_cast<std::size_t>(i)];
        places.append(i + 1);
        columns.append(jsonColumn(c));
        lines.append(QString::fromStdString(trelivo::resultLine(i + 1, c)));
    }
    QJsonObject out;
    out[QStringLiteral("m")] = request.m;
    out[QStringLiteral("chosen")] = places;
    out[QStringLiteral("columns")] = columns;
    out[QStringLiteral("lines")] = lines;
    out[QStringLiteral("of")] = r.distinct;
    out[QStringLiteral("lowerBound")] = r.lowerBound;
    out[QStringLiteral("covered")] = static_cast<qint64>(r.covered);
    // Without a budget these two keys are absent rather than null or 0.
    if (request.budget > 0) {
        out[QStringLiteral("budget")] = request.budget;
        out[QStringLiteral("coveredBound")] = static_cast<qint64>(r.budgetBound);
    }
    return out;
}

} // namespace batch
