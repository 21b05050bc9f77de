// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbers.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace trelivo {

Column columnFromMask(std::uint32_t mask)
{
    Column c{};
    for (int i = 0; i < kColumnSize && mask != 0; ++i) {
        c[i] = std::countr_zero(mask) + 1;
        mask &= mask - 1;
    }
    return c;
}

bool isValidColumn(const Column& c)
{
    for (int i = 0; i < kColumnSize; ++i) {
        if (c[i] < 1 || c[i] > kNumbers)
            return false;
        if (i > 0 && c[i] <= c[i - 1])
            return false;
    }
    return true;
}

std::string plainForm(long long v) { return std::to_string(v); }

std::string signedForm(long long v)
{
    std::string s = v < 0 ? std::string() : std::string(1, ' ');
    s += std::to_string(v);
    return s;
}

int percentuale(long long count, long long base)
{
    if (base == 0)
        return 0;
    const double quotient = static_cast<double>(count) / static_cast<double>(base);
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return static_cast<int>(std::nearbyint(quotient * 100.0));
}

std::string quota(long long part, long long whole)
{
    if (whole == 0 || part == 0)
        return "0%";
    if (part == whole)
        return "100%";
    // Tenths of a percent, halves up; kept off 0 and 1000 where the share is
    // neither none nor all.
    const long double tenths = static_cast<long double>(part) * 1000.0L / static_cast<long double>(whole);
    long long t = static_cast<long long>(std::floor(tenths + 0.5L));
    if (part > 0 && part < whole)
        t = std::clamp(t, 1LL, 999LL);
    return std::to_string(t / 10) + "," + std::to_string(t % 10) + "%";
}

} // namespace trelivo

namespace trelivo {

std::string entryPrefix(int n)
{
    const char* marker = n < 10 ? "___*_" : n < 100 ? "__*_" : "_*_";
    return std::to_string(n) + marker;
}

} // namespace trelivo
