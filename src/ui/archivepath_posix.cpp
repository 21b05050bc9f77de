// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/archivepath.h"

#include "formats/localpath.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtGlobal>

namespace trelivo {

namespace {

const QString kArchiveInDataFolder = QStringLiteral("MIRALTO/ARCHIVIO");

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    return !utf8.hasError();
}

QString archiveIn(const QString& dataFolder)
{
    return QDir::cleanPath(QDir(dataFolder).filePath(kArchiveInDataFolder));
}

} // namespace

// The data folder is Qt's (GenericDataLocation: $XDG_DATA_HOME, or else
// ~/.local/share). Two cases Qt takes otherwise than the archive needs are
// settled here first: a relative $XDG_DATA_HOME, which the XDG rules say to
// ignore and Qt uses as it is, and a folder name that is no valid UTF-8,
// which Qt decodes to U+FFFD, so that the path would name another folder
// and FINE would write a new archive there. The values are taken as bytes
// for that reason.
QString defaultArchivePath()
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    const QByteArray home = qgetenv("HOME");
    const QString xdgFolder = fromLocalBytes(xdg);
    const bool xdgUsable = !xdg.isEmpty() && QDir::isAbsolutePath(xdgFolder);
    if (isUtf8(home) && (xdg.isEmpty() || (xdgUsable && isUtf8(xdg))))
        return archiveIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (xdgUsable)
        return archiveIn(xdgFolder);
    const QString homeFolder = home.isEmpty() ? QDir::homePath() : fromLocalBytes(home);
    return archiveIn(QDir(homeFolder).filePath(QStringLiteral(".local/share")));
}

} // namespace trelivo
