// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qtprinter.h"

#include "archive/systemerror.h"
#include "ui/dialogs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <cerrno>

namespace trelivo {

namespace {

QString numbers(const QList<int>& signs)
{
    if (signs.isEmpty())
        return QStringLiteral("nessuno");
    QStringList s;
    for (int n : signs)
        s << QString::number(n);
    return s.join(QLatin1Char(' '));
}

} // namespace

// Lays lines out on the pages of a printer or a PDF writer: the paper is
// used whole (the device's own margins are off) and the margins are the
// page's own, the header standing in the top one.
class PageWriter {
public:
    explicit PageWriter(QPagedPaintDevice* device) : device_(device) {}

    bool begin()
    {
        if (!painter_.begin(device_))
            return false;
        const double dpi = device_->logicalDpiY();
        const auto mm = [dpi](double v) { return int(v * dpi / 25.4); };
        const QRect page = painter_.viewport();
        left_ = mm(20);
        right_ = page.width() - mm(15);
        headerTop_ = mm(10);
        ruleY_ = mm(26);
        top_ = mm(30);
        bottom_ = page.height() - mm(15);

        body_ = QFont(QStringLiteral("DejaVu Sans Mono"));
        body_.setStyleHint(QFont::TypeWriter);
        body_.setFixedPitch(true);
        body_.setPointSize(11);
        // The header in the same face, smaller: a fixed-pitch face sets
        // "fi" as two letters, so the PDF's text reads as it is written.
        head_ = body_;
        head_.setPointSize(9);
        const QFontMetrics metrics(body_, device_);
        lineHeight_ = metrics.lineSpacing();
        ascent_ = metrics.ascent();
        return true;
    }

    // The next lines belong to a new listing, which starts on a new page.
    void listing(const ListingHeader& header)
    {
        header_ = header;
        pageOpen_ = false;
    }

    void line(const QString& text)
    {
        if (!pageOpen_ || y_ + lineHeight_ > bottom_)
            newPage();
        painter_.setFont(body_);
        painter_.drawText(left_, y_ + ascent_, text);
        y_ += lineHeight_;
    }

    bool end() { return painter_.end(); }

private:
    void newPage()
    {
        if (page_ > 0)
            device_->newPage();
        ++page_;
        pageOpen_ = true;
        y_ = top_;

        painter_.setFont(head_);
        const QFontMetrics metrics(head_, device_);
        const QStringList lines = QtLinePrinter::headerLines(header_, page_);
        int y = headerTop_ + metrics.ascent();
        for (int i = 0; i < lines.size(); ++i) {
            // The page number stands at the right end of the first line.
            if (i == 0) {
                const QString number = QStringLiteral("pagina %1").arg(page_);
                painter_.drawText(right_ - metrics.horizontalAdvance(number), y, number);
                if (lines[0] == number)
                    break;
            }
            painter_.drawText(left_, y, lines[i]);
            y += metrics.lineSpacing();
        }
        painter_.drawLine(left_, ruleY_, right_, ruleY_);
    }

