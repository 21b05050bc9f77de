// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/numbers.h"
#include "stats/backtest.h"
#include "stats/chance.h"

#include "ui/tools/backgroundjob.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class QChartView;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace trelivo {

// VERIFICA FILTRI SULL'ARCHIVIO: what the panel's bounds and shapes would
// have done to the past winning coupons. A summary line (the share passed
// with its 95% interval), a table of the 24 categories (rejected first,
// rejected by the category's own test, each with its share of the coupons
// judged, and the share of all possible coupons that test rejects), a
// horizontal bar chart of the rejections by each category's own test, and
// a table of every coupon judged with its verdict. Both tables sort by any
// column; COPIA puts the table of the tab in sight on the clipboard as text.
//
// The dialog opens at once with the back-test; what pure chance gives (the
// chance levels, the ratio and the verdict) follows in the background, with
// a progress bar and ANNULLA, which stops it and leaves the rest as it is.
class BacktestDialog : public QDialog {
    Q_OBJECT

public:
    // `settings` are the panel's, which the back-test used.
    BacktestDialog(const Backtest& result, std::span<const Column> coupons, const FilterSettings& settings,
                   QWidget* parent = nullptr);
    ~BacktestDialog() override;

    // The summary line above the tabs; COPIA's text starts with it.
    QString summary() const;
    // The chance figures (or what stands in their place meanwhile).
    QString chanceSummary() const;
    QString copyText() const;
    // True while the chance levels are computed.
    bool chanceRunning() const { return job_->running(); }

    QTableWidget* categoryTable() const { return categories_; }
    QTableWidget* couponTable() const { return coupons_; }
    QChartView* chartView() const { return chart_; }

signals:
    // The chance figures are on show, or their computation was stopped.
    void chanceDone();

private:
    void startChance(std::span<const Column> coupons, const FilterSettings& settings);
    void chanceFinished(const std::optional<ChanceLevels>& levels);
    void fillCategories(const Backtest& b);
    void fillCoupons(const Backtest& b, std::span<const Column> coupons);
    void buildChart(const Backtest& b);

    QLabel* summary_;
    QTabWidget* tabs_;
    QTableWidget* categories_;
    QTableWidget* coupons_;
    QChartView* chart_;
    QLabel* chance_;
    QProgressBar* progress_;
    QPushButton* annulla_;

    Backtest result_;
    std::unique_ptr<BackgroundJob<std::optional<ChanceLevels>>> job_;
};

// The summary line of a back-test (also the first line of what COPIA
// copies): how many coupons were checked and how many the chain accepted,
// with the share's interval.
QString backtestSummary(const Backtest& b);

} // namespace trelivo
