// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "formats/savedfile.h"
#include "system/columnfile.h"
#include "system/cover.h"
#include "system/results.h"
#include "ui/lineprinter.h"
#include "ui/tools/checkdialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <cerrno>

namespace trelivo {

namespace {

const QChar CR(13);

const QString kGaranziaPrompt = QStringLiteral(
    "QUANTI NUMERI DEVE INDOVINARE ALMENO UNA DELLE COLONNE SCELTE, SE LA SCHEDINA VINCENTE È TRA LE "
    "COLONNE ACCETTATE?  (7, 6, 5 o 4)");
const QString kGaranziaTitolo = QStringLiteral("RIDUZIONE GARANTITA");
const QString kGaranziaProposta = QStringLiteral("6");
const QString kGaranziaErrata = QStringLiteral("***  ATTENZIONE  *** la garanzia è un numero solo: 7, 6, 5 o 4");

// The guarantee typed in the box, blanks around it allowed.
std::optional<int> typedGuarantee(const QString& text)
{
    bool ok = false;
    const int m = text.trimmed().toInt(&ok);
    if (!ok || m < kCoverMinGuarantee || m > kCoverMaxGuarantee)
        return std::nullopt;
    return m;
}

// A file of columns larger than this is no export of a run.
constexpr qint64 kColumnFileLimit = 4 * 1024 * 1024;

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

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
        showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("***  ATTENZIONE  *** prima della riduzione termina la procedura in corso "
                                   "con il pulsante %1")
                        .arg(command4_->text()));
        return;
    }
    if (lastAccepted_.empty()) {
        showMessage(Dialogs::Kind::OkInformation,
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
        if (const std::optional<int> letta = typedGuarantee(*risposta)) {
            m = *letta;
            break;
        }
        showMessage(Dialogs::Kind::OkInformation, kGaranziaErrata);
    }

    showHourglass();
    const std::vector<int> scelte = guaranteedCover(lastAccepted_, m);
    const bool garantita = coversAll(lastAccepted_, scelte, m);
    showArrow();
    if (!garantita || scelte.empty()) {
        // Never expected: a choice that breaks its promise is not listed.
        showMessage(Dialogs::Kind::OkStop,
                    QStringLiteral("***  ATTENZIONE  *** la riduzione non ha trovato colonne che mantengano "
                                   "la garanzia: la lista non è cambiata"));
        return;
    }

    listedColumns_.clear();
    listedNumbers_.clear();
    bool stampate = true;
    int posizione = 0;
    // On paper under a header of their own (the run's signs, its accepted
    // columns and the guarantee), not under that of an earlier listing.
    ListingHeader intestazioneRiduzione = listingHeader(1);
    intestazioneRiduzione.accepted = int(lastAccepted_.size());
    intestazioneRiduzione.guarantee = m;
    printer_.beginListing(intestazioneRiduzione);
    for (int i : scelte) {
        const Column& c = lastAccepted_[std::size_t(i)];
        listedColumns_.push_back(c);
        listedNumbers_.push_back(i + 1);
        const QString riga = QString::fromStdString(resultLine(i + 1, c));
        setListEntry(posizione++, riga);
        stampate = printer_.printLine(riga) && stampate;
    }
    stampate = printer_.endListing() && stampate;
    reportPrinting(stampate);

    const int n = int(lastAccepted_.size());
    const int k = int(scelte.size());
    const QString tra = n == 1 ? QStringLiteral("se la schedina vincente è la colonna accettata")
                               : QStringLiteral("se la schedina vincente è tra le %1 colonne accettate").arg(n);
    const QString garanzia =
        k == 1 ? QStringLiteral("la colonna scelta ne indovina almeno %1").arg(m)
               : QStringLiteral("almeno una delle %1 colonne scelte ne indovina almeno %2").arg(k).arg(m);
    showMessage(Dialogs::Kind::OkInformation,
                (k == 1 ? QStringLiteral("RIDUZIONE GARANTITA: 1 colonna scelta su %1").arg(n)
                        : QStringLiteral("RIDUZIONE GARANTITA: %1 colonne scelte su %2").arg(k).arg(n))
                    + CR + tra + QStringLiteral(", ") + garanzia);
}

