#include "commands.h"

#include "archive/lines.h"
#include "archive/reader.h"

#include <QJsonObject>


namespace batch {

int listCommand(const QStringList& args)
{
    if (args.size() != 1)
        return usage(QStringLiteral("list takes one archive file"));
    const trelivo::ArchiveReadResult archive = trelivo::readArchiveFile(args.first().toStdString());
    if (!archive.ok) {
        printArchiveFault(archive.error.message);
        return kArchiveFault;
    }
    QJsonArray lines;
    for (std::size_t j = 0; j < archive.coupons.size(); ++j) {
        const std::string line = trelivo::listLine(static_cast<int>(j) + 1, trelivo::couponLine(archive.coupons[j]));
        lines.append(QString::fromStdString(line));
    }
    QJsonObject out;
    out[QStringLiteral("totsk")] = static_cast<qint64>(archive.coupons.size());
    out[QStringLiteral("lines")] = lines;
    print(out);
    return kOk;
}

} // namespace batch
