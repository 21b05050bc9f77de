#include "ui/qtprinter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace trelivo {

QtLinePrinter::QtLinePrinter(QString archivePath, Target target)
    : folder_(QFileInfo(archivePath).absolutePath()), target_(target)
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

bool QtLinePrinter::printLine(const QString& line)
{
    if (!painter_ && !open())
        return false;
    if (y_ + lineHeight_ > painter_->viewport().height()) {
        printer_->newPage();
        y_ = 0;
    }
    painter_->drawText(0, y_ + ascent_, line);
    y_ += lineHeight_;
    return true;
}

void QtLinePrinter::finish()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    printer_.reset();
}

bool QtLinePrinter::open()
{
    if (target_ == Target::DefaultPrinter) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            printer_->setDocName(QStringLiteral("trelivo"));
            pdfFile_.clear();
            if (beginPainting())
                return true;
            printer_.reset();
        }
    }
    // No printer, or one that refused the job: the lines go to a PDF so that
    // none is lost.
    return openPdf();
}

bool QtLinePrinter::openPdf()
{
    QDir().mkpath(folder_);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(folder_).filePath(QStringLiteral("STAMPA-%1.pdf").arg(stamp));
    // A second document within the same second must not overwrite the first.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder_).filePath(QStringLiteral("STAMPA-%1-%2.pdf").arg(stamp).arg(n));

    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(path);
    printer_->setDocName(QStringLiteral("trelivo"));
    if (!beginPainting()) {
        printer_.reset();
        return false;
    }
    pdfFile_ = path;
    return true;
}

bool QtLinePrinter::beginPainting()
{
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer_.get()))
        return false;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(11);
    painter->setFont(font);
    const QFontMetrics metrics = painter->fontMetrics();
    lineHeight_ = metrics.lineSpacing();
    ascent_ = metrics.ascent();
    y_ = 0;
    painter_ = std::move(painter);
    return true;
}

} // namespace trelivo
