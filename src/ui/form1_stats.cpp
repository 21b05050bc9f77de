// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "stats/analysis.h"
#include "ui/statspanel.h"

namespace trelivo {

ArchiveCoupons Form1::readArchiveForAnalysis()
{
    showHourglass();
    const ArchiveRead archive = archive_.read(ArchivePolicy::kAnalysis);
    // The pointer is the arrow again before a message shows.
    showArrow();
    if (archive.status == ArchiveRead::Status::TooFew) {
        showMessage(Dialogs::Kind::OkInformation, QString::fromStdString(messaggioArchivioCorto(archive.count())));
        return nullptr;
    }
    if (!archive.ok()) {
        showMessage(Dialogs::Kind::OkStop, QString::fromStdString(archive.message()));
        return nullptr;
    }
    return archive.shared;
}

void Form1::filtraggioArchivio()
{
    // The panel shows even when the archive cannot be analysed, and stays.
    statsPanel_->setVisible(true);
    // On a failure the captions and reports keep what the last analysis left.
    ArchiveCoupons coupons = readArchiveForAnalysis();
    if (!coupons)
        return;

    showHourglass();
    analysis_ = analisiarchivio(*coupons);
    analysedArchive_ = std::move(coupons);
    for (int i = 0; i < kCategories; ++i)
        statsPanel_->setResultText(i, QString::fromStdString(analysis_.captions[i]));
    showArrow();
    emit analysisChanged();
}

void Form1::filClick(int i)
{
    // The report box has no title of its own; its answer is not used.
    dialogs_.message(Dialogs::Kind::OkInformation, QString::fromStdString(analysis_.report(i)));
}

} // namespace trelivo
