#include "ui/form1.h"

#include "system/cover.h"
#include "system/results.h"
#include "ui/lineprinter.h"

#include <QPushButton>

namespace trelivo {

namespace {

const QChar CR(13);

const QString kGaranziaPrompt = QStringLiteral(
    "QUANTI NUMERI DEVE INDOVINARE ALMENO UNA DELLE COLONNE SCELTE, SE LA SCHEDINA VINCENTE È TRA LE "
    "COLONNE ACCETTATE?  (7, 6, 5 o 4)");
const QString kGaranziaTitolo = QStringLiteral("RIDUZIONE GARANTITA");
const QString kGaranziaProposta = QStringLiteral("6");
const QString kGaranziaErrata = QStringLiteral("***  ATTENZIONE  *** la garanzia è un numero solo: 7, 6, 5 o 4");
const QString kStampaRiduzioneFallita = QStringLiteral(
    "***  ATTENZIONE  *** le colonne non sono state stampate: nessuna stampante disponibile e il file PDF")
    + CR + QStringLiteral("non si può scrivere nella cartella dell'archivio; le colonne restano nella LISTA");

// The guarantee typed in the box, blanks around it allowed.
std::optional<int> garanziaLetta(const QString& text)
{
    bool ok = false;
    const int m = text.trimmed().toInt(&ok);
    if (!ok || m < kCoverMinGuarantee || m > kCoverMaxGuarantee)
        return std::nullopt;
    return m;
}

} // namespace

// The fewest accepted columns of the last run such that every accepted
// column shares at least m numbers with a chosen one; listed and printed as
// the closing steps list their result lines, each with its number among
// the accepted columns. The chosen columns become the latest listing.
void Form1::riduzioneGarantita()
{
    // The listing overwrites the top of List1: an edit whose list FINE has
    // yet to write would be spoilt.
    if (archiveEditInProgress(PROCEDURA)) {
        mostraMessaggio(Dialogs::Kind::OkInformation,
                        QStringLiteral("***  ATTENZIONE  *** prima della riduzione termina la procedura in corso "
                                       "con il pulsante %1")
                            .arg(command4_->text()));
        return;
    }
    if (ultimeAccettate.empty()) {
        mostraMessaggio(Dialogs::Kind::OkInformation,
                        QStringLiteral("***  ATTENZIONE  *** non ci sono colonne da ridurre: prima ELABORA deve "
                                       "accettare da 1 a 500 colonne")
                            + CR
                            + QStringLiteral("(un'elaborazione sospesa a 500 colonne, rifiutata o annullata non "
                                             "ne lascia)"));
        return;
    }

    int m = 0;
    for (;;) {
        const std::optional<QString> risposta = dialogs_.inputBox(kGaranziaPrompt, kGaranziaTitolo, kGaranziaProposta);
        if (!risposta)
            return; // cancelled: nothing changes
        if (const std::optional<int> letta = garanziaLetta(*risposta)) {
            m = *letta;
            break;
        }
        mostraMessaggio(Dialogs::Kind::OkInformation, kGaranziaErrata);
    }

    showHourglass();
    const std::vector<int> scelte = guaranteedCover(ultimeAccettate, m);
    const bool garantita = coversAll(ultimeAccettate, scelte, m);
    showArrow();
    if (!garantita || scelte.empty()) {
        // Never expected: a choice that breaks its promise is not listed.
        mostraMessaggio(Dialogs::Kind::OkStop,
                        QStringLiteral("***  ATTENZIONE  *** la riduzione non ha trovato colonne che mantengano "
                                       "la garanzia: la lista non è cambiata"));
        return;
    }

    colonneListate.clear();
    numeriListati.clear();
    bool stampate = true;
    int posizione = 0;
    for (int i : scelte) {
        const Column& c = ultimeAccettate[std::size_t(i)];
        colonneListate.push_back(c);
        numeriListati.push_back(i + 1);
        const QString riga = QString::fromStdString(resultLine(i + 1, c));
        setListEntry(posizione++, riga);
        stampate = printer_.printLine(riga) && stampate;
    }
    if (!stampate)
        mostraMessaggio(Dialogs::Kind::OkStop, kStampaRiduzioneFallita);

    const int n = int(ultimeAccettate.size());
    const int k = int(scelte.size());
    mostraMessaggio(Dialogs::Kind::OkInformation,
                    QStringLiteral("RIDUZIONE GARANTITA: %1 colonne scelte su %2").arg(k).arg(n) + CR
                        + QStringLiteral("se la schedina vincente è tra le %1 colonne accettate, almeno una delle "
                                         "%2 colonne scelte ne indovina almeno %3")
                              .arg(n)
                              .arg(k)
                              .arg(m));
}

void Form1::controlloVincite()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

} // namespace trelivo
