#include "ui/form1.h"

namespace trelivo {

void Form1::anteprimaFiltri()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

} // namespace trelivo
