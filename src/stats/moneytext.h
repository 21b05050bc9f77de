// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Beside the shares and counts of stats/chancetext.h: a probability as
// "1 su X", numbers with a decimal comma, and euro amounts with two
// decimals ("1.234,50 €"), written and read.

#include "stats/chancetext.h"

#include <optional>
#include <string>
#include <string_view>

namespace trelivo {

// A probability as "1 su X" (X = 1 / p rounded, with one decimal under 10:
// "1 su 1,3"); 0 gives "mai", 1 "sempre".
std::string oneInChance(double p);

// The same, followed by the share when that is at least 0,1%:
// "1 su 1,3 (75,0%)", "1 su 5.600".
std::string chanceText(double p);

// A number with `decimals` decimals and a decimal comma: 3.14159, 2 -> "3,14";
// thousands grouped.
std::string decimalText(double v, int decimals);

// An amount in cents as "1.234,50 €".
std::string euroText(double cents);

// An amount the player types: digits with at most two decimals after a
// comma or a point, blanks and a "€" around it allowed; nothing when it is
// no such amount or above 1.000.000.000 €. In cents.
std::optional<long long> parseEuroCents(std::string_view text);

} // namespace trelivo
