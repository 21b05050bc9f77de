// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks of the reduction and of the play share: every column
// of a whole system.

#include "common/numbers.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace trelivo {

// Every column of the variable signs 1..nsv, in the run's order of masks.
inline std::vector<Column> wholeSystem(int nsv)
{
    std::vector<Column> cols;
    for (std::uint32_t pick = 0; pick < (1u << nsv); ++pick)
        if (std::popcount(pick) == kColumnSize)
            cols.push_back(columnFromMask(pick));
    return cols;
}

} // namespace trelivo
