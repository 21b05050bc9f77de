// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exact chance levels of a back-test: how many of the 10,518,300 possible
// coupons (every column of 8 of the 32 numbers) the panel accepts, and how
// many each category's own test rejects, judged against each prefix of an
// archive, so that the chance level of every judged coupon is counted, not
// sampled.
//
// The work is shared between the prefixes: the steps that do not look at
// the archive give every possible coupon the same outcome for every prefix
// and are judged once; the whole-archive comparison rejects a coupon from
// the first archived coupon it is out of bounds with onwards (each prefix is
// the one before plus one coupon), so one scan of the archive per possible
// coupon gives its outcome for every prefix; only the comparisons with the
// newest coupon are taken prefix by prefix, for the possible coupons still
// standing.

#include "common/categories.h"
#include "common/numbers.h"
#include "system/settings.h"
#include "system/vectorset.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace trelivo {

// C(32, 8): every column of the game.
constexpr std::int64_t kPossibleCoupons = 10518300;

struct PrefixChance {
    // Possible coupons the whole chain accepts.
    std::int64_t accepted = 0;
    // rejectedAlone[c]: possible coupons that category c's own test rejects
    // (whatever the other steps do; with an empty archive the comparisons
    // with it reject none).
    std::array<std::int64_t, kCategories> rejectedAlone{};
};

struct ChanceOptions {
    // Threads: 0 for the processors available (availableThreads()), n > 0
    // for n.
    int threads = 0;
    // Read now and then: once true, the count ends as soon as it can and
    // gives an empty list.
    const std::atomic<bool>* cancel = nullptr;
    // Called from the calling thread now and then and once at the end, with
    // the parts of the work done and their total (done rises to total).
    std::function<void(int done, int total)> progress;
    VectorSet widest = kWidestVectorSet;
};

// For each k in [first, coupons.size()): all 10,518,300 possible coupons
// judged with the panel against coupons[0..k-1] (oldest first, so
// coupons[k-1] is the newest); element k - first. first below 0 counts as
// 0 (k = 0 is the empty archive); first at or past coupons.size() gives an
// empty list.
std::vector<PrefixChance> exactChanceByPrefix(const FilterSettings& settings, std::span<const Column> coupons,
                                              int first, const ChanceOptions& options);

} // namespace trelivo
