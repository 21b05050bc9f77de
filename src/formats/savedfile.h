// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing the files the STRUMENTI commands produce: whole, through a
// temporary file in the same folder and a rename, so a failure leaves any
// earlier file of that name as it was. And what a command checks before it
// opens a file it reads.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace trelivo {

// Writes `bytes` as the whole file at `path`. Returns an empty text, or the
// reason of the failure (Italian).
QString writeWholeFile(const QString& path, const QByteArray& bytes);

// What the system's error number `err`, read right after a failed file
// call, says, in the player's words: Qt's own texts are the system's, in
// English.
QString fileErrorText(int err);

// Why the file at `path` is none a command may open to read it whole: a
// folder, or something that is not a plain file (a pipe or a device, whose
// opening or reading could wait for ever and the window with it). Empty
// when it is a plain file or is not there (its opening then says why).
QString notAPlainFile(const QString& path);

// `path` as chosen, or with ".<first suffix>" added when its name ends in
// none of `suffixes` (a file dialog may hand back a name typed bare).
QString withSuffix(const QString& path, const QStringList& suffixes);

// The lowercase suffix of `path` among `suffixes` ("txt", "csv"), or the
// first of them.
QString suffixOf(const QString& path, const QStringList& suffixes);

} // namespace trelivo
