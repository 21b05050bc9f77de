// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/proposal.h"

#include "common/bitcount.h"
#include "system/features.h"
#include "system/maskfeatures.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace trelivo {

namespace {

// The pair's lower bound names it.
int lowerOf(int p) { return kPairs[static_cast<std::size_t>(p)].lower; }

// Reads the value off the column's mask m alone. The three pairs that compare a coupon with
// earlier ones have no case here and would get 0, so couponValues() handles them before it falls
// back to this.
int columnValue(int p, std::uint32_t m)
{
    switch (lowerOf(p)) {
    case Zona1Min: return masks::count(m & masks::kZone1);
    case Zona2Min: return masks::count(m & masks::kZone2);
    case Zona3Min: return masks::count(m & masks::kZone3);
    case Zona4Min: return masks::count(m & masks::kZone4);
    case IntsingMin: return masks::interruzioni(m).intsing;
    case IntdoppMin: return masks::interruzioni(m).intdopp;
    case InttripMin: return masks::interruzioni(m).inttrip;
    case IntquadMin: return masks::interruzioni(m).intquad;
    case PariMin: return masks::pari(m);
    case VuotiMin: return masks::maxvuoti(m);
    case SommaMin: return masks::sommacol(m);
    default: return 0;
    }
}

// Both ends must lie inside: a range 2..5 is not held by 2..4, though part of it is. For a single
// value min equals max, and this is plain membership.
bool holds(const Interval& i, const ValueRange& v) { return i.lo <= v.min && v.max <= i.hi; }

} // namespace

std::vector<int> pairValues(int p)
{
    std::vector<int> v;
    const BoundPair& b = kPairs[static_cast<std::size_t>(p)];
    // The step must be positive or the loop would not end. Where it does not divide the span
    // evenly, the last value stays below b.highest.
    for (int x = b.lowest; x <= b.highest; x += b.step)
        v.push_back(x);
    return v;
}

std::vector<ValueRange> couponValues(int p, std::span<const Column> coupons)
{
    std::vector<std::uint32_t> masks(coupons.size());
    for (std::size_t k = 0; k < coupons.size(); ++k)
        masks[k] = columnMask(coupons[k]);
    std::vector<ValueRange> values;
    values.reserve(coupons.size());
    if (lowerOf(p) == ConfprecMin || lowerOf(p) == QuintineMin) {
        // The first coupon has nothing before it, so entry k - 1 of the result belongs to coupon
        // k, and one coupon or none gives an empty list. proponiLimitiPrefix() counts on this
        // shift.
        for (std::size_t k = 1; k < masks.size(); ++k) {
            const int v = lowerOf(p) == ConfprecMin ? masks::comuni(masks[k], masks[k - 1])
                                                    : masks::quintinecp(masks[k], masks[k - 1]);
            values.push_back({v, v});
        }
    } else if (lowerOf(p) == ComuniMin) {
        for (std::size_t k = 1; k < masks.size(); ++k) {
            // Starts inverted, smallest at the top and largest at 0, so that the first comparison
            // sets both ends. As k is at least 1 there is always one: common counts of 3, 1 and 4
            // end as 1..4.
            ValueRange r{kColumnSize, 0};
            for (std::size_t j = 0; j < k; ++j) {
                const int common = bitCount(masks[k] & masks[j]);
                r.min = std::min(r.min, common);
                r.max = std::max(r.max, common);
            }
            values.push_back(r);
        }
    } else {
        for (std::uint32_t m : masks) {
            const int v = columnValue(p, m);
            values.push_back({v, v});
        }
    }
    return values;
}

Interval narrowestInterval(std::span<const ValueRange> values, std::span<const int> candidates, int share)
{
    // Without candidates the result is 0..0 with nothing held.
    if (candidates.empty())
        return {};
    if (values.empty())
        return {candidates.front(), candidates.back(), 0};
    // Four times the median of the values' middles, so that every
    // comparison stays in whole numbers.
    std::vector<int> middles; // min + max: twice the middle
    middles.reserve(values.size());
    for (const ValueRange& v : values)
        middles.push_back(v.min + v.max);
    std::sort(middles.begin(), middles.end());
    const std::size_t n = middles.size();
    // For an odd n both indexes meet on the same element, for an even n they are the two central
    // ones. Single values 3, 4 and 6 give middles 6, 8 and 12, hence 8 + 8 = 16, four times the
    // median 4.
    const int median4 = middles[(n - 1) / 2] + middles[n / 2];
    // lo + hi is twice the interval's middle, so doubling it brings it to the scale of median4:
    // against a median of 4 (16 here), 3..6 is at |18 - 16| = 2, which stands for half a unit.
    const auto distance = [median4](const Interval& i) { return std::abs(2 * (i.lo + i.hi) - median4); };
    // Multiplied across instead of divided, so nothing is rounded: for 90 % of 15 values, 14 held
    // pass (1400 >= 1350) and 13 do not (1300).
    const auto enough = [&](const Interval& i) {
        return static_cast<long long>(i.held) * 100 >= static_cast<long long>(share) * static_cast<long long>(n);
    };

    Interval best;
    bool haveBest = false;
    // Whether a beats b, the rules applied in order of weight. Each one is reached only when those
    // before it tie, so moving a test changes which interval is proposed.
    const auto better = [&](const Interval& a, const Interval& b) {
        if (enough(a) != enough(b))
            return enough(a);
        // Reached with both enough or both short. Only short ones are compared by held first;
        // among those with enough, the width must decide before the count, or the widest interval
        // would win.
        if (!enough(a) && a.held != b.held)
            return a.held > b.held;
        if (a.hi - a.lo != b.hi - b.lo)
            return a.hi - a.lo < b.hi - b.lo;
        if (distance(a) != distance(b))
            return distance(a) < distance(b);
        if (a.held != b.held)
            return a.held > b.held;
        return a.lo < b.lo;
    };
    for (std::size_t a = 0; a < candidates.size(); ++a) {
        // Starting at a itself also tries the intervals of a single value, and keeps lo <= hi
        // because the candidates ascend.
        for (std::size_t b = a; b < candidates.size(); ++b) {
            Interval i{candidates[a], candidates[b], 0};
            for (const ValueRange& v : values)
                i.held += holds(i, v);
            if (!haveBest || better(i, best)) {
                best = i;
                haveBest = true;
            }
        }
    }
    return best;
}

