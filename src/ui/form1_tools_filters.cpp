#include "ui/form1.h"

#include "stats/backtest.h"
#include "ui/filterpanel.h"
#include "ui/tools/backtestdialog.h"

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
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

void Form1::proponiLimiti()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

} // namespace trelivo
