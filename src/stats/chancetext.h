// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts that put the filters' figures beside chance: shares with their
// interval, the chance level with its margin, the ratio and the verdict.
// Shares have a comma and one decimal ("51,3%") and are never shown as 0%
// or 100% unless they are exactly that; counts take Italian thousands
// separators ("10.518.300").

#include "stats/backtest.h"
#include "stats/chance.h"

#include <string>

namespace trelivo {

// "10.518.300", "-1.234", "42".
std::string groupedNumber(long long v);

// A share (0..1) as "51,3%": "0%" and "100%" only when exact, otherwise at
// least "0,1%" and at most "99,9%".
std::string shareText(double fraction);
// x of n the same way ("0%" for n = 0).
std::string shareText(long long x, long long n);

// "51,3% (da 48,2% a 54,4%)": the share of x out of n with its 95% Wilson
// interval.
std::string shareWithInterval(long long x, long long n);

// "1 su 42.073" for a probability of n out of all; "nessuna" for 0.
std::string oneIn(long long n, long long all);

// The back-test's summary: how many coupons were checked, and how often
// the winner would have been among the accepted columns, with its interval.
std::string backtestSummaryText(const Backtest& b);

// The lines that follow it once the chance levels are known: what chance
// gives (with its margin, or exact), the ratio, the verdict and its
// caution about bounds chosen on the same archive.
std::string chanceText(const ChanceComparison& c);

// The verdict sentence alone, with the caution.
std::string verdictText(const ChanceComparison& c);

// How the chance level was computed: "esatto, su tutte le 10.518.300
// combinazioni" or "stima su 524.288 combinazioni a caso, margine ± 0,2%".
std::string chanceMethodText(const ChanceLevels& levels);

} // namespace trelivo
