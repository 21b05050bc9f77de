// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The back-test of the filter panel: each archived coupon judged by the
// filter chain as a column of a run made just before its draw, with the
// panel's bounds and shapes and the archive as it stood then (the coupons
// before it, the one just before being the newest). Coupon 0 has no past
// and is not judged.

#include "common/numbers.h"
#include "system/settings.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace trelivo {

// The categories in the order the chain takes its steps; the shape step
// stands for TutteSingole to AltreCombinazioni (a coupon fails at most one
// of them) and the interruption step of IntTripQuad for both its features.
// clang-format off
constexpr std::array<Category, kCategories> kChainOrder = {
    Zona1, Zona2, Zona3, Zona4, PariDispari, ZoneEguali, ZoneSpeculari, ConfPrec, QuintinePrec, MaxVuoti,
    TutteSingole, UnaCoppia, DueCoppie, UnaTerna, DueTerne, CoppiaTerna, TreCoppie, CoppiaQuaterna,
    AltreCombinazioni, Somme, IntSing, IntDopp, IntTripQuad, ConfTotale,
};
// clang-format on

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

// Coupons oldest first, each an ascending column.
Backtest backtest(const FilterSettings& settings, std::span<const Column> coupons);

// The categories that reject a column on their own, as bits, given the
// archive before it (newest last); the first of them in chain order is the
// chain's verdict. `archiveCoupon` gets the first coupon out of the
// conf.totale bounds, or -1.
std::uint32_t rejectingCategories(const FilterSettings& settings, std::uint32_t column,
                                  std::span<const std::uint32_t> before, int& archiveCoupon);

// The chain's verdict from the categories that reject a column: the first in
// chain order, or -1 when there is none.
int firstInChainOrder(std::uint32_t categories);

} // namespace trelivo
