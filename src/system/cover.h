// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reduction with a guarantee: of the columns a run accepted, as few as
// can be found such that every accepted column shares at least m numbers
// with some chosen column. If the winning coupon is among the accepted
// columns, at least one chosen column then has at least m hits.

#include "common/numbers.h"

#include <span>
#include <vector>

namespace trelivo {

// The guarantees a player can ask for: 8 would keep every column.
constexpr int kCoverMinGuarantee = 4;
constexpr int kCoverMaxGuarantee = 7;

// The places (from 0, ascending) of the chosen columns among `columns`.
// Always a cover: every column shares at least `m` numbers with a chosen
// one (a column shares eight with itself). The same input always gives the
// same choice. Empty input gives an empty choice; m <= 0 chooses one column
// and m >= 8 chooses every distinct column.
std::vector<int> guaranteedCover(std::span<const Column> columns, int m);

// True when every column shares at least m numbers with one of `chosen`
// (places among `columns`).
bool coversAll(std::span<const Column> columns, std::span<const int> chosen, int m);

} // namespace trelivo
