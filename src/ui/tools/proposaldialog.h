// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/backtest.h"
#include "stats/proposal.h"
#include "stats/proposalcost.h"

#include "ui/tools/backgroundjob.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QTableWidget;

namespace trelivo {

// PROPONI LIMITI…: the panel's bounds and shapes beside the proposed ones,
// each with the archived coupons it holds (rows under the share asked for
// marked), and what the panel and the whole proposal would have let through
// (their back-tests, on the same archive the proposal came from). Then, in
// the background with a progress bar: the cost side (columns of the marked
// system and the chance level of each set) and the walk-forward. APPLICA
// accepts the dialog, ANNULLA rejects it (both stop the background work);
// the caller puts the proposal on the panel.
class ProposalDialog : public QDialog {
    Q_OBJECT

public:
    ProposalDialog(const FilterSettings& current, const Proposal& proposal, const Backtest& currentTest,
                   const Backtest& proposedTest, ProposalContext context, QWidget* parent = nullptr);
    ~ProposalDialog() override;

    QString summary() const;
    QString walkForwardSummary() const;
    QString costSummary() const;
    QTableWidget* table() const { return table_; }
    bool figuresRunning() const { return job_->running(); }

signals:
    void figuresDone();

private:
    void start(const FilterSettings& current, const Proposal& proposal, ProposalContext context);
    void finished(const std::optional<ProposalFigures>& f);

    QLabel* summary_;
    QLabel* walk_;
    QLabel* cost_;
    QProgressBar* progress_;
    QTableWidget* table_;

    std::unique_ptr<BackgroundJob<std::optional<ProposalFigures>>> job_;
};

// "2 - 5" for a pair of the panel as the settings hold it.
QString pairText(const FilterSettings& s, int pair);
// The allowed run shapes by the captions of their boxes, or "nessuna".
QString shapesText(const Forme& f);

} // namespace trelivo
