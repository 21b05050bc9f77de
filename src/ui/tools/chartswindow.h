// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/numbers.h"
#include "stats/analysis.h"
#include "stats/charts.h"
#include "ui/archivesession.h"

#include <QWidget>

#include <array>
#include <utility>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QLabel;

namespace trelivo {

class FilterPanel;

// GRAFICI ANALISI: the charts of the last analysis, one category at a time
// chosen in a list of the 24. Each chart draws the distribution the
// category's report lists as bars, the values the panel lets through
// shaded as a band behind them, and the share of past coupons inside the
// band in its title; a screen reader hears the title and the bars (the
// views' accessible name and description). The window stays open beside
// the main window and follows the panel: every change of a bound or a shape
// redraws it.
//
// The analysis, the handle on its coupons and the panel belong to the main
// window, which outlives this window; refresh() after a new analysis.
class ChartsWindow : public QWidget {
    Q_OBJECT

public:
    ChartsWindow(const AnalisiArchivio& analysis, const ArchiveCoupons& coupons, const FilterPanel& panel,
                 QWidget* parent);

    // Draws the chosen category afresh from the analysis and the panel.
    void refresh();
    void showCategory(int category);

    QComboBox* chooser() const { return chooser_; }
    // The charts in sight (one or two) and the data they were drawn from.
    const std::vector<ChartData>& shown() const { return shown_; }
    QChartView* view(int i) const { return views_.at(static_cast<std::size_t>(i)); }
    // What chart i counts, in words, under it (hidden where its title says it all).
    QLabel* note(int i) const { return notes_.at(static_cast<std::size_t>(i)); }

private:
    const AnalisiArchivio& analysis_;
    const ArchiveCoupons& coupons_;
    const FilterPanel& panel_;
    QComboBox* chooser_;
    std::array<QChartView*, 2> views_{};
    std::array<QLabel*, 2> notes_{};
    std::vector<ChartData> shown_;
};

// The runs of bars the panel lets through, as ranges on the bars' axis
// (bar i stands at i, from i - 0.5 to i + 0.5): where the band is shaded.
std::vector<std::pair<double, double>> bandRanges(const ChartData& chart);

// The chart of one ChartData, owned by the caller.
QChart* newAnalysisChart(const ChartData& chart);

} // namespace trelivo
