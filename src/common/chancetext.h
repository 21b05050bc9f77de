// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the program writes counts, chances, shares and money: Italian
// thousands separators ("10.518.300"), a chance as a count over the whole
// ("250 su 10.518.300") or as "1 su 42.073", a share with a comma and one
// decimal ("51,3%"), never 0% or 100% unless it is exactly that, and euro
// amounts with two decimals ("1.234,50 €").

#include <optional>
#include <string>
#include <string_view>

namespace trelivo {

// 10518300 -> "10.518.300"; negative numbers get "-" in front.
std::string groupedNumber(long long n);

// "1 su X" with X = whole / count rounded to a whole number (at least 1);
// a count of 0 gives "mai".
std::string oneIn(long long count, long long whole);

// A probability as "1 su X" (X = 1 / p rounded); 0 gives "mai", 1 "sempre".
std::string oneInChance(double p);

// A share of 0..1 as "51,3%": 0 and 1 only when exact, otherwise kept
// within "0,1%" and "99,9%".
std::string shareText(double p);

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
