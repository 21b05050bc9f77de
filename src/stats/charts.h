// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the charts of the last analysis draw: for each category the
// distribution its report lists, as bars, each bar marked inside or outside
// the filter panel's bounds (or allowed shapes), and what the bounds hold.

#include "common/numbers.h"
#include "stats/analysis.h"
#include "system/settings.h"

#include <span>
#include <string>
#include <vector>

namespace trelivo {

struct ChartBar {
    std::string label;
    long long count = 0;
    bool inside = false; // the panel lets this value through
};

struct ChartData {
    std::string title;
    std::string counted; // what a bar counts: "schedine", "coppie di schedine", ...
    std::vector<ChartBar> bars;
    bool hasBounds = false; // false: the panel has no setting for what is drawn
    std::string setting;    // the panel's setting as the chart reads it:
                            // "entro i limiti 2–5", "forme ammesse SINGOLE"
    std::string explained;  // what the counted values are, in words, where
                            // the title alone leaves it unclear; or empty
    long long inside = 0;   // what the setting lets through
    long long total = 0;    // of how many
};

// The charts of one category (one, or two for the triple and quadruple
// interruptions and for the quintets): the analysis and the coupons it was
// made from, the panel's settings.
std::vector<ChartData> chartsOf(int category, const AnalisiArchivio& analysis, std::span<const Column> coupons,
                                const FilterSettings& settings);

// The line written on a chart: "entro i limiti 2–5: 970 schedine su 999 (97,1%)".
std::string shareText(const ChartData& chart);

// The chart read out, for a screen reader: every bar's value and count,
// with whether the panel lets it through; then the share of shareText().
std::string barsText(const ChartData& chart);

} // namespace trelivo
