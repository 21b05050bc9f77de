// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of RIDUZIONE GARANTITA's result: how many columns were chosen
// out of how many, the guarantee (or with a budget what the columns cover),
// the fixed signs, the lower bound, and the best hit of the chosen columns
// over the columns reduced.

#include "system/cover.h"

#include <string>
#include <vector>

namespace trelivo {

struct CoverSummary {
    int m = 6;
    // The columns reduced were those ELABORA listed, not every accepted one.
    bool listedOnly = false;
    std::vector<int> fixed; // the system's fixed signs, ascending
    int budget = 0;         // 0: the fewest columns that keep the guarantee
};

// The lines of the result's box, one string each.
std::vector<std::string> coverSummaryLines(const CoverSummary& s, const CoverResult& r);

} // namespace trelivo
