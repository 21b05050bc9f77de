// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "system/features.h"

#include <QJsonObject>
#include <QJsonValue>

namespace batch {

namespace {

// Works out the features of a single column given as eight arguments and prints them as one JSON
// object. All the input, the optional coupon included, is checked before anything is computed, so
// a bad argument gives the usage and no partial output. The features themselves come from trelivo
// functions that take the ascending column columnOf builds, so the order of the arguments does not
// matter.
int featuresCommand(const Invocation& call)
{
    std::vector<int> numbers;
    for (const QString& a : call.arguments()) {
        bool ok = false;
        // A failed conversion pushes 0, but the test below returns before the list is used.
        numbers.push_back(a.toInt(&ok));
        if (!ok)
            return usage(QStringLiteral("features takes eight numbers, not ") + a);
    }
    const auto column = columnOf(numbers);
    if (!column)
        return usage(QStringLiteral("a column is eight different numbers 1..32"));
    std::optional<trelivo::Column> coupon;
    if (call.isSet("coupon")) {
        const auto list = intList(call.value("coupon"));
        if (list)
            coupon = columnOf(*list);
        // Catches a list that did not parse as well as one that is not eight distinct numbers in
        // range.
        if (!coupon)
            return usage(QStringLiteral("--coupon: a coupon is eight different numbers 1..32"));
    }

    const trelivo::Column& c = *column;
    const auto z = trelivo::zone(c);
    const trelivo::Interruzioni in = trelivo::interruzioni(c);
    const std::optional<int> cls = trelivo::classeforma(c);
    QJsonObject out;
    out[QStringLiteral("column")] = jsonColumn(c);
    out[QStringLiteral("zona1")] = z[0];
    out[QStringLiteral("zona2")] = z[1];
    out[QStringLiteral("zona3")] = z[2];
    out[QStringLiteral("zona4")] = z[3];
    out[QStringLiteral("pari")] = trelivo::pari(c);
    out[QStringLiteral("zoneeguali")] = trelivo::zoneeguali(c);
    out[QStringLiteral("zonespeculari")] = trelivo::zonespeculari(c);
    out[QStringLiteral("maxvuoti")] = trelivo::maxvuoti(c);
    // A column may have no classeforma; the key is still written, as null, so the object keeps the
    // same keys for every column.
    out[QStringLiteral("classeforma")] = cls ? QJsonValue(*cls) : QJsonValue(QJsonValue::Null);
    out[QStringLiteral("sommacol")] = trelivo::sommacol(c);
    out[QStringLiteral("intsing")] = in.intsing;
    out[QStringLiteral("intdopp")] = in.intdopp;
    out[QStringLiteral("inttrip")] = in.inttrip;
    out[QStringLiteral("intquad")] = in.intquad;
    // Unlike classeforma, the comparisons leave their keys out altogether when no coupon was
    // given.
    if (coupon) {
        out[QStringLiteral("comuni")] = trelivo::comuni(c, *coupon);
        out[QStringLiteral("quintinecp")] = trelivo::quintinecp(c, *coupon);
    }
    return print(out);
}

} // namespace

// Minimum and maximum are both 8, so the shared parser refuses any other count before
// featuresCommand runs.
const SubCommand kFeaturesCommand = {
    "features",
    "N1 N2 N3 N4 N5 N6 N7 N8",
    8,
    8,
    "The features of one column, and its comparisons with a coupon.",
    {{"coupon", "M1,..,M8", "The coupon to compare the column with."}},
    featuresCommand,
};

} // namespace batch
