// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "archive/lines.h"
#include "archive/reader.h"

#include <QJsonObject>

namespace batch {

namespace {

// A missing archive is a fault here, unlike in run and import, which take it as empty. An archive
// that reads well but holds no coupons gives totsk 0 and an empty `lines`.
int listCommand(const Invocation& in)
{
    const trelivo::ArchiveReadResult archive = trelivo::readArchiveFile(in.path(0));
    if (!archive.ok) {
        printArchiveFault(archive.error.message);
        return kArchiveFault;
    }
    QJsonArray lines;
    for (std::size_t j = 0; j < archive.coupons.size(); ++j) {
        // Lines count from 1: the coupon at index 0 is listed as number 1.
        const std::string line = trelivo::listLine(static_cast<int>(j) + 1, trelivo::couponLine(archive.coupons[j]));
        lines.append(QString::fromStdString(line));
    }
    QJsonObject out;
    out[QStringLiteral("totsk")] = static_cast<qint64>(archive.coupons.size());
    out[QStringLiteral("lines")] = lines;
    return print(out);
}

} // namespace

const SubCommand kListCommand = {
    "list", "ARCHIVE", 1, 1, "The archive's coupons as the window lists them.", {}, listCommand,
};

} // namespace batch
