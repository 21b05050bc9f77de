// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/numbers.h"
#include "stats/backtest.h"

#include <QDialog>

#include <span>

class QChartView;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace trelivo {

// VERIFICA FILTRI SULL'ARCHIVIO: what the panel's bounds and shapes would
// have done to the past winning coupons. A summary line, a table of the 24
// categories (rejected first, rejected on its own, each with its share of
// the coupons judged), a horizontal bar chart of the rejections on its own,
// and a table of every coupon judged with its verdict. Both tables sort by
// any column; COPIA puts the table of the tab in sight on the clipboard as
// text.
class BacktestDialog : public QDialog {
    Q_OBJECT

public:
    BacktestDialog(const Backtest& result, std::span<const Column> coupons, QWidget* parent = nullptr);

    // The summary line above the tabs; COPIA's text starts with it.
    QString summary() const;
    QString copyText() const;

    QTableWidget* categoryTable() const { return categories_; }
    QTableWidget* couponTable() const { return coupons_; }
    QChartView* chartView() const { return chart_; }

private:
    void fillCategories(const Backtest& b);
    void fillCoupons(const Backtest& b, std::span<const Column> coupons);
    void buildChart(const Backtest& b);

    QLabel* summary_;
    QTabWidget* tabs_;
    QTableWidget* categories_;
    QTableWidget* coupons_;
    QChartView* chart_;
};

// The summary line of a back-test (also the first line of what COPIA
// copies): how many coupons were judged and how many the chain accepted.
QString backtestSummary(const Backtest& b);

} // namespace trelivo
