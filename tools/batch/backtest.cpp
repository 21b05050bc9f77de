// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"
#include "filteroptions.h"

#include "archive/reader.h"
#include "stats/analysis.h"
#include "stats/backtest.h"
#include "stats/chance.h"
#include "stats/proposal.h"
#include "stats/walkforward.h"

#include <cmath>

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

// Four decimals: the figures read the same on every platform.
double rounded(double v) { return std::round(v * 1e4) / 1e4; }

const char* verdictName(trelivo::ChanceVerdict v)
{
    switch (v) {
    case trelivo::ChanceVerdict::Better: return "better";
    case trelivo::ChanceVerdict::Worse: return "worse";
    case trelivo::ChanceVerdict::Same: return "same";
    case trelivo::ChanceVerdict::TooShort: break;
    }
    return nullptr;
}

QJsonValue verdictValue(trelivo::ChanceVerdict v)
{
    const char* name = verdictName(v);
    return name ? QJsonValue(QString::fromLatin1(name)) : QJsonValue(QJsonValue::Null);
}

QJsonArray wilsonArray(const trelivo::WilsonInterval& w)
{
    return QJsonArray{rounded(100 * w.lo), rounded(100 * w.hi)};
}

// What chance gives beside the back-test: the expected number of coupons
// passed (the sum of the chance levels), their mean in percent with its
// margin (percent, 0 when exact), the Wilson interval of the share passed
// (percent), the ratio and the verdict; each category gains the mean share
// (percent) of all possible coupons its own test rejects.
void addChance(QJsonObject& out, const trelivo::Backtest& b, const std::vector<trelivo::Column>& coupons,
               const trelivo::FilterSettings& settings)
{
    const std::optional<trelivo::ChanceLevels> levels =
        trelivo::backtestChance(settings, coupons, trelivo::ChanceWork{});
    const trelivo::ChanceComparison c = trelivo::compareWithChance(b.passed, b.judged, *levels);
    QJsonObject chance;
    chance[QStringLiteral("expected")] = rounded(levels->expected * b.judged);
    chance[QStringLiteral("expectedPercent")] = rounded(100 * levels->expected);
    chance[QStringLiteral("margin")] = levels->exact ? 0.0 : rounded(100 * levels->margin);
    chance[QStringLiteral("wilson")] = wilsonArray(c.wilson);
    chance[QStringLiteral("ratio")] = c.ratio ? QJsonValue(rounded(*c.ratio)) : QJsonValue(QJsonValue::Null);
    chance[QStringLiteral("verdict")] = verdictValue(c.verdict);
    out[QStringLiteral("chance")] = chance;
    QJsonArray categories = out[QStringLiteral("categories")].toArray();
    for (int i = 0; i < categories.size(); ++i) {
        QJsonObject o = categories[i].toObject();
        o[QStringLiteral("aloneChancePercent")] = rounded(100 * levels->alone[static_cast<std::size_t>(i)]);
        categories[i] = o;
    }
    out[QStringLiteral("categories")] = categories;
}

// PROPONI LIMITI's walk-forward with share P: coupons judged (from the 31st)
// and passed, the Wilson interval (percent), the mean chance level of the
// proposals (percent, with its margin), the ratio and the verdict.
void addWalkForward(QJsonObject& out, const std::vector<trelivo::Column>& coupons, int share)
{
    const std::optional<trelivo::WalkForward> w = trelivo::walkForward(coupons, share, trelivo::ChanceWork{});
    const trelivo::ChanceComparison c = trelivo::compareWithChance(w->passed, w->judged, w->chance);
    QJsonObject o;
    o[QStringLiteral("share")] = share;
    o[QStringLiteral("judged")] = w->judged;
    o[QStringLiteral("passed")] = w->passed;
    o[QStringLiteral("wilson")] = wilsonArray(c.wilson);
    o[QStringLiteral("expectedPercent")] = rounded(100 * w->chance.expected);
    o[QStringLiteral("margin")] = rounded(100 * w->chance.margin);
    o[QStringLiteral("ratio")] = c.ratio ? QJsonValue(rounded(*c.ratio)) : QJsonValue(QJsonValue::Null);
    o[QStringLiteral("verdict")] = verdictValue(c.verdict);
    out[QStringLiteral("walkForward")] = o;
}

int backtestCommand(const Invocation& in)
{
    std::optional<int> share;
    if (in.isSet("proposal")) {
        bool number = false;
        const int p = in.value("proposal").trimmed().toInt(&number);
        if (!number || p < trelivo::kShareMin || p > trelivo::kShareMax)
            return usage(QStringLiteral("backtest: --proposal takes a whole number from %1 to %2")
                             .arg(trelivo::kShareMin)
                             .arg(trelivo::kShareMax));
        share = p;
    }
    int fault = kOk;
    const std::optional<trelivo::FilterSettings> settings = filterSettings(in, "backtest", fault);
    if (!settings)
        return fault;
    // The archive as the analysis takes it: missing, damaged or under two
    // coupons stops here with the window's message.
    const std::optional<std::vector<trelivo::Column>> coupons = analysisArchive(in.path(0));
    if (!coupons)
        return kArchiveFault;
    const trelivo::Backtest b = trelivo::backtest(*settings, *coupons);
    QJsonObject out = backtestObject(b, *coupons);
    if (in.isSet("chance"))
        addChance(out, b, *coupons, *settings);
    if (share)
        addWalkForward(out, *coupons, *share);
    return print(out);
}

} // namespace

const SubCommand kBacktestCommand = {
    "backtest",
    "ARCHIVE",
    1,
    1,
    "The filter settings tried on every archived coupon, each with the coupons before it as its archive.",
    withFilterOptions({
        {"chance", nullptr,
         "Adds what pure chance gives: the mean chance level of the coupons judged (with its margin), the Wilson "
         "interval of the share passed, their ratio and the verdict; each category gains aloneChancePercent."},
        {"proposal", "P",
         "Adds walkForward: PROPONI LIMITI with share P (50..100) made from the coupons before each coupon from the "
         "31st alone, that coupon judged with it; the share passed, its Wilson interval, the proposals' mean "
         "chance level, the ratio and the verdict."},
    }),
    backtestCommand,
};

} // namespace batch