Forme fewestShapes(std::span<const Column> coupons, int share, int& held)
{
    std::array<int, kShapes> count{};
    held = 0;
    for (const Column& c : coupons) {
        // A coupon without a class passes whatever the boxes, so it is held from the start. One
        // whose class is kShapes or above is not counted as held, yet it still weighs in the total
        // the share is taken of.
        const auto cls = classeforma(c);
        if (!cls)
            ++held;
        else if (*cls < kShapes)
            ++count[static_cast<std::size_t>(*cls)];
    }
    std::array<int, kShapes> order{};
    for (int j = 0; j < kShapes; ++j)
        order[static_cast<std::size_t>(j)] = j;
    // The sort must be stable: order starts ascending, and that is what leaves the lower class
    // first among equal counts.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return count[a] > count[b]; });
    const long long need = static_cast<long long>(share) * static_cast<long long>(coupons.size());
    Forme f{};
    for (int j : order) {
        // Tested before a shape is added, so none is taken once the share is reached. With 10
        // coupons, a share of 90 and counts 6, 3 and 1, the first two shapes hold 9 and the third
        // stays off. The counts descend, so a 0 means that the remaining ones are 0 too; with no
        // coupons no shape is chosen.
        if (static_cast<long long>(held) * 100 >= need || count[j] == 0)
            break;
        f[static_cast<std::size_t>(j)] = true;
        held += count[static_cast<std::size_t>(j)];
    }
    return f;
}

PairValues allCouponValues(std::span<const Column> coupons)
{
    PairValues values;
    for (int i = 0; i < kBoundPairs; ++i)
        values[static_cast<std::size_t>(i)] = couponValues(i, coupons);
    return values;
}

Proposal proponiLimitiPrefix(const PairValues& values, std::span<const Column> coupons, std::size_t count, int share)
{
    Proposal p;
    p.share = share;
    for (int i = 0; i < kBoundPairs; ++i) {
        const std::vector<ValueRange>& all = values[static_cast<std::size_t>(i)];
        // The comparisons with earlier coupons start at the second coupon.
        const bool comparesWithEarlier =
            lowerOf(i) == ConfprecMin || lowerOf(i) == QuintineMin || lowerOf(i) == ComuniMin;
        // The comparing pairs have one value fewer than coupons: 5 coupons give 4. The test for 0
        // keeps the unsigned subtraction from wrapping round.
        const std::size_t n = comparesWithEarlier ? (count > 0 ? count - 1 : 0) : count;
        const std::span<const ValueRange> mine = std::span(all).first(std::min(n, all.size()));
        const auto candidates = pairValues(i);
        const Interval iv = narrowestInterval(mine, candidates, share);
        p.intervals[static_cast<std::size_t>(i)] = iv;
        // The number of values the share was measured on, which differs between pairs; rowShort()
        // needs it to judge the row.
        p.bases[static_cast<std::size_t>(i)] = static_cast<int>(mine.size());
        p.settings.limitifiltri[kPairs[static_cast<std::size_t>(i)].lower] = iv.lo;
        p.settings.limitifiltri[kPairs[static_cast<std::size_t>(i)].upper] = iv.hi;
    }
    // first() requires count not to exceed coupons.size(); the min() above limits only the values,
    // not this call.
    p.settings.formeammesse = fewestShapes(coupons.first(count), share, p.shapesHeld);
    return p;
}

Proposal proponiLimiti(std::span<const Column> coupons, int share)
{
    return proponiLimitiPrefix(allCouponValues(coupons), coupons, coupons.size(), share);
}

bool rowShort(const Proposal& proposal, int p)
{
    const auto i = static_cast<std::size_t>(p);
    // The opposite of the test in narrowestInterval(), on the same whole numbers. A row with no
    // values compares 0 < 0 and is not short.
    return static_cast<long long>(proposal.intervals[i].held) * 100
           < static_cast<long long>(proposal.share) * proposal.bases[i];
}

} // namespace trelivo
