#pragma once

// Writing the files the STRUMENTI commands produce: whole, through a
// temporary file in the same folder and a rename, so a failure leaves any
// earlier file of that name as it was.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace trelivo {

// Writes `bytes` as the whole file at `path`. Returns an empty text, or the
// reason of the failure (Italian).
QString writeWholeFile(const QString& path, const QByteArray& bytes);

// `path` as chosen, or with ".<first suffix>" added when its name ends in
// none of `suffixes` (a file dialog may hand back a name typed bare).
QString withSuffix(const QString& path, const QStringList& suffixes);

// The lowercase suffix of `path` among `suffixes` ("txt", "csv"), or the
// first of them.
QString suffixOf(const QString& path, const QStringList& suffixes);

} // namespace trelivo
