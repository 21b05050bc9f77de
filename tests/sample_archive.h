// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The archive of the full-size benchmarks and of the window test that runs
// them: 999 coupons drawn from a fixed seed, so every run sees the same one.

#include "common/numbers.h"

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace trelivo {

inline std::vector<Column> archive999()
{
    std::mt19937 rng(4);
    std::vector<Column> coupons;
    while (coupons.size() < 999) {
        std::uint32_t m = 0;
        while (std::popcount(m) < kColumnSize)
            m |= numberBit(static_cast<int>(rng() % kNumbers) + 1);
        coupons.push_back(columnFromMask(m));
    }
    return coupons;
}

} // namespace trelivo
