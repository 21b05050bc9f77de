// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace trelivo {

// Installs Qt's own Italian translation (qtbase_it from Qt's translations
// folder) on the application, whatever the desktop's language, so that the
// standard buttons read OK, Annulla, Sì, No, Interrompi, Riprova, Ignora.
// Returns false, and leaves the English texts, when it is not installed.
bool installQtItalian(QCoreApplication& app);

} // namespace trelivo
