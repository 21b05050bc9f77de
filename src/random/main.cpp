// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"
#include "generator.h"
#include "session.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (casuali::sessioneGraficaMancante()) {
        std::fputs(casuali::kSenzaSessioneGrafica, stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Ties the window to its menu entry and icon once the package is installed;
    // run from the build folder the theme has no such icon and none is shown.
    QGuiApplication::setDesktopFileName(QStringLiteral("trelivo-random"));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("trelivo-random")));

    casuali::GeneratoreOrologio generatore;
    casuali::Form1 finestra(generatore);
    finestra.show();
    return app.exec();
}
