// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// STATISTICHE NUMERI: the 32 numbers of the archive one by one (times
// drawn, share, expected times, current and longest delay, each with its
// chance for fair draws) in a table sortable on every column, the numbers
// by current delay against chance, the most and least frequent pairs, the
// test of the frequencies, and a bar chart of the frequencies with the
// expected level across it. Everything is computed by stats/numberstats.h;
// COPIA copies its text.

#include "stats/numberstats.h"

#include <QDialog>

class QChart;
class QTableWidget;
class QPlainTextEdit;

namespace trelivo {

class NumbersDialog : public QDialog {
    Q_OBJECT

public:
    explicit NumbersDialog(NumberStats stats, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QChart* chart() const { return chart_; }
    // What COPIA copies.
    QString copiedText() const;
    QString detailsText() const;

private:
    NumberStats stats_;
    QTableWidget* table_ = nullptr;
    QPlainTextEdit* details_ = nullptr;
    QChart* chart_ = nullptr;
};

// The bar chart of the frequencies: one bar per number, and the expected
// count as a line across them.
QChart* newFrequencyChart(const NumberStats& stats);

} // namespace trelivo
