// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/filterpreview.h"

#include "common/categories.h"
#include "stats/chance.h"
#include "stats/chancetext.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <thread>

namespace trelivo {

namespace {

// Counts in the background what the filters accept and reject, and shows the latest figures. A
// request goes to pending_, startLatest() moves it to counting_ and runs it on the one-thread
// pool, and the watcher brings its results back to countReady() and its end to countFinished(),
// which starts whatever is pending by then. The labels and all the state flags belong to the
// window's thread; the worker gets copies and shares just the atomic cancel flag. Whoever changes
// running_ or pending_ calls updateBusy() afterwards if the busy mark has to follow.
const QString kTitolo = QStringLiteral("ANTEPRIMA FILTRI");
const QString kInCorso = QString(QChar(0x2026)); // "…"
const QString kNonLetto = QStringLiteral("archivio non letto");

} // namespace

// The tests run in order and the first that fails gives the reason: 5 variable and 2 fixed signs
// stop at the first, 0 and 9 at the second, 4 and 9 at the third. Exactly 8 fixed signs with some
// variable ones pass.
QString previewRefusal(const SystemSigns& signs)
{
    const int nsv = static_cast<int>(signs.variable.size());
    const int nsf = static_cast<int>(signs.fixed.size());
    if (nsv + nsf < kColumnSize)
        return QStringLiteral("sistema di meno di 8 numeri: nessuna colonna da contare");
    if (nsv == 0)
        return QStringLiteral("nessun segno variabile: nessuna colonna da contare");
    if (nsf > kColumnSize)
        return QStringLiteral("più di 8 segni fissi: nessuna colonna da contare");
    return {};
}

FilterPreview::FilterPreview(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("AnteprimaFiltri"));
    setWindowTitle(kTitolo);
    // Closing destroys the object, so a plain pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    accepted_ = new QLabel(this);
    accepted_->setObjectName(QStringLiteral("AnteprimaAccettate"));
    busy_ = new QLabel(kInCorso, this);
    busy_->setObjectName(QStringLiteral("AnteprimaInCorso"));
    busy_->setAccessibleName(QStringLiteral("conteggio in corso"));
    head->addWidget(accepted_, 1);
    head->addWidget(busy_);
    top->addLayout(head);
    nextWinner_ = new QLabel(this);
    nextWinner_->setObjectName(QStringLiteral("AnteprimaProbabilita"));
    top->addWidget(nextWinner_);
    panelLevel_ = new QLabel(this);
    panelLevel_->setObjectName(QStringLiteral("AnteprimaLivello"));
    top->addWidget(panelLevel_);
    archive_ = new QLabel(kNonLetto, this);
    archive_->setObjectName(QStringLiteral("AnteprimaArchivio"));
    top->addWidget(archive_);

    // The 24 categories as the statistics panel lays them out: 0..11 in the
    // left column, 12..23 in the right one.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    for (int i = 0; i < kCategories; ++i) {
        // Each half takes a pair of grid columns, name and count: category 13 lands in row 1, its
        // name in column 2 and its count in column 3.
        const int row = i % 12;
        const int column = i < 12 ? 0 : 2;
        auto* name = new QLabel(QString::fromLatin1(trelivo::categoryName(i)), this);
        name->setObjectName(QStringLiteral("AnteprimaNome(%1)").arg(i));
        name->setTextFormat(Qt::PlainText);
        setColors(name, QColor(0xC0, 0x00, 0x00), threedGrey());
        auto* count = new QLabel(this);
        count->setObjectName(QStringLiteral("AnteprimaElim(%1)").arg(i));
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for eight digits from the start keeps the columns from shifting as counts grow and
        // shrink.
        count->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
        name->setBuddy(count);
        grid->addWidget(name, row, column);
        grid->addWidget(count, row, column + 1);
        names_[i] = name;
        rejected_[i] = count;
    }
    top->addLayout(grid);

    // One thread, so two counts can never overlap even if one were queued behind another.
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcher<Counts>::resultReadyAt, this, &FilterPreview::countReady);
    connect(&watcher_, &QFutureWatcher<Counts>::finished, this, &FilterPreview::countFinished);
    updateBusy();
}

// The worker must end before the watcher and the pool are torn down.
FilterPreview::~FilterPreview() { stopCount(); }

// A new state replaces one still waiting, so intermediate changes are never counted. With a count
// running, it is merely cancelled here and countFinished() starts the new state; when paused, the
// state waits for setPaused(false); when idle, it starts at once.
void FilterPreview::request(PreviewInput input)
{
    if (closed_)
        return;
    pending_ = std::move(input);
    if (running_)
        cancel_->store(true, std::memory_order_relaxed);
    else if (!paused_)
        startLatest();
    updateBusy();
}

void FilterPreview::setPaused(bool paused)
{
    paused_ = paused;
    if (paused) {
        // Must come before stopCount(), which clears running_. The interrupted state is put back
        // to be counted again from the beginning, but not over a newer request that is already
        // waiting.
        if (running_ && !pending_)
            pending_ = counting_;
        stopCount();
    } else if (!running_ && pending_) {
        startLatest();
    }
    updateBusy();
}

