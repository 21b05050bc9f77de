// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/archivepath.h"
#include "ui/endonsignals.h"
#include "ui/form1.h"
#include "ui/italian.h"
#include "ui/qtdialogs.h"
#include "ui/qtprinter.h"
#include "ui/session.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (trelivo::graphicalSessionMissing()) {
        std::fputs(trelivo::kNoGraphicalSession, stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("trelivo"));
    // Ties the window to its menu entry and icon once installed.
    QGuiApplication::setDesktopFileName(QStringLiteral("trelivo"));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("trelivo")));

    // The program speaks Italian whatever the desktop's language, and so do
    // the standard buttons of its boxes (OK, Annulla, Sì, No, ...).
    trelivo::installQtItalian(app);

    trelivo::QtDialogs dialogs;
    const QString archivePath = trelivo::defaultArchivePath();
    // The default printer; without one, a PDF beside the archive.
    trelivo::QtLinePrinter printer(archivePath, trelivo::QtLinePrinter::Target::DefaultPrinter, &dialogs);

    trelivo::Form1 window(dialogs, printer, archivePath);
    // Logout, shutdown or kill end the program as ESCI does; the print
    // document is completed on the way out.
    trelivo::endOnSignals(&window, [&window] { window.esci(); });
    window.showMaximized();
    return app.exec();
}
