// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Bounds proposed from the archive: for each bound pair of the filter panel
// the narrowest interval its buttons can show that holds a given share of
// the archived coupons' values, and the fewest run shapes that together hold
// that share of the coupons.

#include "common/numbers.h"
#include "system/bounds.h"
#include "system/settings.h"

#include <array>
#include <span>
#include <vector>

namespace trelivo {

constexpr int kShareMin = 50;
constexpr int kShareMax = 100;
constexpr int kShareDefault = 90;

// Pair p is row p of the bounds' table (kPairs, system/bounds.h).

// The values the panel's buttons can show for pair p, ascending (lower and
// upper alike).
std::vector<int> pairValues(int p);

// What one coupon gives the feature of a pair: a single value, or for
// conf.totale the smallest and the largest common count with the coupons
// before it (the column passes when both lie within the bounds).
struct ValueRange {
    int min = 0;
    int max = 0;
};

// The coupons' values for pair p, in archive order. The column features
// take every coupon; conf.col.p. and conf.pr.qt. compare each coupon from
// the second on with the one before it, conf.totale with all the ones
// before it, as a run made just before its draw would.
std::vector<ValueRange> couponValues(int p, std::span<const Column> coupons);

struct Interval {
    int lo = 0;
    int hi = 0;
    int held = 0; // values lying within lo..hi
};

// Among the intervals lo..hi with lo <= hi, both out of `candidates`, the
// narrowest that holds at least share % of the values. Ties go to the
// interval whose middle is nearer the median of the values, then to the one
// holding more values, then to the lower one. When none holds the share, the
// one holding the most values, then the narrowest, then as above. Without
// values: the widest interval.
Interval narrowestInterval(std::span<const ValueRange> values, std::span<const int> candidates, int share);

// The fewest run shapes allowed together with the coupons that need no box
// (no class passes the shape step whatever the boxes) so that at least
// share % of the coupons pass the shape step: the shapes of most coupons
// first, the lower class on a tie; a shape no coupon has is never chosen.
// `held` gets the coupons that pass with the shapes chosen.
Forme fewestShapes(std::span<const Column> coupons, int share, int& held);

struct Proposal {
    int share = kShareDefault;
    FilterSettings settings;
    std::array<Interval, kBoundPairs> intervals{};
    std::array<int, kBoundPairs> bases{}; // values counted for each pair
    int shapesHeld = 0;                   // coupons passing the shape step
};

// The whole proposal, share in kShareMin..kShareMax.
Proposal proponiLimiti(std::span<const Column> coupons, int share);

// Whether row p of a proposal holds less than its share of the coupons
// (the interval chosen is then the one holding the most).
bool rowShort(const Proposal& proposal, int p);

// The values of every pair for a whole archive (couponValues). A coupon's
// values depend only on the coupons before it, so those of the first k
// coupons are a prefix of these.
using PairValues = std::array<std::vector<ValueRange>, kBoundPairs>;
PairValues allCouponValues(std::span<const Column> coupons);

// proponiLimiti(coupons.first(count), share), with the values taken from
// `values` of the whole of `coupons`: the proposals of a walk-forward, one
// per prefix, without computing the values again for each.
Proposal proponiLimitiPrefix(const PairValues& values, std::span<const Column> coupons, std::size_t count, int share);

} // namespace trelivo
