// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "formats/savedfile.h"
#include "system/columnfile.h"
#include "stats/chancetext.h"
#include "system/cover.h"
#include "system/covertext.h"
#include "system/results.h"
#include "ui/lineprinter.h"
#include "ui/commandgate.h"
#include "ui/tools/checkdialog.h"
#include "ui/tools/coverdialog.h"
#include "ui/tools/valuedialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <new>
#include <system_error>
#include <thread>

namespace trelivo {

namespace {

const QChar CR(13);

const QString kGaranziaPrompt = QStringLiteral(
    "QUANTI NUMERI DEVE INDOVINARE ALMENO UNA DELLE COLONNE SCELTE, SE LA SCHEDINA VINCENTE È TRA LE "
    "COLONNE ACCETTATE? (7, 6, 5 o 4)");
const QString kGaranziaTitolo = QStringLiteral("RIDUZIONE GARANTITA");
const QString kGaranziaProposta = QStringLiteral("6");
const QString kGaranziaErrata = QStringLiteral("***  ATTENZIONE  *** La garanzia deve essere 7, 6, 5 o 4.");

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

QString grouped(long long n) { return QString::fromStdString(groupedNumber(n)); }

} // namespace

bool Form1::inBackground(const QString& what,
                         const std::function<void(const std::atomic<bool>& cancel, std::atomic<int>& permille)>& job)
{
    std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    std::atomic<bool> done{false};
    bool noMemory = false;
    auto work = [&] {
        try {
            job(cancel, permille);
        } catch (const std::bad_alloc&) {
            noMemory = true;
        }
        done = true;
    };
    BusyWindow busy(what, this);
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(50);
    connect(&timer, &QTimer::timeout, &loop, [&] {
        busy.setShare(permille.load() / 1000.0);
        if (done.load())
            loop.quit();
    });
    connect(&busy, &BusyWindow::cancelRequested, &loop, [&] { cancel = true; });
    // The window shows even for a short piece of work, so that ANNULLA is
    // always there to press; it closes at the first look after the end.
    busy.show();
    emit backgroundWorkStarted(&busy);
    std::thread worker;
    try {
        worker = std::thread(work);
    } catch (const std::system_error&) {
        work(); // no thread to give: the work is done here, at once
    }
    timer.start();
    loop.exec();
    if (worker.joinable())
        worker.join();
    if (noMemory) {
        showMessage(Dialogs::Kind::OkStop, QStringLiteral("***  ATTENZIONE  *** la memoria non basta per questa "
                                                              "riduzione: nulla è cambiato"));
        return false;
    }
    return !cancel.load();
}

// Every column the last run's filters accept, counted once (and kept up
// to the reduction's largest limit): the run's own when it listed them,
// counted anew after a run stopped at the 501st. False when cancelled;
// the caller holds the command gate.
bool Form1::countEveryAccepted()
{
    if (!acceptedCount_) {
        if (!runStopped_) {
            everyAccepted_ = lastAccepted_;
            acceptedCount_ = static_cast<long long>(lastAccepted_.size());
        } else {
            // Every column the run's filters accept, counted as ANTEPRIMA
            // FILTRI counts them and kept for the reduction.
            RunResult r;
            const long long total = trelivo::coltot(int(runSigns_.variable.size()),
                                                    kColumnSize - int(runSigns_.fixed.size()));
            const bool counted = inBackground(QStringLiteral("Conto le colonne accettate dal sistema…"),
                                              [&](const std::atomic<bool>& cancel, std::atomic<int>& permille) {
                                                  const RunOptions options{.everyColumn = true,
                                                                           .keepEvery = true,
                                                                           .cancel = &cancel};
                                                  static const std::vector<Column> none;
                                                  r = runSystem(runSigns_, runArchive_ ? *runArchive_ : none,
                                                                runSettings_, options, [&](std::int64_t taken, int) {
                                                                    permille = total > 0 ? int(taken * 1000 / total)
                                                                                         : 1000;
                                                                });
                                              });
            if (!counted)
                return false; // asked again next time
            acceptedCount_ = r.colfin;
            if (r.colfin <= kCoverLimitHigh)
                everyAccepted_ = std::move(r.colris);
        }
    }
    return true;
}

// RIDUZIONE GARANTITA: of the columns ELABORA listed, or of every column the
// last run's filters accept, the fewest such that every one of them shares
// at least m numbers with a chosen one (or, with a budget, at most B that
// cover as many as they can); listed alone in List1 and printed as the
// closing steps list their result lines, each with its number among the
// columns reduced. The chosen columns become the latest listing.
void Form1::riduzioneGarantita()
{
    if (CommandGate::closed())
        return;
    // The listing replaces List1: an edit whose list FINE has yet to write
    // would be spoilt.
    if (archiveEditInProgress(PROCEDURA)) {
        showMessage(Dialogs::Kind::OkInformation,
                        QStringLiteral("***  ATTENZIONE  *** prima della riduzione termina la procedura in corso "
                                       "con il pulsante %1")
                            .arg(command4_->text()));
        return;
    }
    if (!runDone_ || (!runStopped_ && lastAccepted_.empty())) {
        showMessage(Dialogs::Kind::OkInformation,
                        QStringLiteral("***  ATTENZIONE  *** non ci sono colonne da ridurre: prima ELABORA deve "
                                       "accettare almeno una colonna")
                            + CR + QStringLiteral("(un'elaborazione rifiutata o annullata non ne lascia)"));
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

    // From here to the listing no other command starts; the work's own
    // windows answer as usual.
    const CommandGate gate;
    if (!countEveryAccepted())
        return; // cancelled: nothing changes, and the count is asked again next time
    const long long accettate = *acceptedCount_;
    const int limite = coverLimit(m);
    if (runListed_.empty() && accettate > limite) {
        showMessage(Dialogs::Kind::OkInformation,
                        QStringLiteral("***  ATTENZIONE  *** il sistema accetta %1 colonne: con la garanzia di %2 "
                                       "punti la riduzione ne prende al massimo %3")
                            .arg(grouped(accettate))
                            .arg(m)
                            .arg(grouped(limite)));
        return;
    }
    CoverDialog scelta(int(runListed_.size()), accettate, limite, m, this);
    if (dialogs_.runDialog(scelta) != QDialog::Accepted)
        return;
    const bool tutte = scelta.everyAccepted();
    const int budget = scelta.budget();
    const std::vector<Column>& sorgente = tutte ? everyAccepted_ : runListed_;

    CoverResult ridotte;
    const bool fatta = inBackground(
        QStringLiteral("Cerco le colonne che garantiscono %1 punti…").arg(m),
        [&](const std::atomic<bool>& cancel, std::atomic<int>& permille) {
            CoverOptions options;
            options.budget = budget;
            options.cancel = &cancel;
            options.progress = [&](double share) { permille = int(share * 1000); };
            ridotte = reduceColumns(sorgente, m, options);
        });
    if (!fatta || ridotte.cancelled)
        return; // cancelled: nothing changes
    if (ridotte.tooMany || ridotte.chosen.empty()) {
        // Never expected: the limit was checked and every search chooses.
        showMessage(Dialogs::Kind::OkStop,
                        QStringLiteral("***  ATTENZIONE  *** la riduzione non ha trovato colonne che mantengano "
                                       "la garanzia: la lista non è cambiata"));
        return;
    }

    // Only the chosen columns stay in the list: rows left below them by an
    // earlier listing or by the archive would read as columns to play.
    list1_->clear();
    listedColumns_.clear();
    listedNumbers_.clear();
    bool stampate = true;
    int posizione = 0;
    // On paper under a header of their own (the run's signs, the columns
    // reduced, how many were chosen and the guarantee).
    ListingHeader intestazioneRiduzione = listingHeader(1);
    intestazioneRiduzione.accepted = int(sorgente.size());
    intestazioneRiduzione.guarantee = m;
    intestazioneRiduzione.chosen = int(ridotte.chosen.size());
    printer_.beginListing(intestazioneRiduzione);
    for (int i : ridotte.chosen) {
        const Column& c = sorgente[std::size_t(i)];
        const int numero = tutte ? i + 1 : runListedNumbers_[std::size_t(i)];
        listedColumns_.push_back(c);
        listedNumbers_.push_back(numero);
        const QString riga = QString::fromStdString(resultLine(numero, c));
        setListEntry(posizione++, riga);
        stampate = printer_.printLine(riga) && stampate;
    }
    stampate = printer_.endListing() && stampate;
    reportPrinting(stampate);

    CoverSummary sommario;
    sommario.m = m;
    sommario.listedOnly = !tutte;
    sommario.fixed = runSigns_.fixed;
    sommario.budget = budget;
    QStringList righe;
    for (const std::string& riga : coverSummaryLines(sommario, ridotte))
        righe << QString::fromStdString(riga);
    showMessage(Dialogs::Kind::OkInformation, righe.join(CR));
}

// The file of columns the player chooses, read whole; nothing when the
// choice is cancelled, or after a message when the file cannot be read or
// holds a bad line. `scelto` tells whether a file was chosen.
std::optional<ColumnsToCheck> Form1::columnsFromFile(bool* scelto, const QString& titolo)
{
    const std::optional<QString> path = dialogs_.openFile(
        titolo + QStringLiteral(": FILE DI COLONNE"),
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
    services.money = [] { return loadPlayMoney(); };
    CheckDialog dialog(std::move(listed), std::move(file), std::move(services), this);
    dialogs_.runDialog(dialog);
}

// What the columns of the latest listing, of a run stopped at the 501st
// column (every column its filters accept, or the 500 it kept) or of a
// file are worth over every possible draw, with their cost and expected
// return. With no listing and no stopped run the file is asked for first.
void Form1::valutaGiocata()
{
    ValueDialog::Sources sources;
    if (!listedColumns_.empty()) {
        sources.listed = ColumnsToCheck{listedColumns_, listedNumbers_,
                                        listedColumns_.size() == 1
                                            ? QStringLiteral("la colonna della LISTA")
                                            : QStringLiteral("le %1 colonne della LISTA").arg(listedColumns_.size())};
    } else if (runStopped_ && colris.size() >= std::size_t(kAcceptedLimit)) {
        // Stopped at the 501st: nothing is listed, but the run kept the
        // first 500 it accepted. They are not all the filters accept.
        ColumnsToCheck kept;
        kept.columns.assign(colris.begin(), colris.begin() + kAcceptedLimit);
        for (int i = 1; i <= kAcceptedLimit; ++i)
            kept.numbers.push_back(i);
        kept.source = QStringLiteral("le prime %1 colonne accettate dall'elaborazione sospesa alla %2ª (interrotta: "
                                     "i filtri ne accettano di più)")
                          .arg(kAcceptedLimit)
                          .arg(kAcceptedLimit + 1);
        sources.kept = std::move(kept);
        // And every column the filters accept, counted now unless the
        // reduction counted them already; cancelled, only the 500 stay.
        const CommandGate gate;
        if (countEveryAccepted()) {
            const long long n = *acceptedCount_;
            if (n <= kMostValuedColumns && everyAccepted_.size() == std::size_t(n)) {
                ColumnsToCheck every;
                every.columns = everyAccepted_;
                for (int i = 1; i <= int(n); ++i)
                    every.numbers.push_back(i);
                every.source = QStringLiteral("tutte le %1 colonne che i filtri accettano (contate dopo "
                                              "l'elaborazione sospesa)")
                                   .arg(grouped(n));
                sources.every = std::move(every);
            } else {
                sources.everyRefused = QStringLiteral("tutte le colonne che i filtri accettano: sono %1, più delle "
                                                      "%2 che VALUTA GIOCATA prende")
                                           .arg(grouped(n), grouped(kMostValuedColumns));
            }
        }
    } else {
        bool scelto = false;
        sources.file = columnsFromFile(&scelto, QStringLiteral("VALUTA GIOCATA"));
        if (!sources.file && !scelto) {
            showMessage(Dialogs::Kind::OkInformation,
                            QStringLiteral("***  ATTENZIONE  *** non ci sono colonne da valutare: prima ELABORA "
                                           "o RIDUZIONE GARANTITA devono elencarle nella lista,")
                                + CR + QStringLiteral("oppure scegli un file scritto da ESPORTA COLONNE"));
        }
        if (!sources.file)
            return;
    }
    ValueDialog::Services services;
    services.chooseFile = [this] { return columnsFromFile(nullptr, QStringLiteral("VALUTA GIOCATA")); };
    services.warn = [this](const QString& text) { showMessage(Dialogs::Kind::OkInformation, text); };
    services.saveMoney = [](const PlayMoney& money) { savePlayMoney(money); };
    services.print = [this](const QStringList& lines, const QString& source, int columns) {
        ListingHeader h;
        h.when = QDateTime::currentDateTime();
        h.report = {QStringLiteral("VALUTA GIOCATA: %1").arg(source),
                    columns == 1 ? QStringLiteral("1 colonna") : QStringLiteral("%1 colonne").arg(columns)};
        printer_.beginListing(h);
        bool stampate = true;
        for (const QString& line : lines)
            stampate = printer_.printLine(line) && stampate;
        stampate = printer_.endListing() && stampate;
        reportPrinting(stampate);
    };
    ValueDialog dialog(std::move(sources), loadPlayMoney(), std::move(services), this);
    dialogs_.runDialog(dialog);
}

} // namespace trelivo
