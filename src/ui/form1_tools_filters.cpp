#include "ui/form1.h"

#include "stats/backtest.h"
#include "ui/filterpanel.h"
#include "ui/tools/backtestdialog.h"
#include "ui/tools/chartswindow.h"

namespace trelivo {

void Form1::verificaFiltri()
{
    const std::optional<std::vector<Column>> coupons = leggiArchivioAnalisi();
    if (!coupons)
        return;
    showHourglass();
    const Backtest result = backtest(filterPanel_->settings(), *coupons);
    showArrow();
    BacktestDialog dialog(result, *coupons, this);
    dialogs_.runDialog(dialog);
}

void Form1::graficiAnalisi()
{
    if (analisi.totsk == 0) {
        mostraMessaggio(Dialogs::Kind::OkInformation,
                        QStringLiteral("***  ATTENZIONE  *** i grafici mostrano l'ultima analisi dell'archivio:\r"
                                       "esegui prima FILTRAGGIO  ARCHIVIO"));
        return;
    }
    if (!grafici_)
        grafici_ = new ChartsWindow(analisi, archivioAnalizzato, *filterPanel_, this);
    grafici_->show();
    grafici_->raise();
    grafici_->activateWindow();
}

void Form1::aggiornaGrafici()
{
    if (grafici_)
        grafici_->refresh();
}

void Form1::proponiLimiti()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

} // namespace trelivo
