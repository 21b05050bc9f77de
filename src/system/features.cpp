// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/features.h"

#include "common/bitcount.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

namespace trelivo {

// Measures a column by a fixed set of numeric features, each computed afresh from the column with
// no shared state. Zone counts feed the tests for equal and mirrored zones, which use them as
// offsets because an ascending column keeps each zone's numbers side by side. Run counters feed
// the shape class, and one scan of neighbour steps serves the four interruption counts.
// Comparisons with a coupon work on number bit sets instead.
std::array<int, 4> zone(const Column& c)
{
    std::array<int, 4> z{};
    for (int n : c)
        ++z[zoneOf(n)];
    return z;
}

int zona1(const Column& c) { return zone(c)[0]; }
int zona2(const Column& c) { return zone(c)[1]; }
int zona3(const Column& c) { return zone(c)[2]; }
int zona4(const Column& c) { return zone(c)[3]; }

int pari(const Column& c)
{
    return static_cast<int>(std::count_if(c.begin(), c.end(), [](int n) { return n % 2 == 0; }));
}

bool zoneeguali(const Column& c)
{
    const auto z = zone(c);
    // The count must be at least 1, as two empty zones would leave `all` true with nothing
    // compared. With zone counts 2, 2, 2, 2, first4 is 6, so c[6] is checked against c[0] and c[7]
    // against c[1].
    if (z[0] == z[3] && z[0] >= 1) {
        const int first4 = z[0] + z[1] + z[2];
        bool all = true;
        for (int k = 0; k < z[0] && all; ++k)
            all = c[first4 + k] == c[k] + 23;
        if (all)
            return true;
    }
    if (z[1] == z[2] && z[1] >= 1) {
        bool all = true;
        for (int k = z[0]; k < z[0] + z[1] && all; ++k)
            all = c[k + z[1]] == c[k] + 8;
        if (all)
            return true;
    }
    return false;
}

bool zonespeculari(const Column& c)
{
    const auto z = zone(c);
    if (z[0] == z[3] && z[0] >= 1) {
        bool all = true;
        for (int k = 0; k < z[0] && all; ++k)
            all = c[7 - k] == 31 - c[k];
        if (all)
            return true;
    }
    if (z[1] == z[2] && z[1] >= 1) {
        const int last3 = z[0] + z[1] + z[2] - 1;
        bool all = true;
        // Walks zone 2 upwards and zone 3 downwards from its last index. With zone counts 2, 2, 2,
        // 2, last3 is 5, so c[2] pairs with c[5] and c[3] with c[4].
        for (int k = z[0]; k < z[0] + z[1] && all; ++k)
            all = c[last3 - k] == 31 - c[k];
        if (all)
            return true;
    }
    return false;
}

int comuni(const Column& c, const Column& coupon) { return bitCount(columnMask(c) & columnMask(coupon)); }

int confprec(const Column& c, std::span<const Column> archive) { return comuni(c, archive.back()); }

int quintinecp(const Column& c, const Column& coupon)
{
    // A bit is set where exactly one of the two holds the number, so a window agrees when its five
    // bits are all 0.
    const std::uint32_t differ = columnMask(c) ^ columnMask(coupon);
    int agree = 0;
    for (int start = 1; start <= 25; start += 4)
        if ((differ & (std::uint32_t{0x1F} << (start - 1))) == 0)
            ++agree;
    return agree;
}

int maxvuoti(const Column& c)
{
    int m = 0;
    for (int i = 1; i < kColumnSize; ++i)
        m = std::max(m, c[i] - c[i - 1] - 1);
    return m;
}

RunCounters contatoriforma(const Column& c)
{
    RunCounters r;
    // stato is the length of the current run less one, held at 3. For 1 2 3 10 11 20 21 22 the
    // second triple clears the pair 10 11 as well, leaving terne 2 and coppie 0, which is class 4.
    int stato = 0;
    for (int i = 0; i < kColumnSize - 1; ++i) {
        if (c[i + 1] != c[i] + 1) {
            stato = 0;
        } else if (stato == 0) {
            ++r.coppie;
            stato = 1;
        } else if (stato == 1) {
            ++r.terne;
            r.coppie = 0;
            stato = 2;
        } else if (stato == 2) {
            ++r.quaterne;
            r.terne = 0;
            stato = 3;
        } else {
            // stato stays 3, so each further number adds one more: a run of six gives quintine 2,
            // which matches no class.
            ++r.quintine;
            r.quaterne = 0;
        }
    }
    return r;
}

std::optional<int> classeforma(const RunCounters& r)
{
    // The index is the class number, so the order of the rows matters; all four counters must
    // match.
    static constexpr RunCounters kClasses[12] = {
        {0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {0, 1, 0, 0}, {0, 2, 0, 0}, {1, 1, 0, 0},
        {3, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 0},
    };
    for (int v = 0; v < 12; ++v)
        if (kClasses[v] == r)
            return v;
    return std::nullopt;
}

std::optional<int> classeforma(const Column& c) { return classeforma(contatoriforma(c)); }

int sommacol(const Column& c) { return std::accumulate(c.begin(), c.end(), 0); }

Interruzioni interruzioni(const Column& c)
{
    Interruzioni r;
    for (int i = 1; i < kColumnSize; ++i) {
        switch (c[i] - c[i - 1]) {
        case 2: ++r.intsing; break;
        case 3: ++r.intdopp; break;
        case 4: ++r.inttrip; break;
        case 5: ++r.intquad; break;
        default: break;
        }
    }
    return r;
}

int intsing(const Column& c) { return interruzioni(c).intsing; }
int intdopp(const Column& c) { return interruzioni(c).intdopp; }
int inttrip(const Column& c) { return interruzioni(c).inttrip; }
int intquad(const Column& c) { return interruzioni(c).intquad; }

} // namespace trelivo
