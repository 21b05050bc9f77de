#pragma once

#include <QString>

namespace trelivo {

// Where the archive file lives: on Windows C:\MIRALTO\ARCHIVIO, elsewhere
// MIRALTO/ARCHIVIO in the user's data folder ($XDG_DATA_HOME, by default
// ~/.local/share). Names that are no valid UTF-8 are carried as
// fromLocalBytes does: give the path to the file system with localPath.
QString defaultArchivePath();

// The same path for a given $XDG_DATA_HOME value and home folder. A value
// that is empty or not absolute counts as unset, as the XDG rules ask.
QString archivePathIn(const QString& xdgDataHome, const QString& home);

} // namespace trelivo
