// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real LinePrinter: the listed result lines of a session form one
// document. On a printer each line goes onto it at once and the document is
// finished when the program ends. Without a printer the document is a PDF
// beside the archive, kept in memory and rewritten whole after each run's
// listing, through a temporary file and a rename, so that the file on disk
// is always complete. A session that lists nothing opens no document.
//
// A rewrite that fails (a full disk) leaves the previous PDF as it was and
// keeps every line in memory, so that a later rewrite, or the one at the
// end, writes them all. The player is told through the boxes, once for each
// run of failures; when the last rewrite at the end fails, a box names the
// file and the reason and asks whether to try again or to end.
//
// Each run's listing starts on a page of its own; every page carries in its
// top margin the program's name, the date and time of the run, the system's
// signs, the accepted columns, the stride and the page number.

#include "ui/lineprinter.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class QPrinter;

namespace trelivo {

class Dialogs;
class PageWriter;

class QtLinePrinter final : public LinePrinter {
public:
    enum class Target {
        DefaultPrinter, // the system's default printer; a PDF when there is none
        Pdf,            // always the PDF beside the archive
    };

    // archivePath: the archive file; a PDF, when one is written, goes into
    // its folder as STAMPA-YYYYMMDD-HHMMSS.pdf, named from the time of the
    // first line.
    // dialogs: where the player is told of a PDF that cannot be written;
    // without it endListing() returns false then.
    explicit QtLinePrinter(QString archivePath, Target target = Target::DefaultPrinter, Dialogs* dialogs = nullptr);
    ~QtLinePrinter() override;

    QtLinePrinter(const QtLinePrinter&) = delete;
    QtLinePrinter& operator=(const QtLinePrinter&) = delete;

    void beginListing(const ListingHeader& header) override;
    bool printLine(const QString& line) override;
    bool endListing() override;
    QString newPdfFile() override;

    // Ends the document and hands it to the printer (or writes the PDF a
    // last time). Safe to call more than once; lines printed afterwards open
    // a new one.
    void finish();

    bool isOpen() const { return pages_ != nullptr || pdfOpen_; }
    // The PDF written or being written; empty when the lines go to a printer
    // or nothing was printed yet.
    QString pdfFile() const { return pdfFile_; }

    // The header lines of a page of `header`'s listing.
    static QStringList headerLines(const ListingHeader& header, int page);

    // The printer's seam: when set, it writes the PDF's bytes into the
    // open temporary file in place of the real write, so that a test can
    // make it fail as a full disk does (errno set, false returned).
    using PdfWrite = std::function<bool(QIODevice& file, const QByteArray& pdf)>;
    static PdfWrite& pdfWriteSeam();

private:
    struct Listing {
        ListingHeader header;
        QStringList lines;
    };

    bool open();
    bool openPrinter();
    bool openPdf();
    // The whole document into the PDF: empty, or why it failed (Italian).
    QString writePdf();
    QString failureText(const QString& why) const;

    QString folder_;
    Target target_;
    Dialogs* dialogs_;
    ListingHeader header_;
    bool listingStarted_ = false;

    // On a printer.
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PageWriter> pages_;

    // In a PDF.
    bool pdfOpen_ = false;
    QString pdfFile_;
    QList<Listing> listings_;
    bool unsaved_ = false;
    bool written_ = false;  // the PDF has been written at least once
    bool announced_ = false;
    bool toldOfFailure_ = false; // the player knows the rewrites are failing

    QMetaObject::Connection quitHook_;
};

} // namespace trelivo
