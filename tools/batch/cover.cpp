// SPDX-License-Identifier: GPL-3.0-or-later
#include "cover.h"

#include "system/cover.h"
#include "system/results.h"

#include <QJsonObject>

namespace batch {

Option coverOption()
{
    return {"cover", "M",
            "Also the fewest accepted columns such that every accepted column shares at least M numbers "
            "(7, 6, 5 or 4) with one of them."};
}

std::optional<int> coverGuarantee(const Invocation& in, int& exitCode)
{
    if (!in.isSet("cover"))
        return 0;
    bool ok = false;
    const int m = in.value("cover").trimmed().toInt(&ok);
    if (!ok || m < trelivo::kCoverMinGuarantee || m > trelivo::kCoverMaxGuarantee) {
        exitCode = usage(QStringLiteral("--cover takes 7, 6, 5 or 4"));
        return std::nullopt;
    }
    return m;
}

QJsonValue coverJson(const std::vector<trelivo::Column>& accepted, bool stopped, int m)
{
    if (stopped) {
        warn(QStringLiteral("the run stopped at the 501st column: no reduction"));
        return QJsonValue(QJsonValue::Null);
    }
    const std::vector<int> chosen = trelivo::guaranteedCover(accepted, m);
    QJsonArray places;
    QJsonArray columns;
    QJsonArray lines;
    for (int i : chosen) {
        const trelivo::Column& c = accepted[static_cast<std::size_t>(i)];
        places.append(i + 1);
        columns.append(jsonColumn(c));
        lines.append(QString::fromStdString(trelivo::resultLine(i + 1, c)));
    }
    QJsonObject out;
    out[QStringLiteral("m")] = m;
    out[QStringLiteral("chosen")] = places;
    out[QStringLiteral("columns")] = columns;
    out[QStringLiteral("lines")] = lines;
    return out;
}

} // namespace batch
