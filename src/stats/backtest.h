// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The back-test of the filter panel: each archived coupon judged by the
// filter chain as a column of a run made just before its draw, with the
// panel's bounds and shapes and the archive as it stood then (the coupons
// before it, the one just before being the newest). Coupon 0 has no past
// and is not judged.

#include "common/numbers.h"
#include "system/settings.h"
#include "system/steps.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace trelivo {

struct BacktestVerdict {
    int coupon = 0;          // index in the archive, 1..TOTSK - 1
    int category = -1;       // the first category that rejects it; -1 accepted
    std::uint32_t alone = 0; // bit c: category c rejects it on its own
    int archiveCoupon = -1;  // the first earlier coupon out of the conf.totale
                             // bounds with it, -1 when none is

    bool accepted() const { return category < 0; }
    bool rejectedBy(int c) const { return (alone >> c) & 1u; }
};

struct Backtest {
    int judged = 0;                        // TOTSK - 1 (0 for an empty archive)
    int passed = 0;                        // coupons the whole chain accepts
    std::array<int, kCategories> first{};  // coupons each category rejected first
    std::array<int, kCategories> alone{};  // coupons each category rejects on its own
    std::vector<BacktestVerdict> verdicts; // coupons 1..TOTSK - 1, in archive order
};

// Coupons oldest first, each an ascending column. Each coupon is judged by
// the run's own chain (FilterChain) built on the coupons before it; the
// chain's verdict is the first rejecting category in chain order
// (firstInChainOrder, system/steps.h).
Backtest backtest(const FilterSettings& settings, std::span<const Column> coupons);

// One coupon's verdict, judged with the coupons before it (`before`, the
// newest last): what backtest() gives for coupon `index`.
BacktestVerdict judgeCoupon(const FilterSettings& settings, const Column& coupon, std::span<const Column> before,
                            int index);

} // namespace trelivo