// The file of columns the player chooses, read whole; nothing when the
// choice is cancelled, or after a message when the file cannot be read or
// holds a bad line. `scelto` tells whether a file was chosen.
std::optional<ColumnsToCheck> Form1::columnsFromFile(bool* scelto)
{
    const std::optional<QString> path = dialogs_.openFile(
        QStringLiteral("CONTROLLO VINCITE: FILE DI COLONNE"),
        QStringLiteral("Colonne di ESPORTA COLONNE (*.txt *.csv);;Tutti i file (*)"));
    if (scelto)
        *scelto = path.has_value();
    if (!path)
        return std::nullopt;
    QFile file(*path);
    QString why;
    QByteArray bytes;
    // A folder, a pipe or a device is no file of columns (a pipe would keep
    // the window waiting for a writer).
    if (const QString notAFile = notAPlainFile(*path); !notAFile.isEmpty()) {
        why = notAFile;
    } else if (!file.open(QIODevice::ReadOnly)) {
        why = fileErrorText(errno);
    } else {
        bytes = file.read(kColumnFileLimit + 1);
        if (bytes.size() > kColumnFileLimit)
            why = QStringLiteral("è troppo grande per essere un file di colonne");
        else if (file.error() != QFileDevice::NoError)
            why = fileErrorText(errno);
    }
    if (!why.isEmpty()) {
        showMessage(Dialogs::Kind::OkStop, QStringLiteral("***  ATTENZIONE  *** il file %1 non si può leggere: %2")
                                               .arg(shownPath(*path), why));
        return std::nullopt;
    }
    const ColumnFileRead read = parseColumnFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!read.ok) {
        showMessage(Dialogs::Kind::OkStop,
                    QString::fromStdString(read.message) + CR + QStringLiteral("file: %1").arg(shownPath(*path)));
        return std::nullopt;
    }
    ColumnsToCheck c;
    c.columns = read.columns;
    for (std::size_t i = 0; i < read.columns.size(); ++i)
        c.numbers.push_back(int(i) + 1);
    c.source = QStringLiteral("il file %1 (%2)")
                   .arg(QFileInfo(*path).fileName(), read.columns.size() == 1
                                                         ? QStringLiteral("1 colonna")
                                                         : QStringLiteral("%1 colonne").arg(read.columns.size()));
    return c;
}

// The archive for the check, with at least one coupon; nothing, after a
// message, when it is missing, damaged or empty.
std::optional<std::vector<Column>> Form1::archiveForCheck()
{
    const ArchiveRead letto = archive_.read(ArchivePolicy::kCheck);
    switch (letto.status) {
    case ArchiveRead::Status::Missing:
        showMessage(Dialogs::Kind::OkStop,
                    QStringLiteral("***  ATTENZIONE  *** l'archivio delle schedine vincenti non esiste"));
        return std::nullopt;
    case ArchiveRead::Status::TooFew:
        showMessage(Dialogs::Kind::OkStop,
                    QStringLiteral("***  ATTENZIONE  *** l'archivio delle schedine vincenti è vuoto"));
        return std::nullopt;
    case ArchiveRead::Status::Damaged:
        showMessage(Dialogs::Kind::OkStop, QString::fromStdString(letto.message()));
        return std::nullopt;
    case ArchiveRead::Status::Read:
    case ArchiveRead::Status::MissingAsEmpty: break;
    }
    return letto.coupons();
}

// The hits of the latest listing's columns, or of a file's, on a draw or on
// every archived coupon. With no listing the file is asked for first.
void Form1::controlloVincite()
{
    std::optional<ColumnsToCheck> listed;
    std::optional<ColumnsToCheck> file;
    if (!listedColumns_.empty()) {
        listed = ColumnsToCheck{listedColumns_, listedNumbers_,
                                listedColumns_.size() == 1
                                    ? QStringLiteral("la colonna della LISTA")
                                    : QStringLiteral("le %1 colonne della LISTA").arg(listedColumns_.size())};
    } else {
        bool scelto = false;
        file = columnsFromFile(&scelto);
        if (!file && !scelto) {
            showMessage(Dialogs::Kind::OkInformation,
                        QStringLiteral("***  ATTENZIONE  *** non ci sono colonne da controllare: prima ELABORA "
                                       "o RIDUZIONE GARANTITA devono elencarle nella lista,")
                            + CR + QStringLiteral("oppure scegli un file scritto da ESPORTA COLONNE"));
        }
        if (!file)
            return;
    }
    CheckDialog::Services services;
    services.chooseFile = [this] { return columnsFromFile(); };
    services.readArchive = [this] { return archiveForCheck(); };
    services.warn = [this](const QString& text) { showMessage(Dialogs::Kind::OkInformation, text); };
    CheckDialog dialog(std::move(listed), std::move(file), std::move(services), this);
    dialogs_.runDialog(dialog);
}

} // namespace trelivo