    QPagedPaintDevice* device_;
    QPainter painter_;
    ListingHeader header_;
    QFont body_, head_;
    int left_ = 0, right_ = 0, headerTop_ = 0, ruleY_ = 0, top_ = 0, bottom_ = 0;
    int lineHeight_ = 0, ascent_ = 0;
    int page_ = 0;
    int y_ = 0;
    bool pageOpen_ = false;
};

QStringList QtLinePrinter::headerLines(const ListingHeader& header, int page)
{
    const QString number = QStringLiteral("pagina %1").arg(page);
    if (!header.when.isValid())
        return {number};
    const QString when = QStringLiteral("trelivo   %1")
                             .arg(header.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    if (!header.report.isEmpty())
        return QStringList{when} + header.report;
    return {
        when,
        QStringLiteral("segni fissi: %1   segni variabili: %2").arg(numbers(header.fixed), numbers(header.variable)),
        header.guarantee > 0
            ? QStringLiteral("colonne accettate: %1   colonne scelte: %2   riduzione garantita: almeno %3 punti")
                  .arg(header.accepted)
                  .arg(header.chosen)
                  .arg(header.guarantee)
            : QStringLiteral("colonne accettate: %1   passo: %2").arg(header.accepted).arg(header.stride),
    };
}

QtLinePrinter::PdfWrite& QtLinePrinter::pdfWriteSeam()
{
    static PdfWrite seam;
    return seam;
}

QtLinePrinter::QtLinePrinter(QString archivePath, Target target, Dialogs* dialogs)
    : folder_(QFileInfo(archivePath).absolutePath()), target_(target), dialogs_(dialogs)
{
    // Closing the window or quitting through the event loop ends here before
    // any destructor runs; the destructor covers every other way out.
    if (auto* app = QCoreApplication::instance())
        quitHook_ = QObject::connect(app, &QCoreApplication::aboutToQuit, [this] { finish(); });
}

QtLinePrinter::~QtLinePrinter()
{
    QObject::disconnect(quitHook_);
    finish();
}

void QtLinePrinter::beginListing(const ListingHeader& header)
{
    header_ = header;
    listingStarted_ = false;
}

bool QtLinePrinter::printLine(const QString& line)
{
    if (!isOpen() && !open())
        return false;
    if (pages_) {
        if (!listingStarted_)
            pages_->listing(header_);
        pages_->line(line);
    } else {
        if (!listingStarted_ || listings_.isEmpty())
            listings_.append({header_, {}});
        listings_.last().lines << line;
        unsaved_ = true;
    }
    listingStarted_ = true;
    return true;
}

bool QtLinePrinter::endListing()
{
    listingStarted_ = false;
    if (!pdfOpen_ || !unsaved_)
        return true;
    const QString why = writePdf();
    if (why.isEmpty()) {
        toldOfFailure_ = false;
        return true;
    }
    if (!dialogs_)
        return false;
    // Nothing is lost yet: the lines wait in memory for the next rewrite.
    // Told once, not after every listing while the disk stays full.
    if (!toldOfFailure_) {
        toldOfFailure_ = true;
        const QString kept = written_ ? QStringLiteral("il file è rimasto com'era, con le colonne stampate prima")
                                      : QStringLiteral("il file non è stato creato");
        dialogs_->message(Dialogs::Kind::OkStop,
                          failureText(why) + QLatin1Char('\r') + kept + QLatin1Char('\r')
                              + QStringLiteral("le colonne restano in memoria: saranno scritte nel file alla prossima "
                                               "stampa o quando il programma finisce"));
    }
    return true;
}

QString QtLinePrinter::newPdfFile()
{
    // Named once it holds the lines, not while it cannot be written.
    if (!pdfOpen_ || !written_ || announced_)
        return QString();
    announced_ = true;
    return pdfFile_;
}

QString QtLinePrinter::failureText(const QString& why) const
{
    return QStringLiteral("***  ATTENZIONE  *** le colonne stampate non si possono scrivere nel file %1: %2")
        .arg(QDir::toNativeSeparators(pdfFile_), why);
}

void QtLinePrinter::finish()
{
    if (pages_) {
        pages_->end();
        pages_.reset();
    }
    printer_.reset();
    // The last chance to write the lines: the player may free some space
    // and try again, or end and lose what the file does not hold yet.
    while (pdfOpen_ && unsaved_) {
        const QString why = writePdf();
        if (why.isEmpty() || !dialogs_)
            break;
        const QString lost = written_ ? QStringLiteral("se il programma finisce ora, il file resta con le colonne "
                                                       "stampate fino all'ultima scrittura riuscita")
                                      : QStringLiteral("se il programma finisce ora, il file non viene creato e le "
                                                       "colonne stampate vanno perse");
        const Dialogs::Answer answer = dialogs_->message(
            Dialogs::Kind::YesNoStop, failureText(why) + QLatin1Char('\r') + lost + QLatin1Char('\r')
                                          + QStringLiteral("vuoi riprovare? (Sì: riprova, dopo avere fatto spazio "
                                                           "sul disco; No: il programma finisce)"));
        if (answer != Dialogs::Answer::Yes)
            break;
    }
    pdfOpen_ = false;
    listings_.clear();
    unsaved_ = false;
    listingStarted_ = false;
}

bool QtLinePrinter::open()
{
    if (target_ == Target::DefaultPrinter && openPrinter())
        return true;
    // No printer, or one that refused the job: the lines go to a PDF so that
    // none is lost.
    return openPdf();
}

bool QtLinePrinter::openPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer_->setDocName(QStringLiteral("trelivo"));
    printer_->setFullPage(true);
    pages_ = std::make_unique<PageWriter>(printer_.get());
    if (pages_->begin()) {
        pdfFile_.clear();
        return true;
    }
    pages_.reset();
    printer_.reset();
    return false;
}

bool QtLinePrinter::openPdf()
{
    if (!QDir().mkpath(folder_) || !QFileInfo(folder_).isWritable())
        return false;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(folder_).filePath(QStringLiteral("STAMPA-%1.pdf").arg(stamp));
    // A second document within the same second must not overwrite the first.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder_).filePath(QStringLiteral("STAMPA-%1-%2.pdf").arg(stamp).arg(n));
    pdfFile_ = path;
    pdfOpen_ = true;
    written_ = false;
    announced_ = false;
    toldOfFailure_ = false;
    return true;
}

namespace {

// Why a write of `file` failed, in the player's words: the system's error
// where there is one, otherwise the file's own text.
QString writeFailure(int err, const QFileDevice& file)
{
    if (err != 0)
        return QString::fromStdString(systemErrorText(err));
    const QString text = file.errorString();
    return text.isEmpty() ? QStringLiteral("errore nella scrittura") : text;
}

} // namespace

// The whole document so far, made in memory, then written into a temporary
// file beside the PDF that takes the PDF's name only once every byte of it
// is written and flushed: a reader never finds it half written, and a
// write that fails leaves the previous PDF as it was.
QString QtLinePrinter::writePdf()
{
    QByteArray pdf;
    bool made = false;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QStringLiteral("trelivo"));
        writer.setCreator(QStringLiteral("trelivo"));
        PageWriter pages(&writer);
        made = pages.begin();
        if (made) {
            for (const Listing& l : listings_) {
                pages.listing(l.header);
                for (const QString& line : l.lines)
                    pages.line(line);
            }
            made = pages.end();
        }
    }
    if (!made || pdf.isEmpty())
        return QStringLiteral("il documento PDF non si può comporre");

    // A folder deleted since the document was begun is made again: every
    // line of the session is still here to be written.
    QDir().mkpath(QFileInfo(pdfFile_).absolutePath());
    QSaveFile file(pdfFile_);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(errno, file);
    errno = 0;
    const PdfWrite& seam = pdfWriteSeam();
    const bool wrote = seam ? seam(file, pdf) : file.write(pdf) == pdf.size() && file.flush();
    // The flush above is checked on purpose: the commit below would
    // otherwise flush the last bytes itself and rename the file even when
    // that flush failed.
    if (!wrote || file.error() != QFileDevice::NoError) {
        const QString why = writeFailure(errno, file);
        file.cancelWriting();
        return why;
    }
    errno = 0;
    if (!file.commit())
        return writeFailure(errno, file);
    unsaved_ = false;
    written_ = true;
    return QString();
}

} // namespace trelivo
