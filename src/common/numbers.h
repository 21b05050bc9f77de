// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/categories.h"

#include <array>
#include <cstdint>
#include <string>

namespace trelivo {

// The game's numbers are 1..32; a column is 8 of them.
constexpr int kNumbers = 32;
constexpr int kColumnSize = 8;

// A column (or a coupon, a column kept in the archive): eight distinct
// numbers 1..32 in ascending order.
using Column = std::array<int, kColumnSize>;

// Bit n - 1 stands for number n.
constexpr std::uint32_t numberBit(int n) { return std::uint32_t{1} << (n - 1); }

constexpr std::uint32_t columnMask(const Column& c)
{
    std::uint32_t m = 0;
    for (int n : c)
        m |= numberBit(n);
    return m;
}

// The ascending column of a mask with exactly eight bits set.
Column columnFromMask(std::uint32_t mask);

// Eight numbers in 1..32, strictly ascending.
bool isValidColumn(const Column& c);

// Plain form of a number in texts: its digits, "-" in front when negative.
std::string plainForm(long long v);

// Signed form: the plain form, with one blank in front of a number that is
// not negative (the place of the sign).
std::string signedForm(long long v);

// The percentage rule of every statistic: count / base in double precision,
// times 100, rounded to the nearest whole number with halves to the even
// neighbour. The division comes first, so 23 of 40 gives 57 (57.4999...).
// A zero base gives 0.
int percentuale(long long count, long long base);

// A share in the program's own texts (not in the reports above, whose form
// is fixed): one decimal after a comma, "51,3%". Only a share that is
// exactly none or all reads "0%" or "100%": 998 of 999 reads "99,9%", never
// "100,0%", and 1 of 5000 reads "0,1%", never "0,0%". A zero base gives "0%".
std::string quota(long long part, long long whole);

} // namespace trelivo

namespace trelivo {

// The number of an entry in the list and its marker, as archive lines and
// result lines both begin: "7___*_", "42__*_", "105_*_". Up to 999 the two
// take exactly six characters.
std::string entryPrefix(int n);

} // namespace trelivo
