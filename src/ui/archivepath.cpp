#include "ui/archivepath.h"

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
    return archivePathIn(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
#endif
}

} // namespace trelivo
