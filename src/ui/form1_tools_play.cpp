#include "ui/form1.h"

namespace trelivo {

void Form1::riduzioneGarantita()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

void Form1::controlloVincite()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

} // namespace trelivo
