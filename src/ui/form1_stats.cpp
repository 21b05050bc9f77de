// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "archive/reader.h"
#include "formats/localpath.h"
#include "stats/analysis.h"
#include "ui/statspanel.h"

namespace trelivo {

std::optional<std::vector<Column>> Form1::leggiArchivioAnalisi()
{
    showHourglass();
    ArchiveReadResult archive = readArchiveFile(localPath(archivePath_));
    // The pointer is the arrow again before a message shows.
    showArrow();
    if (!archive.ok) {
        mostraMessaggio(Dialogs::Kind::OkStop, QString::fromStdString(archive.error.message));
        return std::nullopt;
    }
    const int coupons = static_cast<int>(archive.coupons.size());
    if (coupons < kMinCouponsForAnalysis) {
        mostraMessaggio(Dialogs::Kind::OkInformation, QString::fromStdString(messaggioArchivioCorto(coupons)));
        return std::nullopt;
    }
    return std::move(archive.coupons);
}

void Form1::filtraggioArchivio()
{
    // The panel shows even when the archive cannot be analysed, and stays.
    statsPanel_->setVisible(true);
    // On a failure the captions and reports keep what the last analysis left.
    std::optional<std::vector<Column>> coupons = leggiArchivioAnalisi();
    if (!coupons)
        return;

    showHourglass();
    ricordaArchivioLetto(*coupons);
    analisi = analisiarchivio(*coupons);
    archivioAnalizzato = std::move(*coupons);
    for (int i = 0; i < kCategories; ++i)
        statsPanel_->setResultText(i, QString::fromStdString(analisi.captions[i]));
    showArrow();
    aggiornaGrafici();
}

void Form1::filClick(int i)
{
    // The report box has no title of its own; its answer is not used.
    dialogs_.message(Dialogs::Kind::OkInformation, QString::fromStdString(analisi.report(i)));
}

} // namespace trelivo
