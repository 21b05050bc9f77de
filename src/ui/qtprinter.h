#pragma once

// The real LinePrinter: every listed result line goes at once onto one
// print document that lasts as long as the program. The document is opened
// at the first line (a session that lists nothing opens none) and finished
// when the program ends, whichever way it ends.

#include "ui/lineprinter.h"

#include <QMetaObject>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace trelivo {

class QtLinePrinter final : public LinePrinter {
public:
    enum class Target {
        DefaultPrinter, // the system's default printer; a PDF when there is none
        Pdf,            // always the PDF beside the archive
    };

    // archivePath: the archive file; a PDF, when one is written, goes into
    // its folder as STAMPA-YYYYMMDD-HHMMSS.pdf, named from the time of the
    // first line.
    explicit QtLinePrinter(QString archivePath, Target target = Target::DefaultPrinter);
    ~QtLinePrinter() override;

    QtLinePrinter(const QtLinePrinter&) = delete;
    QtLinePrinter& operator=(const QtLinePrinter&) = delete;

    bool printLine(const QString& line) override;

    // Ends the document and hands it to the printer (or closes the PDF).
    // Safe to call more than once; lines printed afterwards open a new one.
    void finish();

    bool isOpen() const { return painter_ != nullptr; }
    // The PDF written or being written; empty when the lines go to a printer
    // or nothing was printed yet.
    QString pdfFile() const { return pdfFile_; }

private:
    bool open();
    bool openPdf();
    bool beginPainting();

    QString folder_;
    Target target_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QString pdfFile_;
    int y_ = 0;
    int lineHeight_ = 0;
    int ascent_ = 0;
    QMetaObject::Connection quitHook_;
};

} // namespace trelivo
