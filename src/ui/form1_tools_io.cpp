#include "ui/form1.h"

namespace trelivo {

void Form1::importaEstrazioni()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

void Form1::esportaColonne()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

void Form1::copiaColonne()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

void Form1::esportaAnalisi()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

void Form1::salvaFiltri()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

void Form1::caricaFiltri()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

} // namespace trelivo
