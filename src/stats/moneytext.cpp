// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/moneytext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trelivo {

std::string oneInChance(double p)
{
    // The negated test also sends NaN here, before any division by p.
    if (!(p > 0))
        return "mai";
    if (p >= 1)
        return "sempre";
    // Under 10 with one decimal: "1 su 1,3" says more than "1 su 1".
    if (1 / p < 9.95)
        return "1 su " + decimalText(1 / p, 1);
    const double x = std::round(1 / p);
    // Checked before the conversion, since 1 / p can exceed what a long long holds or even be
    // infinite for a tiny p.
    if (x >= 9e15)
        return "1 su più di 9 milioni di miliardi";
    return "1 su " + groupedNumber(static_cast<long long>(x));
}

std::string chanceText(double p)
{
    std::string out = oneInChance(p);
    // From 0.0005 up the share rounds to at least 0,1%. Below that shareText() would raise it to
    // 0,1% and overstate it.
    if (p >= 0.0005 && p < 1)
        out += " (" + shareText(p) + ")";
    return out;
}

std::string decimalText(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Rounds the absolute value once as an integer, so carries work out: 9.996 with 2 decimals
    // gives 1000 and "10,00".
    const long long scaled = std::llround(std::fabs(v) * scale);
    const long long whole = scaled / static_cast<long long>(scale);
    std::string out = groupedNumber(whole);
    if (decimals > 0) {
        std::string frac = std::to_string(scaled % static_cast<long long>(scale));
        // Restores zeros lost in the remainder: 3.05 leaves 5, which becomes "05".
        frac.insert(0, static_cast<std::size_t>(decimals) - frac.size(), '0');
        out += "," + frac;
    }
    // A value that rounds to zero loses its minus: -0.004 gives "0,00".
    return (v < 0 && scaled != 0 ? "-" : "") + out;
}

std::string euroText(double cents) { return decimalText(cents / 100, 2) + " €"; }

std::optional<long long> parseEuroCents(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    const std::string_view euro = "€";
    // The euro sign takes several bytes, so it is compared as a string.
    if (text.size() >= euro.size() && text.substr(text.size() - euro.size()) == euro) {
        text.remove_suffix(euro.size());
        while (!text.empty() && blank(text.back()))
            text.remove_suffix(1);
    }
    long long whole = 0;
    long long cents = 0;
    int wholeDigits = 0;
    int decimals = -1; // -1: no separator seen
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (decimals < 0) {
                // Ten digits at most, leading zeros included, keep whole far from overflow.
                if (++wholeDigits > 10)
                    return std::nullopt;
                whole = whole * 10 + (c - '0');
            } else {
                if (++decimals > 2)
                    return std::nullopt;
                cents = cents * 10 + (c - '0');
            }
        } else if ((c == ',' || c == '.') && decimals < 0) {
            // A second separator is refused, and a point does not group thousands: "1.234,50"
            // fails at its third decimal.
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    // Refuses an empty text or a lone comma, but ",5" passes as 50 cents.
    if (wholeDigits == 0 && decimals <= 0)
        return std::nullopt;
    // A single decimal means tenths: "12,5" is 1250 cents.
    if (decimals == 1)
        cents *= 10;
    if (whole > 1'000'000'000)
        return std::nullopt;
    return whole * 100 + cents;
}

} // namespace trelivo
