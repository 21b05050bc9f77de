#include "ui/archivepath.h"

#include "ui/localpath.h"

#include <QDir>
#include <QtGlobal>

namespace trelivo {

QString archivePathIn(const QString& xdgDataHome, const QString& home)
{
    QString base = xdgDataHome;
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir(home).filePath(QStringLiteral(".local/share"));
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("MIRALTO/ARCHIVIO")));
}

QString defaultArchivePath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\MIRALTO\\ARCHIVIO");
#else
    // Taken as bytes: a folder name that is no valid UTF-8 must still name
    // that folder when the path goes back to the file system (localPath).
    const QByteArray home = qgetenv("HOME");
    return archivePathIn(fromLocalBytes(qgetenv("XDG_DATA_HOME")),
                         home.isEmpty() ? QDir::homePath() : fromLocalBytes(home));
#endif
}

} // namespace trelivo
