// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "archive/reader.h"
#include "stats/analysis.h"

#include <QJsonObject>

namespace batch {

namespace {

// {"captions": [24 texts], "reports": [24 texts], "totsk": N}, in category
// order; each caption is what FIL(category) shows and each report exactly
// the text a click on it shows (line breaks as "\r").
QJsonObject analysisObject(const trelivo::AnalisiArchivio& a)
{
    QJsonArray captions;
    QJsonArray reports;
    for (int c = 0; c < trelivo::kCategories; ++c) {
        captions.append(QString::fromStdString(a.captions[c]));
        reports.append(QString::fromStdString(a.report(c)));
    }
    QJsonObject out;
    out[QStringLiteral("totsk")] = a.totsk;
    out[QStringLiteral("captions")] = captions;
    out[QStringLiteral("reports")] = reports;
    return out;
}

int analyseCommand(const Invocation& in)
{
    const std::optional<std::vector<trelivo::Column>> coupons = analysisArchive(in.path(0));
    if (!coupons)
        return kArchiveFault;
    return print(analysisObject(trelivo::analisiarchivio(*coupons)));
}

} // namespace

std::optional<std::vector<trelivo::Column>> analysisArchive(const std::string& path)
{
    const trelivo::ArchiveReadResult archive = trelivo::readArchiveFile(path);
    if (!archive.ok) {
        printArchiveFault(archive.error.message);
        return std::nullopt;
    }
    const int totsk = static_cast<int>(archive.coupons.size());
    if (totsk < trelivo::kMinCouponsForAnalysis) {
        printArchiveFault(trelivo::messaggioArchivioCorto(totsk));
        return std::nullopt;
    }
    return archive.coupons;
}

const SubCommand kAnalyseCommand = {
    "analyse", "ARCHIVE", 1, 1, "The archive analysis: every category's summary and report.", {}, analyseCommand,
};

} // namespace batch
