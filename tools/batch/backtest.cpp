// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"
#include "filteroptions.h"

#include "archive/reader.h"
#include "stats/analysis.h"
#include "stats/backtest.h"

#include <QJsonObject>

namespace batch {

namespace {

// Coupons go by their order number in the archive (from 1), as in the
// reports; categories by their index 0..23, with the panel's name beside.
QJsonObject backtestObject(const trelivo::Backtest& b, const std::vector<trelivo::Column>& coupons)
{
    QJsonArray categories;
    for (int c = 0; c < trelivo::kCategories; ++c) {
        const auto i = static_cast<std::size_t>(c);
        QJsonObject o;
        o[QStringLiteral("category")] = c;
        o[QStringLiteral("name")] = QString::fromLatin1(trelivo::categoryName(c));
        o[QStringLiteral("first")] = b.first[i];
        o[QStringLiteral("firstPercent")] = trelivo::percentuale(b.first[i], b.judged);
        o[QStringLiteral("alone")] = b.alone[i];
        o[QStringLiteral("alonePercent")] = trelivo::percentuale(b.alone[i], b.judged);
        categories.append(o);
    }
    QJsonArray verdicts;
    for (const trelivo::BacktestVerdict& v : b.verdicts) {
        QJsonObject o;
        o[QStringLiteral("coupon")] = v.coupon + 1;
        o[QStringLiteral("numbers")] = jsonColumn(coupons[static_cast<std::size_t>(v.coupon)]);
        o[QStringLiteral("accepted")] = v.accepted();
        o[QStringLiteral("category")] = v.accepted() ? QJsonValue(QJsonValue::Null) : QJsonValue(v.category);
        QJsonArray alone;
        for (int c = 0; c < trelivo::kCategories; ++c)
            if (v.rejectedBy(c))
                alone.append(c);
        o[QStringLiteral("alone")] = alone;
        // The earlier coupon that conf.totale found out of bounds first.
        o[QStringLiteral("archiveCoupon")] = v.archiveCoupon < 0 ? QJsonValue(QJsonValue::Null)
                                                                 : QJsonValue(v.archiveCoupon + 1);
        verdicts.append(o);
    }
    QJsonObject out;
    out[QStringLiteral("totsk")] = static_cast<int>(coupons.size());
    out[QStringLiteral("judged")] = b.judged;
    out[QStringLiteral("passed")] = b.passed;
    out[QStringLiteral("passedPercent")] = trelivo::percentuale(b.passed, b.judged);
    out[QStringLiteral("categories")] = categories;
    out[QStringLiteral("verdicts")] = verdicts;
    return out;
}

int backtestCommand(const Invocation& in)
{
    int fault = kOk;
    const std::optional<trelivo::FilterSettings> settings = filterSettings(in, "backtest", fault);
    if (!settings)
        return fault;
    // The archive as the analysis takes it: missing, damaged or under two
    // coupons stops here with the window's message.
    const std::optional<std::vector<trelivo::Column>> coupons = analysisArchive(in.path(0));
    if (!coupons)
        return kArchiveFault;
    return print(backtestObject(trelivo::backtest(*settings, *coupons), *coupons));
}

} // namespace

const SubCommand kBacktestCommand = {
    "backtest",
    "ARCHIVE",
    1,
    1,
    "The filter settings tried on every archived coupon, each with the coupons before it as its archive.",
    withFilterOptions({}),
    backtestCommand,
};

} // namespace batch
