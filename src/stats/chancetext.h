// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts that put the filters' figures beside chance: shares with their
// interval, the chance level with its margin, the ratio and the verdict.
// Shares have a comma and one decimal ("51,3%") and are never shown as 0%
// or 100% unless they are exactly that; counts take Italian thousands
// separators ("10.518.300").

#include "stats/backtest.h"
#include "stats/chance.h"
#include "stats/walkforward.h"

#include <optional>

#include <string>

namespace trelivo {

// "10.518.300", "-1.234", "42".
std::string groupedNumber(long long v);

// A share (0..1) as "51,3%": "0%" and "100%" only when exact, otherwise at
// least "0,1%" and at most "99,9%".
std::string shareText(double fraction);
// x of n the same way ("0%" for n = 0): quota() of common/numbers.h.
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

// The verdict sentence alone; with `hindsight` (bounds that may have been
// chosen on the same archive) the caution follows it.
std::string verdictText(const ChanceComparison& c, bool hindsight = true);

// PROPONI LIMITI's summary: what it chose, and the back-tests of the
// current and the proposed filters on the archive the proposal came from.
std::string proposalSummaryText(int share, const Backtest& currentTest, const Backtest& proposedTest);

// A row's coupons within the proposed bounds: "812 su 998 (81,4%)", and
// ", sotto il 90%" when that is below the share asked for.
std::string heldText(long long held, long long base, int share);

// PROPONI LIMITI's walk-forward: how often each coupon from the 31st passed
// the proposal of the coupons before it, with its interval, and (once the
// chance levels are known) what chance gives, the ratio and the verdict.
std::string walkForwardText(const WalkForward& w, bool withChance);

// The cost side of a set of filters: the columns of the marked system it
// accepts (none when no system is marked) and its chance level, the
// possible coupons it accepts against the archive.
std::string costText(const std::string& which, std::optional<std::int64_t> systemColumns, std::int64_t accepted);

// "250 su 10.518.300 = 1 su 42.073": the chance that a fairly drawn coupon
// is among n columns.
std::string columnsChanceText(std::int64_t n);

// ANTEPRIMA FILTRI: the chance that the next winning coupon is among the n
// accepted columns of the system, and the chance level of the panel alone
// (`accepted` of all possible coupons).
std::string nextWinnerText(std::int64_t n);
std::string panelLevelText(std::int64_t accepted);

// How the chance level was computed: "esatto, su tutte le 10.518.300
// combinazioni" or "stima su 524.288 combinazioni a caso, margine ± 0,2%".
std::string chanceMethodText(const ChanceLevels& levels);

} // namespace trelivo
