// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/archivepath.h"

namespace trelivo {

// On Windows the archive keeps the path the program has always had.
QString defaultArchivePath() { return QStringLiteral("C:\\MIRALTO\\ARCHIVIO"); }

} // namespace trelivo
