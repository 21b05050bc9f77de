// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "archive/plainfile.h"
#include "archive/reader.h"
#include "formats/localpath.h"
#include "system/columnfile.h"
#include "system/hits.h"

#include <QJsonObject>

#include <cerrno>
#include <cstdio>

namespace batch {

namespace {

// A file of columns larger than this is no export of a run.
constexpr std::size_t kColumnFileLimit = 4 * 1024 * 1024;

// Columns with at least this many hits are named on a coupon; archived
// coupons whose best hit is at least this high on the archive.
constexpr int kShownOnCoupon = 5;
constexpr int kShownOnArchive = 6;

// The file of columns read whole, or nothing after a message.
std::optional<std::vector<trelivo::Column>> columnsFile(const Invocation& in)
{
    const std::string path = in.path(0);
    std::string text;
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

// Columns go by their line among the file's columns (from 1), coupons by
// their order number in the archive (from 1).
QJsonObject couponObject(const std::vector<trelivo::Column>& columns, const trelivo::Column& coupon)
{
    const trelivo::DrawCheck r = trelivo::checkDraw(trelivo::columnMasks(columns), trelivo::columnMask(coupon),
                                                    kShownOnCoupon);
    QJsonArray byHits;
    for (int n : r.byHits)
        byHits.append(n);
    QJsonArray best;
    for (const trelivo::ColumnHits& h : r.best) {
        QJsonObject o;
        o[QStringLiteral("column")] = h.column + 1;
        o[QStringLiteral("numbers")] = jsonColumn(columns[static_cast<std::size_t>(h.column)]);
        o[QStringLiteral("hits")] = h.hits;
        best.append(o);
    }
    QJsonObject out;
    out[QStringLiteral("columns")] = static_cast<int>(columns.size());
    out[QStringLiteral("coupon")] = jsonColumn(coupon);
    out[QStringLiteral("byHits")] = byHits;
    out[QStringLiteral("threeOrFewer")] = r.byHits[0] + r.byHits[1] + r.byHits[2] + r.byHits[3];
    out[QStringLiteral("best")] = best;
    return out;
}

QJsonObject archiveObject(const std::vector<trelivo::Column>& columns, const std::vector<trelivo::Column>& coupons)
{
    const trelivo::ArchiveCheck r = trelivo::checkArchive(trelivo::columnMasks(columns), trelivo::columnMasks(coupons),
                                                          kShownOnArchive);
    QJsonArray byBestHit;
    for (int n : r.byBestHit)
        byBestHit.append(n);
    QJsonArray best;
    for (const trelivo::DrawHits& d : r.best) {
        QJsonObject o;
        o[QStringLiteral("coupon")] = d.draw + 1;
        o[QStringLiteral("numbers")] = jsonColumn(coupons[static_cast<std::size_t>(d.draw)]);
        o[QStringLiteral("hits")] = d.hits;
        o[QStringLiteral("column")] = d.column + 1;
        best.append(o);
    }
    QJsonObject out;
    out[QStringLiteral("columns")] = static_cast<int>(columns.size());
    out[QStringLiteral("totsk")] = static_cast<int>(coupons.size());
    out[QStringLiteral("byBestHit")] = byBestHit;
    out[QStringLiteral("best")] = best;
    return out;
}

int checkCommand(const Invocation& in)
{
    if (in.isSet("coupon") == in.isSet("archive"))
        return usage(QStringLiteral("check takes either --coupon or --archive"));
    std::optional<trelivo::Column> coupon;
    if (in.isSet("coupon")) {
        const auto numbers = intList(in.value("coupon"));
        coupon = numbers ? columnOf(*numbers) : std::nullopt;
        if (!coupon)
            return usage(QStringLiteral("--coupon takes eight distinct numbers 1..32"));
    }
    const std::optional<std::vector<trelivo::Column>> columns = columnsFile(in);
    if (!columns)
        return kFileFault;
    if (coupon)
        return print(couponObject(*columns, *coupon));

    const trelivo::ArchiveReadResult archive = trelivo::readArchiveFile(trelivo::localPath(in.value("archive")));
    if (!archive.ok) {
        printArchiveFault(archive.error.message);
        return kArchiveFault;
    }
    if (archive.coupons.empty()) {
        printArchiveFault("***  ATTENZIONE  *** l'archivio delle schedine vincenti è vuoto");
        return kArchiveFault;
    }
    return print(archiveObject(*columns, archive.coupons));
}

} // namespace

const SubCommand kCheckCommand = {
    "check",
    "COLUMNS_FILE",
    1,
    1,
    "The hits of a file of columns (as ESPORTA COLONNE writes it) on one coupon (--coupon) or on every archived "
    "coupon (--archive): one of the two.",
    {
        {"coupon", "N,N,..", "The eight numbers of the coupon to check the columns on (not with --archive)."},
        {"archive", "ARCHIVE",
         "An archive file: the best hit of the columns on each of its coupons (not with "
         "--coupon)."},
    },
    checkCommand,
};

} // namespace batch
