#include "ui/archivepath.h"
#include "ui/form1.h"
#include "ui/lineprinter.h"
#include "ui/qtdialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Prints nothing; stands in until the program has its printer.
class NoPrinter : public trelivo::LinePrinter {
public:
    void printLine(const QString&) override {}
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("trelivo"));

    // The program speaks Italian whatever the desktop's language, and so do
    // the standard buttons of its boxes (OK, Annulla, Sì, No, ...).
    QTranslator qtItalian;
    if (qtItalian.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtItalian);

    trelivo::QtDialogs dialogs;
    NoPrinter printer; // the default printer

    trelivo::Form1 window(dialogs, printer, trelivo::defaultArchivePath());
    window.showMaximized();
    return app.exec();
}
