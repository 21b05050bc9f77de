// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/proposaldialog.h"

#include "common/numbers.h"
#include "stats/chancetext.h"
#include "ui/tools/toolparts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace trelivo {

namespace {

// The statistics functions return std::string, which is read here as UTF-8.
QString qt(const std::string& s) { return QString::fromStdString(s); }

// A row under the share asked for stands out, in words and in colour.
QTableWidgetItem* heldItem(long long held, long long base, int share)
{
    QTableWidgetItem* item = textItem(qt(heldText(held, base, share)));
    // The share is compared by cross-multiplying, which avoids rounding and a division by zero.
    // With 90 asked on a base of 50, 44 held gives 4400 < 4500 and is marked, while 45 gives 4500
    // and is not; a base of 0 with nothing held stays unmarked.
    if (held * 100 < static_cast<long long>(share) * base) {
        item->setBackground(QColor(255, 214, 196));
        // The background is a fixed pale colour, so the text is fixed too: the light text of a
        // dark theme would be hard to read on it.
        item->setForeground(Qt::black);
    }
    return item;
}

} // namespace

// `pair` must lie between 0 and kBoundPairs - 1; kPairs turns it into the two positions of the
// bounds inside limitifiltri.
QString pairText(const FilterSettings& s, int pair)
{
    const BoundPair& p = kPairs[static_cast<std::size_t>(pair)];
    return QStringLiteral("%1 - %2").arg(s.limitifiltri[p.lower]).arg(s.limitifiltri[p.upper]);
}

QString shapesText(const Forme& f)
{
    QStringList names;
    for (int j = 0; j < kShapes; ++j)
        if (f[static_cast<std::size_t>(j)])
            names << QString::fromLatin1(shapeName(j));
    return names.isEmpty() ? QStringLiteral("nessuna") : names.join(QStringLiteral(", "));
}

// The summary and the table are filled at once from the finished back-tests. The slow figures are
// started on the last line, because start() writes to walk_ and cost_ and uses job_, which must
// all exist by then.
ProposalDialog::ProposalDialog(const FilterSettings& current, const Proposal& proposal, const Backtest& currentTest,
                               const Backtest& proposedTest, ProposalContext context, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProponiLimiti"));
    setWindowTitle(QStringLiteral("PROPONI LIMITI"));

    summary_ = new QLabel(qt(proposalSummaryText(proposal.share, currentTest, proposedTest)));
    summary_->setObjectName(QStringLiteral("riepilogo"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    table_ = new QTableWidget(kBoundPairs + 1, 4);
    table_->setObjectName(QStringLiteral("limiti"));
    table_->setHorizontalHeaderLabels({QStringLiteral("FILTRO"), QStringLiteral("ATTUALI"), QStringLiteral("PROPOSTI"),
                                       QStringLiteral("SCHEDINE ENTRO I LIMITI")});
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < kBoundPairs; ++i) {
        const auto k = static_cast<std::size_t>(i);
        table_->setItem(i, 0, textItem(QString::fromLatin1(kPairs[k].title)));
        table_->setItem(i, 1, textItem(pairText(current, i)));
        table_->setItem(i, 2, textItem(pairText(proposal.settings, i)));
        table_->setItem(i, 3, heldItem(proposal.intervals[k].held, proposal.bases[k], proposal.share));
    }
    table_->setItem(kBoundPairs, 0, textItem(QStringLiteral("FORME")));
    table_->setItem(kBoundPairs, 1, textItem(shapesText(current.formeammesse)));
    table_->setItem(kBoundPairs, 2, textItem(shapesText(proposal.settings.formeammesse)));
    // The shapes have no entry in proposal.bases: their base is one more than the coupons judged
    // by the current back-test, so 200 judged give a base of 201.
    table_->setItem(kBoundPairs, 3, heldItem(proposal.shapesHeld, currentTest.judged + 1, proposal.share));
    // The lists of shapes are long: the current and proposed columns share
    // the width the dialog leaves them and the shapes' row wraps, so that
    // every column stays in sight.
    QHeaderView* header = table_->horizontalHeader();
    // This sets every column, so it must come before the two calls that make columns 1 and 2
    // stretch, or it would undo them.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    table_->setWordWrap(true);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox;
    QPushButton* applica = buttons->addButton(QStringLiteral("APPLICA"), QDialogButtonBox::AcceptRole);
    // Both stop the figures still being computed; APPLICA keeps the
    // proposal, ANNULLA changes nothing.
    applica->setObjectName(QStringLiteral("applica"));
    QPushButton* annulla = buttons->addButton(QStringLiteral("ANNULLA"), QDialogButtonBox::RejectRole);
    annulla->setObjectName(QStringLiteral("annulla"));
    // Enter falls on ANNULLA by default, so applying the proposal takes a deliberate choice.
    annulla->setDefault(true);
    // job_ is created further down; the lambda reads it only when a button is pressed, after the
    // constructor has filled it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        job_->stop();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        job_->stop();
        reject();
    });

    walk_ = new QLabel(qt(walkForwardText(walkForwardVerdicts({}, proposal.share), false)));
    walk_->setObjectName(QStringLiteral("verificaprogressiva"));
    walk_->setWordWrap(true);
    walk_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cost_ = new QLabel;
    cost_->setObjectName(QStringLiteral("costo"));
    cost_->setWordWrap(true);
    cost_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("avanzamento"));
    // The job is given the progress bar, so the bar has to be created first.
    job_ = std::make_unique<BackgroundJob<std::optional<ProposalFigures>>>(progress_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table_, 1);
    layout->addWidget(cost_);
    layout->addWidget(walk_);
    layout->addWidget(progress_);
    layout->addWidget(buttons);
    resize(760, 720);
    start(current, proposal, std::move(context));
}

