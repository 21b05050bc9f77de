// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The column features computed on a column's number set (bit n - 1 for
// number n, eight bits set) with shifts, masks and popcount instead of loops
// over the eight numbers. They give the same values as features.h, which
// stays the plain definition; the filter chain uses these.

#include "common/bitcount.h"
#include "system/features.h"

#include <array>
#include <bit>
#include <cstdint>

namespace trelivo::masks {

constexpr std::uint32_t kZone1 = 0x000000FFu;
constexpr std::uint32_t kZone2 = 0x0000FF00u;
constexpr std::uint32_t kZone3 = 0x00FF0000u;
constexpr std::uint32_t kZone4 = 0xFF000000u;
constexpr std::uint32_t kEven = 0xAAAAAAAAu; // numbers 2, 4, .., 32

inline int count(std::uint32_t m) { return bitCount(m); }

inline int pari(std::uint32_t m) { return count(m & kEven); }

// Zone 4 equal to zone 1 + 23 (so a 1 in zone 1 asks for a 24, which zone 4
// never holds), or zone 3 equal to zone 2 + 8. The counts of a pair are equal
// whenever the moved set matches, and an empty pair never holds.
inline bool zoneeguali(std::uint32_t m)
{
    const std::uint32_t z1 = m & kZone1;
    const std::uint32_t z2 = m & kZone2;
    const bool a = z1 != 0 && (z1 << 23) == (m & kZone4);
    const bool b = z2 != 0 && (z2 << 8) == (m & kZone3);
    return a || b;
}

// The set of partners 31 - n of the numbers of `set` (numbers 1..30 only;
// bit q goes to bit 29 - q).
constexpr std::uint32_t mirror(std::uint32_t set)
{
    std::uint32_t r = 0;
    for (int q = 0; q < 30; ++q)
        if (set & (std::uint32_t{1} << q))
            r |= std::uint32_t{1} << (29 - q);
    return r;
}

// mirror() of every zone-1 byte and of every zone-2 byte (shifted down).
constexpr std::array<std::uint32_t, 256> mirrorTable(int shift)
{
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t v = 0; v < 256; ++v)
        t[v] = mirror(v << shift);
    return t;
}
inline constexpr std::array<std::uint32_t, 256> kMirrorZone1 = mirrorTable(0);
inline constexpr std::array<std::uint32_t, 256> kMirrorZone2 = mirrorTable(8);

// The numbers at column positions n..2n - 1 (0-based, ascending), n <= 4.
inline std::uint32_t secondGroupOf(std::uint32_t m, int n)
{
    std::uint32_t drop[9]; // drop[i]: the column without its i lowest numbers
    drop[0] = m;
    for (int i = 1; i < 9; ++i)
        drop[i] = drop[i - 1] & (drop[i - 1] - 1);
    return drop[n] ^ drop[2 * n];
}

// Test A: zone 4 is the mirror of zone 1 (the numbers 31 - n). Test B: the
// zone-2 numbers mirror the numbers at positions L - k, where L is the
// position of the largest zone-3 number; L - k runs over positions
// zona2 .. 2 zona2 - 1 whatever zona1 is, which is zone 3 only when zone 1 is
// empty.
inline bool zonespeculari(std::uint32_t m)
{
    const std::uint32_t z1 = m & kZone1;
    const std::uint32_t z2 = (m & kZone2) >> 8;
    const bool a = z1 != 0 && kMirrorZone1[z1] == (m & kZone4);
    const int n2 = count(z2);
    const bool b = n2 != 0 && n2 == count(m & kZone3) && kMirrorZone2[z2] == secondGroupOf(m, n2 & 7);
    return a || b;
}

inline int comuni(std::uint32_t m, std::uint32_t coupon) { return count(m & coupon); }

// Windows of bits 4i..4i + 4, i = 0..6: a window agrees when the two sets
// differ in none of its five bits.
inline int quintinecp(std::uint32_t m, std::uint32_t coupon)
{
    const std::uint32_t d = m ^ coupon;
    std::uint32_t t = d | (d >> 1);
    t |= t >> 2; // bit 4i: some difference in bits 4i..4i + 3
    const std::uint32_t differ = (t | (d >> 4)) & 0x01111111u;
    return 7 - count(differ);
}

// Longest run of absent numbers strictly between the lowest and the highest
// number, found by doubling the run length and then building the longest one
// from its binary digits.
inline int maxvuoti(std::uint32_t m)
{
    const std::uint64_t low = m & (~m + 1);
    const std::uint64_t high = std::uint64_t{1} << (std::bit_width(m) - 1);
    const std::uint64_t gaps = ~std::uint64_t{m} & (high - 1) & ~((low << 1) - 1);
    std::uint64_t run[5]; // run[j]: bit i when bits i .. i + 2^j - 1 are gaps
    run[0] = gaps;
    for (int j = 1; j < 5; ++j)
        run[j] = run[j - 1] & (run[j - 1] >> (1 << (j - 1)));
    std::uint64_t from = gaps; // starts of runs of at least `len` gaps (len > 0)
    int len = 0;
    for (int j = 4; j >= 0; --j) {
        const std::uint64_t longer = len == 0 ? run[j] : from & (run[j] >> len);
        if (longer != 0) {
            from = longer;
            len += 1 << j;
        }
    }
    return len;
}

// The run-shape counters without the scan: a pair counts only after the last
// run of three or more, a triple only after the last run of four or more, a
// quadruple only after the last run of five or more (eight numbers never
// hold a quadruple beside a run of five), and a run of length L >= 5 adds
// L - 4 to quintine.
inline std::uint64_t above(std::uint32_t x) { return ~std::uint64_t{0} << std::bit_width(x); }

inline RunCounters contatoriforma(std::uint32_t m)
{
    const std::uint32_t m2 = m & (m >> 1);
    const std::uint32_t m3 = m2 & (m >> 2);
    const std::uint32_t m4 = m3 & (m >> 3);
    const std::uint32_t m5 = m4 & (m >> 4);
    const std::uint32_t start = m & ~(m << 1);
    RunCounters r;
    r.coppie = count(start & m2 & ~m3 & static_cast<std::uint32_t>(above(m3)));
    r.terne = count(start & m3 & ~m4 & static_cast<std::uint32_t>(above(m4)));
    r.quaterne = count(start & m4 & ~m5);
    r.quintine = count(m5);
    return r;
}

// Number n is bit n - 1, so the sum is 8 plus the sum of the bit indices,
// taken one binary digit of the index at a time.
inline int sommacol(std::uint32_t m)
{
    return count(m) + count(m & 0xAAAAAAAAu) + 2 * count(m & 0xCCCCCCCCu) + 4 * count(m & 0xF0F0F0F0u)
           + 8 * count(m & 0xFF00FF00u) + 16 * count(m & 0xFFFF0000u);
}

// Neighbours d apart: n and n + d present, the d - 1 numbers between absent.
inline Interruzioni interruzioni(std::uint32_t m)
{
    const std::uint32_t b1 = m >> 1;
    const std::uint32_t b12 = b1 | (m >> 2);
    const std::uint32_t b123 = b12 | (m >> 3);
    const std::uint32_t b1234 = b123 | (m >> 4);
    Interruzioni r;
    r.intsing = count(m & (m >> 2) & ~b1);
    r.intdopp = count(m & (m >> 3) & ~b12);
    r.inttrip = count(m & (m >> 4) & ~b123);
    r.intquad = count(m & (m >> 5) & ~b1234);
    return r;
}

} // namespace trelivo::masks
