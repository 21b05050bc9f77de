/*
 * Saves bytes through QSaveFile, handing back Qt's own error text on failure, and matches file
 * names against a list of suffixes whose first entry is the fallback.
 */
#include "ui/tools/savedfile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace trelivo {

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // Read before cancelWriting(), which puts its own error text in place.
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

QString suffixOf(const QString& path, const QStringList& suffixes)
{
    // Only the name is lowercased, so "A.TXT" matches "txt" but the suffixes must be lowercase
    // already.
    const QString name = QFileInfo(path).fileName().toLower();
    for (const QString& s : suffixes)
        if (name.endsWith(QLatin1Char('.') + s))
            return s;
    return suffixes.value(0);
}

QString withSuffix(const QString& path, const QStringList& suffixes)
{
    const QString name = QFileInfo(path).fileName().toLower();
    for (const QString& s : suffixes)
        if (name.endsWith(QLatin1Char('.') + s))
            return path;
    return path + QLatin1Char('.') + suffixes.value(0);
}

} // namespace trelivo
