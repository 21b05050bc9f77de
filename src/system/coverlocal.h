// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reduction's search for large sets of columns (cover.h gives the
// public side). The columns form a graph: two columns are neighbours when
// they share at least m numbers, each its own neighbour. Neighbours are
// found through an index of every m-subset of numbers (less the numbers all
// columns share): two columns share m numbers exactly when they share one
// such subset. Lists small enough to keep are kept; beyond that they are
// found again each time they are needed, so that 200,000 columns at
// guarantee 6 (some 450 million neighbours in all) fit in a few tens of
// megabytes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace trelivo::detail {

struct LocalCoverInput {
    std::span<const std::uint32_t> masks; // distinct columns, as number sets
    int m = 6;                            // 1..7; the caller deals with the others
    int budget = 0;                       // 0: cover every column; B > 0: at most B columns
    int threads = 1;
    bool small = false; // the caller also runs its own search: a short one here
    const std::atomic<bool>* cancel = nullptr;
    // Share of the work done, 0..1, called from the calling thread only.
    std::function<void(double)> progress;
};

struct LocalCoverOutput {
    std::vector<int> chosen;      // indices into masks, ascending
    int lowerBound = 0;           // no choice that covers every column is smaller
    long long widest = 0;         // most columns one column covers
    long long budgetBound = 0;    // with a budget: no B columns cover more
    bool coversAll = false;       // the choice covers every column
    bool cancelled = false;
};

LocalCoverOutput localCover(const LocalCoverInput& in);

} // namespace trelivo::detail
