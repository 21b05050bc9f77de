// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "system/chain.h"
#include "system/results.h"
#include "ui/commandgate.h"
#include "ui/filterpanel.h"
#include "ui/lineprinter.h"
#include "ui/numbergrid.h"
#include "ui/statspanel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

namespace trelivo {

namespace {

const QChar CR(13);

// Captions of SSCommand1 during the enumeration follow the combinations
// taken in steps of 20.
constexpr std::int64_t kCaptionStep = 20;

const QString kNonImpostato = QStringLiteral(
    "ATTENZIONE, L'ELABORAZIONE PUO' ESSERE LANCIATA SOLO DOPO CHE E' STATO IMPOSTATO IL SISTEMA DA GIOCARE");
const QString kArchivioMancante = QStringLiteral("***  ATTENZIONE  *** l'archivio delle schedine vincenti non esiste:")
                                  + CR + QStringLiteral("i confronti con l'archivio non vengono applicati");
const QString kStampaFallita =
    QStringLiteral(
        "***  ATTENZIONE  *** le colonne non sono state stampate: nessuna stampante disponibile e il file PDF")
    + CR + QStringLiteral("non si può scrivere nella cartella dell'archivio; le colonne restano nella LISTA");
const QString kStampaNelFile = QStringLiteral(
    "nessuna stampante disponibile: le colonne stampate in questa sessione sono salvate nel file");
const QString kArchivioVuoto = QStringLiteral("***  ATTENZIONE  *** l'archivio delle schedine vincenti è vuoto:") + CR
                               + QStringLiteral("i confronti con l'archivio non vengono applicati");
const QString k500Valide = QStringLiteral("***  ATTENZIONE  ***  sono già state generate 500 colonne valide") + CR
                           + QStringLiteral(
                               "l'elaborazione termina per consentire un restringimento opportuno dei filtri");
const QString k500Sospesa = QStringLiteral(
    "ATTENZIONE SONO STATE TROVATE GIA' PIù DI 500 COLONNE, L'ELABORAZIONE VIENE SOSPESA ");
const QString kRidurre = QStringLiteral("VUOI RIDURRE ULTERIORMENTE  ?");
const QString kPescaPrompt = QStringLiteral("DICI QUANTE COLONNE VUOI DA QUELLE GENERATE");
const QString kPescaTitolo = QStringLiteral("PESCA CASUALE");
const QString kPescaProposta = QStringLiteral("20");
const QString kPescaErrata = QStringLiteral(
    "***  ATTENZIONE  *** scrivi quante colonne vuoi, con un numero intero: 1 o più");
const QString kEsciRiprovi = QStringLiteral("ESCI  RIPROVI  o  STAMPI ?");

// While the enumeration works: the in-progress flag and the hourglass.
class RunGuard {
public:
    RunGuard(Form1* window, bool& busy) : window_(window), busy_(busy)
    {
        busy_ = true;
        window_->showHourglass();
    }
    ~RunGuard()
    {
        window_->showArrow();
        busy_ = false;
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    Form1* window_;
    bool& busy_;
};

// The answer of the reduction's input box as a number of columns: digits
// only (blanks around them allowed), at least 1, small enough to count.
std::optional<long long> wantedColumns(const QString& answer)
{
    const QString t = answer.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const long long w = t.toLongLong(&ok);
    if (!ok || w < 1)
        return std::nullopt;
    return w;
}

} // namespace

void Form1::elabora()
{
    // From the press to the last closing step no other command starts, by
    // any road (CommandGate); the run's own boxes answer as usual.
    if (CommandGate::closed())
        return;
    const CommandGate gate;
    colfin = 0;
    colris.clear();
    runDone_ = false;
    runStopped_ = false;
    runListed_.clear();
    runListedNumbers_.clear();
    acceptedCount_.reset();
    everyAccepted_.clear();
    SSCommand* const ssCommand1 = filterPanel_->elaboraButton();

    if (giocata == 0) {
        showMessage(Dialogs::Kind::OkInformation, kNonImpostato);
        closingSteps();
        return;
    }

    // The signs are taken from the box states, and so is the column: where a
    // program action left a box's mark out of step with its state, the
    // columns still hold the nsf + nsv8 numbers that the counts announce.
    const SystemSigns signs = grid_->signs();
    runSigns_ = signs;
    nsv = int(signs.variable.size());
    nsf = int(signs.fixed.size());
    nsv8 = kColumnSize - nsf;

    if (showMessage(Dialogs::Kind::OkCancelQuestion,
                    QStringLiteral("segni generati = %1 segni variabili = %2 segni fissi = %3")
                        .arg(nsv + nsf)
                        .arg(nsv)
                        .arg(nsf))
        == Dialogs::Answer::Cancel) {
        closingSteps();
        return;
    }
    ssCommand1->setCaption(QStringLiteral("ok"));

    coltot = trelivo::coltot(nsv, nsv8);
    if (showMessage(Dialogs::Kind::OkCancelQuestion,
                    QStringLiteral("il sistema totale è costituito da %1 colonne ").arg(coltot) + CR
                        + QStringLiteral("   ***   CONTINUARE  ? ***"))
        == Dialogs::Answer::Cancel) {
        closingSteps();
        return;
    }
    ssCommand1->setCaption(QString::number(coltot) + QStringLiteral("COL."));

    // No archive yet: the run goes on and the chain skips its comparisons.
    // The preview compares with what this read gives from the end of the
    // run on.
    const ArchiveRead letto = archive_.read(ArchivePolicy::kRun);
    if (letto.status == ArchiveRead::Status::MissingAsEmpty) {
        showMessage(Dialogs::Kind::OkInformation, kArchivioMancante);
    } else if (letto.ok()) {
        if (letto.coupons().empty())
            showMessage(Dialogs::Kind::OkInformation, kArchivioVuoto);
    } else {
        // A damaged file is never half used: the run ends as if cancelled.
        showMessage(Dialogs::Kind::OkStop, QString::fromStdString(letto.message()));
        closingSteps();
        return;
    }
    // The listing belongs to the run that made it: a run that lists nothing
    // (stopped at the 501st column, or left by its closing question) leaves
    // none behind for the STRUMENTI commands.
    listedColumns_.clear();
    listedNumbers_.clear();
    elim.fill(0);
    elimSet_ = true;

    const FilterSettings settings = filterPanel_->settings();
    RunResult r = walkSystem(signs);
    emit enumerationEnded();
    runDone_ = true;
    runStopped_ = r.stopped;
    runSettings_ = settings;
    runArchive_ = archive_.shared();
    elim = r.elim;
    colfin = r.colfin;
    colris = std::move(r.colris);

    if (r.stopped) {
        lastAccepted_.clear();
        // The first box says 500 columns are valid, and the heading agrees;
        // the 501st, which stops the run, shows behind the second box.
        showMessage(Dialogs::Kind::OkInformation, k500Valide);
        label1_->setText(QString::number(colfin));
        showMessage(Dialogs::Kind::OkStop, k500Sospesa);
        stopPath();
        return;
    }
    closingSteps();
}

RunResult Form1::walkSystem(const SystemSigns& signs)
{
    SSCommand* const ssCommand1 = filterPanel_->elaboraButton();
    std::int64_t ultimaDidascalia = 0;
    int ultimoMostrato = 0;
    // The captions as the run would have set them after `taken` combinations.
    // The heading counts up to the limit; the column past it, which stops
    // the run, is shown once the player has read that 500 are valid.
    auto aggiorna = [&](std::int64_t taken, int accettate) {
        accettate = std::min(accettate, kAcceptedLimit);
        const std::int64_t passo = taken / kCaptionStep * kCaptionStep;
        if (passo > ultimaDidascalia) {
            ultimaDidascalia = passo;
            ssCommand1->setCaption(QString::number(passo));
        }
        if (accettate > ultimoMostrato) {
            ultimoMostrato = accettate;
            label1_->setText(QString::number(accettate));
        }
    };

    emit enumerationStarted();
    RunGuard guard(this, enumerating_);
    QElapsedTimer orologio;
    orologio.start();
    const ProgressFn progresso = [&](std::int64_t taken, int accettate) {
        if (orologio.elapsed() < runRefreshMs_)
            return;
        aggiorna(taken, accettate);
        QCoreApplication::processEvents();
        orologio.restart();
    };
    RunResult r = runSystem(signs, archive_.archivio(), filterPanel_->settings(), progresso);
    aggiorna(r.taken, r.colfin);
    return r;
}

void Form1::closingSteps()
{
    filterPanel_->elaboraButton()->setCaption(QString::number(colfin) + QStringLiteral("ciao"));
    label1_->setText(QStringLiteral("col.risultanti ") + QString::number(colfin));
    lastAccepted_ = colris;

    long long passo = 0;
    if (dialogs_.message(Dialogs::Kind::YesNoStop, kRidurre) == Dialogs::Answer::Yes) {
        for (;;) {
            const std::optional<QString> risposta = dialogs_.inputBox(kPescaPrompt, kPescaTitolo, kPescaProposta);
            if (!risposta)
                break; // cancelled: the player is asked as if he had answered No
            if (const std::optional<long long> w = wantedColumns(*risposta)) {
                passo = strideFor(colfin, *w);
                break;
            }
            showMessage(Dialogs::Kind::OkInformation, kPescaErrata);
        }
    }
    if (passo == 0) {
        switch (dialogs_.message(Dialogs::Kind::AbortRetryIgnoreStop, kEsciRiprovi)) {
        case Dialogs::Answer::Abort: esci(); return;
        case Dialogs::Answer::Retry: stopPath(); return;
        default: passo = 1; break;
        }
    }

    int posizione = 0;
    bool stampate = true;
    listedColumns_.clear();
    listedNumbers_.clear();
    if (colfin > 0)
        printer_.beginListing(listingHeader(passo));
    for (long long c = 1; c <= colfin; c += passo) {
        listedColumns_.push_back(colris[std::size_t(c - 1)]);
        listedNumbers_.push_back(int(c));
        const QString riga = QString::fromStdString(resultLine(int(c), colris[std::size_t(c - 1)]));
        setListEntry(posizione++, riga);
        stampate = printer_.printLine(riga) && stampate;
    }
    if (colfin > 0)
        stampate = printer_.endListing() && stampate;
    reportPrinting(stampate);
    runListed_ = listedColumns_;
    runListedNumbers_ = listedNumbers_;

    statsPanel_->setCaption(QStringLiteral("N.COL.ELIM.*.FILTRO"));
    showElim();
    showArrow();
    colfin = 0;
    colris.clear();
}

void Form1::reportPrinting(bool stampate)
{
    if (!stampate) {
        showMessage(Dialogs::Kind::OkStop, kStampaFallita);
    } else if (const QString pdf = printer_.newPdfFile(); !pdf.isEmpty()) {
        // Without a printer the lines went into a file: the player is told
        // where, once.
        showMessage(Dialogs::Kind::OkInformation, kStampaNelFile + CR + QDir::toNativeSeparators(pdf));
    }
}

ListingHeader Form1::listingHeader(long long passo) const
{
    ListingHeader h;
    h.when = QDateTime::currentDateTime();
    h.fixed = QList<int>(runSigns_.fixed.begin(), runSigns_.fixed.end());
    h.variable = QList<int>(runSigns_.variable.begin(), runSigns_.variable.end());
    std::sort(h.fixed.begin(), h.fixed.end());
    std::sort(h.variable.begin(), h.variable.end());
    h.accepted = colfin;
    h.stride = passo;
    return h;
}

void Form1::stopPath() { showElim(); }

void Form1::showElim()
{
    for (int i = 0; i < kCategories; ++i)
        statsPanel_->setResultText(i, elimSet_ ? QString::number(elim[std::size_t(i)]) : QString());
}

} // namespace trelivo