// job_ goes before the base class deletes the child widgets, so the progress bar it was given is
// still there when it is destroyed.
ProposalDialog::~ProposalDialog() = default;

void ProposalDialog::start(const FilterSettings& current, const Proposal& proposal, ProposalContext context)
{
    walk_->setText(QStringLiteral("calcolo della verifica progressiva e di quanto darebbe il puro caso..."));
    cost_->setText(QStringLiteral("calcolo del costo dei filtri attuali e di quelli proposti..."));
    // The work holds its own copies of the settings, the proposal and the context, since the
    // references given to the constructor may not last as long as the calculation. It touches no
    // widget: the labels are changed in finished().
    job_->start(
        [current, proposal, context = std::move(context)](const std::shared_ptr<JobState>& state) {
            return proposalFigures(current, proposal, context, chanceWork(state));
        },
        1000, [this](const std::optional<ProposalFigures>& f) { finished(f); });
}

// Without a result the labels keep their "calcolo..." texts and figuresDone() is not emitted, so a
// listener cannot count on the signal after every start.
void ProposalDialog::finished(const std::optional<ProposalFigures>& f)
{
    if (!f)
        return;
    // The notice goes on a line of its own above both costs, and the test looks at the current
    // filters' columns only.
    const std::string none = f->currentColumns ? "" : "nessun sistema segnato sulla griglia\n";
    cost_->setText(qt(none + costText("filtri attuali", f->currentColumns, f->currentAccepted) + "\n"
                      + costText("filtri proposti", f->proposedColumns, f->proposedAccepted)));
    walk_->setText(qt(walkForwardText(f->walk, true)));
    // Emitted after both labels are set, so that a listener reading costSummary() or
    // walkForwardSummary() gets the final texts.
    emit figuresDone();
}

// These three return what the labels show at that moment; until finished() has run, the last two
// give the waiting texts.
QString ProposalDialog::summary() const { return summary_->text(); }
QString ProposalDialog::walkForwardSummary() const { return walk_->text(); }
QString ProposalDialog::costSummary() const { return cost_->text(); }

} // namespace trelivo
