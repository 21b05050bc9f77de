// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "stats/backtest.h"
#include "stats/proposal.h"
#include "ui/filterpanel.h"
#include "ui/numbergrid.h"
#include "ui/tools/backtestdialog.h"
#include "ui/toolplace.h"
#include "ui/tools/chartswindow.h"
#include "ui/tools/proposaldialog.h"

namespace trelivo {

// Tests the panel's current filters against a fresh read of the archive and shows the outcome,
// without changing the panel. A null result from readArchiveForAnalysis needs no message here, as
// that method has already shown one.
void Form1::verificaFiltri()
{
    const ArchiveCoupons coupons = readArchiveForAnalysis();
    if (!coupons)
        return;
    // The archive read has put the arrow back, so the hourglass is set again for the test and
    // removed before the dialog opens.
    showHourglass();
    const Backtest result = backtest(filterPanel_->settings(), *coupons);
    showArrow();
    BacktestDialog dialog(result, *coupons, filterPanel_->settings(), this);
    dialogs_.runDialog(dialog);
}

void Form1::graficiAnalisi()
{
    // filtraggioArchivio fills analysis_, and a total of 0 means there is nothing to draw yet.
    if (analysis_.totsk == 0) {
        showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("***  ATTENZIONE  *** i grafici mostrano l'ultima analisi dell'archivio:\r"
                                   "esegui prima FILTRAGGIO  ARCHIVIO"));
        return;
    }
    // The window is made once and reused by later calls. The connection belongs inside this block
    // too: made at each call, it would run refresh several times for one analysisChanged.
    if (!charts_) {
        charts_ = new ChartsWindow(analysis_, analysedArchive_, *filterPanel_, this);
        ChartsWindow* const c = charts_;
        // Beside the window, or over its list and statistics, as the preview.
        new ToolPlace(c, QStringLiteral("grafici"), this, [this, c] { return toolKeepClear(c); });
        connect(this, &Form1::analysisChanged, charts_, &ChartsWindow::refresh);
    }
    charts_->show();
    charts_->raise();
    charts_->activateWindow();
}

// Works out limits for the share the player asks for, tests both the current and the proposed
// filters on the same coupons, and changes the panel only if the dialog is accepted.
void Form1::proponiLimiti()
{
    const ArchiveCoupons coupons = readArchiveForAnalysis();
    if (!coupons)
        return;
    const std::optional<QString> answer = dialogs_.inputBox(
        QStringLiteral("percentuale delle schedine dell'archivio che ogni filtro proposto deve "
                       "lasciar passare (da %1 a %2)")
            .arg(kShareMin)
            .arg(kShareMax),
        QStringLiteral("PROPONI LIMITI"), QString::number(kShareDefault));
    if (!answer)
        return;
    // Blanks around the number are allowed, but the rest must be a whole number: " 80 " is read as
    // 80, while "80%" fails the conversion. The range is checked afterwards.
    bool number = false;
    const int share = answer->trimmed().toInt(&number);
    if (!number || share < kShareMin || share > kShareMax) {
        showMessage(Dialogs::Kind::OkStop,
                    QStringLiteral("***  ATTENZIONE  *** la percentuale deve essere un numero intero da %1 a %2\r"
                                   "i filtri sul pannello non sono cambiati")
                        .arg(kShareMin)
                        .arg(kShareMax));
        return;
    }

    showHourglass();
    const FilterSettings current = filterPanel_->settings();
    // The namespace must be written out, since inside this class the bare name finds the member
    // function, which takes no arguments.
    const Proposal proposal = trelivo::proponiLimiti(*coupons, share);
    const Backtest currentTest = backtest(current, *coupons);
    const Backtest proposedTest = backtest(proposal.settings, *coupons);
    showArrow();
    // The proposal takes only values the buttons show, each lower bound not
    // above its upper one: the panel can stand there.
    ProposalContext context;
    context.coupons = *coupons;
    // With 3 fixed and 6 variable signs the total is 9 and the system is handed over. With 4 and 4
    // the total is only 8, and context.system stays as it was constructed.
    const SystemSigns signs = grid_->signs();
    // A system with columns: more than 8 signs, at most 8 of them fixed.
    if (signs.fixed.size() + signs.variable.size() > kColumnSize && signs.fixed.size() <= kColumnSize)
        context.system = signs;
    ProposalDialog dialog(current, proposal, currentTest, proposedTest, std::move(context), this);
    if (dialogs_.runDialog(dialog) == QDialog::Accepted)
        filterPanel_->setSettings(proposal.settings);
}

} // namespace trelivo
