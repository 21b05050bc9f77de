// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/backtest.h"
#include "stats/proposal.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace trelivo {

// PROPONI LIMITI…: the panel's bounds and shapes beside the proposed ones,
// each with the archived coupons' values it holds, and what the panel and
// the whole proposal would have let through (their back-tests). APPLICA
// accepts the dialog, ANNULLA rejects it; the caller puts the proposal on
// the panel.
class ProposalDialog : public QDialog {
    Q_OBJECT

public:
    ProposalDialog(const FilterSettings& current, const Proposal& proposal, const Backtest& currentTest,
                   const Backtest& proposedTest, QWidget* parent = nullptr);

    QString summary() const;
    QTableWidget* table() const { return table_; }

private:
    QLabel* summary_;
    QTableWidget* table_;
};

// "2 - 5" for a pair of the panel as the settings hold it.
QString pairText(const FilterSettings& s, int pair);
// The allowed run shapes by the captions of their boxes, or "nessuna".
QString shapesText(const Forme& f);

} // namespace trelivo
