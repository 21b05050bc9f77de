// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/italian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace trelivo {

// Loads the translation first and installs it only on success, so a failed load changes nothing.
bool installQtItalian(QCoreApplication& app)
{
    // The application owns it: installTranslator() takes no ownership, yet needs it alive.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace trelivo
