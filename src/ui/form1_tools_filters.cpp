#include "ui/form1.h"

namespace trelivo {

void Form1::verificaFiltri()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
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
