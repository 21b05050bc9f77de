#include "ui/form1.h"

#include "archive/reader.h"
#include "stats/analysis.h"
#include "ui/statspanel.h"

#include <QFile>

namespace trelivo {

void Form1::filtraggioArchivio()
{
    // The panel shows even when the archive cannot be analysed, and stays.
    statsPanel_->setVisible(true);
    showHourglass();

    const ArchiveReadResult archive = readArchiveFile(QFile::encodeName(archivePath_).toStdString());
    // On a failure the captions and reports keep what the last analysis
    // left; the pointer is the arrow again before the message shows.
    if (!archive.ok) {
        showArrow();
        mostraMessaggio(Dialogs::Kind::OkStop, QString::fromStdString(archive.error.message));
        return;
    }
    ricordaArchivioLetto(archive.coupons);
    const int coupons = static_cast<int>(archive.coupons.size());
    if (coupons < kMinCouponsForAnalysis) {
        showArrow();
        mostraMessaggio(Dialogs::Kind::OkInformation, QString::fromStdString(messaggioArchivioCorto(coupons)));
        return;
    }

    analisi = analisiarchivio(archive.coupons);
    for (int i = 0; i < kCategories; ++i)
        statsPanel_->setResultText(i, QString::fromStdString(analisi.captions[i]));
    showArrow();
}

void Form1::filClick(int i)
{
    // The report box has no title of its own; its answer is not used.
    dialogs_.message(Dialogs::Kind::OkInformation, QString::fromStdString(analisi.report(i)));
}

} // namespace trelivo
