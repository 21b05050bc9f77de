// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// PROPONI LIMITI tested without hindsight: for each coupon k from the 31st
// on (counting from 0, k = 30 .. TOTSK - 1, so that each has at least 30
// earlier coupons), the bounds and shapes PROPONI LIMITI would propose with
// the same share from coupons 0..k-1 alone, and coupon k judged with them
// against those coupons. The share passed is what a player can expect of the
// proposal on the next draws; beside it stands the mean chance level of those
// proposals, each against its own archive.

#include "common/numbers.h"
#include "stats/chance.h"

#include <optional>
#include <span>
#include <vector>

namespace trelivo {

// The first coupon judged: the one with this many coupons before it.
constexpr int kWalkForwardStart = 30;

struct WalkForward {
    int share = 0;
    int judged = 0;
    int passed = 0;
    // Whether coupon kWalkForwardStart + i passed its own proposal.
    std::vector<bool> accepted;
    // The chance levels of the proposals (zero levels when not asked for).
    ChanceLevels chance;
};

// The verdicts alone.
WalkForward walkForwardVerdicts(std::span<const Column> coupons, int share);

// The verdicts and the chance levels, by the fixed sample (one sample for
// every proposal). Nothing when cancelled.
std::optional<WalkForward> walkForward(std::span<const Column> coupons, int share, const ChanceWork& work);

} // namespace trelivo
