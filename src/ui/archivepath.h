// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace trelivo {

// Where the archive file lives: MIRALTO/ARCHIVIO in the user's data folder
// ($XDG_DATA_HOME, by default ~/.local/share); on Windows C:\MIRALTO\ARCHIVIO.
// Names that are no valid UTF-8 are carried as fromLocalBytes does: give the
// path to the file system with localPath. One source file per platform:
// archivepath_posix.cpp, archivepath_windows.cpp.
QString defaultArchivePath();

} // namespace trelivo
