// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "formats/localpath.h"
#include "system/hits.h"

#include <QJsonObject>

namespace batch {

namespace {

// Columns with at least this many hits are named on a coupon; archived
// coupons whose best hit is at least this high on the archive.
constexpr int kShownOnCoupon = 5;
constexpr int kShownOnArchive = 6;

// Columns go by their line among the file's columns (from 1), coupons by
// their order number in the archive (from 1).
QJsonObject couponObject(const std::vector<trelivo::Column>& columns, const trelivo::Column& coupon)
{
    // Both sides go in as bit masks, so the result carries indices and counts, not numbers.
    // columnMasks has to keep the order of columns, because h.column is used below to look up the
    // same vector.
    const trelivo::DrawCheck r = trelivo::checkDraw(trelivo::columnMasks(columns), trelivo::columnMask(coupon),
                                                    kShownOnCoupon);
    QJsonArray byHits;
    // The position in this array is the number of hits: entry 0 counts the columns with no hit,
    // entry 3 those with three.
    for (int n : r.byHits)
        byHits.append(n);
    QJsonArray best;
    for (const trelivo::ColumnHits& h : r.best) {
        QJsonObject o;
        // h.column counts from 0 and the output from 1, so index 0 is written as column 1. The
        // lookup on the next line needs the index without the added one.
        o[QStringLiteral("column")] = h.column + 1;
        o[QStringLiteral("numbers")] = jsonColumn(columns[static_cast<std::size_t>(h.column)]);
        o[QStringLiteral("hits")] = h.hits;
        best.append(o);
    }
    QJsonObject out;
    out[QStringLiteral("columns")] = static_cast<int>(columns.size());
    out[QStringLiteral("coupon")] = jsonColumn(coupon);
    out[QStringLiteral("byHits")] = byHits;
    // The low end of byHits in one figure: counts of 2, 5, 9 and 4 for zero to three hits give 20.
    out[QStringLiteral("threeOrFewer")] = r.byHits[0] + r.byHits[1] + r.byHits[2] + r.byHits[3];
    out[QStringLiteral("best")] = best;
    return out;
}

// The reverse view of couponObject: each entry of best is an archived coupon with the column that
// hit it, so the numbers shown are the coupon's and the column is given by its line alone.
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
        // d.draw indexes coupons while d.column refers to columns; swapping the two vectors would
        // show the wrong numbers or read past the end.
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
    // Equal flags mean that both options were given or neither was, so one comparison refuses both
    // cases.
    if (in.isSet("coupon") == in.isSet("archive"))
        return usage(QStringLiteral("check takes either --coupon or --archive"));
    // Stays empty with --archive; further down its having a value is what selects the
    // single-coupon check.
    std::optional<trelivo::Column> coupon;
    if (in.isSet("coupon")) {
        const auto numbers = intList(in.value("coupon"));
        // Text that is no list of whole numbers and a list that makes no valid column both end as
        // an empty coupon, so one message serves for both.
        coupon = numbers ? columnOf(*numbers) : std::nullopt;
        if (!coupon)
            return usage(QStringLiteral("--coupon takes eight distinct numbers 1..32"));
    }
    // Read only after the coupon has been accepted, so a bad argument exits with 2 before a file
    // is opened. columnsFile has already printed the reason when it returns nothing.
    const std::optional<std::vector<trelivo::Column>> columns = columnsFile(in.path(0));
    if (!columns)
        return kFileFault;
    if (coupon)
        return print(couponObject(*columns, *coupon));

    // Reached only with --archive, since a coupon has returned above. localPath turns the option's
    // text into the bytes of a file name.
    const std::optional<std::vector<trelivo::Column>> coupons = nonEmptyArchive(
        trelivo::localPath(in.value("archive")));
    if (!coupons)
        return kArchiveFault;
    return print(archiveObject(*columns, *coupons));
}

} // namespace

// Neither option is marked required, because the declaration has no way to say one of two;
// checkCommand tests that itself.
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
