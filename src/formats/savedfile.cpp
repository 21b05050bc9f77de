// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/savedfile.h"

#include "archive/systemerror.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace trelivo {

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileErrorText(errno);
    // A write of fewer bytes than asked counts as a failure. The reason is read before
    // cancelWriting(), whose own file calls could overwrite errno.
    if (file.write(bytes) != bytes.size()) {
        const QString why = fileErrorText(errno);
        file.cancelWriting();
        return why;
    }
    // Errors that surface only at the final flush or rename are caught here; until commit()
    // succeeds the file at `path` is untouched.
    if (!file.commit())
        return fileErrorText(errno);
    return QString();
}

QString fileErrorText(int err)
{
    // A missing folder gives the same error number as a missing file, so the text names both.
    if (err == ENOENT)
        return QStringLiteral("il file o la sua cartella non c'è");
    return QString::fromStdString(systemErrorText(err));
}

QString notAPlainFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("è una cartella");
    if (info.exists() && !info.isFile())
        return QStringLiteral("non è un file normale");
    return QString();
}

QString suffixOf(const QString& path, const QStringList& suffixes)
{
    const QString name = QFileInfo(path).fileName().toLower();
    // Only the name is lowercased, so `suffixes` must be lowercase: "DATI.TXT" matches "txt".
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
    // Added, never swapped: "dati.old" becomes "dati.old.txt" when "txt" comes first.
    return path + QLatin1Char('.') + suffixes.value(0);
}

} // namespace trelivo