// Needs a pending state and no running count. A refused system ends here without starting a
// thread, leaving running_ false.
void FilterPreview::startLatest()
{
    PreviewInput input = std::move(*pending_);
    pending_.reset();
    const QString why = previewRefusal(input.signs);
    if (!why.isEmpty()) {
        showRefusal(input, why);
        return;
    }
    counting_ = std::move(input);
    // A fresh flag for each count: resetting the old one could revive a count already told to
    // stop.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    // Everything is captured by value, so later changes to the members cannot reach the worker,
    // and the shared flag outlives the raw pointer handed to the engine. An archive not yet read
    // is passed as an empty one.
    watcher_.setFuture(QtConcurrent::run(&pool_, [signs = counting_.signs, settings = counting_.settings,
                                                  archive = counting_.archive.value_or(std::vector<Column>{}),
                                                  cancel = cancel_, threads = threads_](
        QPromise<Counts>& promise) {
        const RunOptions options{.threads = threads, .everyColumn = true, .cancel = cancel.get()};
        promise.addResult(Counts{runSystem(signs, archive, settings, options), std::nullopt});
        // The panel alone, every possible coupon by the same chain, after a
        // short pause: a player clicking bound after bound does not wait for
        // a level the next click makes stale.
        for (int i = 0; i < 10; ++i) {
            // Ten sleeps of 10 ms make a pause of about a tenth of a second, cut in slices so that
            // a cancel is noticed between them.
            if (cancel->load(std::memory_order_relaxed))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ChanceWork work;
        work.threads = threads;
        work.cancel = cancel.get();
        // An empty value adds no second result, so panelLevelShown() does not follow for that
        // count.
        if (const std::optional<std::int64_t> accepted = exactAccepted(settings, archive, work))
            promise.addResult(Counts{std::nullopt, *accepted});
    }));
}

// Results arrive through the event loop, so one may still be on its way after its count was
// stopped or made stale; it is dropped. Testing running_ first also covers the time before any
// count, when cancel_ is null.
void FilterPreview::countReady(int index)
{
    if (!running_ || cancel_->load(std::memory_order_relaxed))
        return;
    const Counts c = watcher_.resultAt(index);
    if (c.run) {
        showCounts(counting_, *c.run);
    } else if (c.panelAccepted) {
        panelLevel_->setText(QString::fromStdString(trelivo::panelLevelText(*c.panelAccepted)));
        emit panelLevelShown();
    }
}

void FilterPreview::countFinished()
{
    // A count stopped and waited for has been dealt with already.
    if (!running_ || !watcher_.isFinished())
        return;
    // Cleared first, because startLatest() sets it again if a new count begins.
    running_ = false;
    if (pending_ && !paused_)
        startLatest();
    updateBusy();
}

// Blocks the window's thread until the worker is done. Clearing running_ at the end makes notices
// still queued from this count harmless, and a second call returns at once.
void FilterPreview::stopCount()
{
    if (!running_)
        return;
    cancel_->store(true, std::memory_order_relaxed);
    watcher_.waitForFinished();
    pool_.waitForDone();
    running_ = false;
}

void FilterPreview::showCounts(const PreviewInput& input, const RunResult& r)
{
    nextWinner_->setText(QString::fromStdString(trelivo::nextWinnerText(r.colfin)));
    // The panel's own level follows.
    panelLevel_->setText(kInCorso);
    // The places left by the fixed signs are filled from the variable ones: 10 variable and 3
    // fixed signs ask for coltot(10, 5). The refusal test has already ruled out more than 8 fixed,
    // so the second number is never negative.
    const long long size = coltot(static_cast<int>(input.signs.variable.size()),
                                  kColumnSize - static_cast<int>(input.signs.fixed.size()));
    accepted_->setText(QStringLiteral("colonne accettate: %1 su %2").arg(r.colfin).arg(size));
    for (int i = 0; i < kCategories; ++i)
        rejected_[i]->setText(QString::number(r.elim[i]));
    showArchive(input);
    emit resultShown();
}

// The old figures are cleared, or they would stand beside the reason as if they belonged to this
// system.
void FilterPreview::showRefusal(const PreviewInput& input, const QString& why)
{
    accepted_->setText(why);
    nextWinner_->clear();
    panelLevel_->clear();
    for (QLabel* count : rejected_)
        count->clear();
    showArchive(input);
    emit resultShown();
}

void FilterPreview::showArchive(const PreviewInput& input)
{
    // No archive and an empty archive are told apart: the first means that no reading has taken
    // place, the second that one found nothing.
    if (!input.archive) {
        archive_->setText(kNonLetto);
        return;
    }
    const auto n = input.archive->size();
    if (n == 0)
        archive_->setText(QStringLiteral("archivio letto: vuoto, i confronti con l'archivio non vengono applicati"));
    else if (n == 1)
        archive_->setText(QStringLiteral("archivio letto: 1 schedina"));
    else
        archive_->setText(QStringLiteral("archivio letto: %1 schedine").arg(n));
}

void FilterPreview::updateBusy() { busy_->setVisible(isComputing()); }

void FilterPreview::closeEvent(QCloseEvent* event)
{
    // Nothing this window started goes on once it is closed, and nothing
    // starts any more.
    closed_ = true;
    // Dropped before the stop, so that no waiting state is left to start; closed_ makes request()
    // ignore later ones.
    pending_.reset();
    stopCount();
    QWidget::closeEvent(event);
}

QString FilterPreview::acceptedText() const { return accepted_->text(); }

QString FilterPreview::nextWinnerText() const { return nextWinner_->text(); }

QString FilterPreview::panelLevelText() const { return panelLevel_->text(); }

QString FilterPreview::archiveText() const { return archive_->text(); }

// An index outside the categories gives an empty text instead of reading past the array.
QString FilterPreview::nameText(int category) const
{
    return category >= 0 && category < kCategories ? names_[category]->text() : QString();
}

QString FilterPreview::rejectedText(int category) const
{
    return category >= 0 && category < kCategories ? rejected_[category]->text() : QString();
}

// isHidden() reports the label's own state; isVisible() would be false whenever the window itself
// is not on screen.
bool FilterPreview::busyShown() const { return !busy_->isHidden(); }

} // namespace trelivo
