// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reduction with a guarantee: of the columns a run accepted, as few as
// can be found such that every accepted column shares at least m numbers
// with some chosen column. If the winning coupon is among the accepted
// columns, at least one chosen column then has at least m hits.

#include "common/numbers.h"

#include <array>
#include <atomic>
#include <functional>
#include <span>
#include <vector>

namespace trelivo {

// The guarantees a player can ask for: 8 would keep every column.
constexpr int kCoverMinGuarantee = 4;
constexpr int kCoverMaxGuarantee = 7;

// The most accepted columns the reduction takes: the search keeps a few
// numbers per column and its neighbours' index, and at guarantees 5 and 4
// every column has thousands of neighbours.
constexpr int kCoverLimitHigh = 250000; // guarantees 7 and 6: a whole system of 21 signs
constexpr int kCoverLimitLow = 25000;   // guarantees 5 and 4: 17 signs
constexpr int coverLimit(int m) { return m >= 6 ? kCoverLimitHigh : kCoverLimitLow; }

struct CoverOptions {
    // 0: cover every column; B > 0: at most B columns, covering as many
    // columns as they can.
    int budget = 0;
    // Threads that search: 0 for the processors available. The result is
    // the same on any number.
    int threads = 0;
    // Read now and then: once true, the reduction ends soon and gives
    // nothing (`cancelled`).
    const std::atomic<bool>* cancel = nullptr;
    // Share of the work done, 0..1, now and then from the calling thread.
    std::function<void(double)> progress;
};

struct CoverResult {
    std::vector<int> chosen; // places among the columns, from 0, ascending
    int distinct = 0;        // distinct columns among those given
    long long covered = 0;   // distinct columns that share m numbers with a chosen one
    // No choice that covers every column has fewer columns.
    int lowerBound = 0;
    // The most distinct columns one column covers.
    long long widest = 0;
    // With a budget: no B columns cover more distinct columns than this.
    long long budgetBound = 0;
    // best[h]: distinct columns whose best chosen column shares exactly h
    // numbers with them (h = 0..8).
    std::array<long long, kColumnSize + 1> best{};
    bool cancelled = false;
    bool tooMany = false; // more distinct columns than coverLimit(m): nothing done
};

// The reduction with its figures. m is 4..7.
CoverResult reduceColumns(std::span<const Column> columns, int m, const CoverOptions& options = {});

// For each column, the most numbers it shares with one of `chosen`
// (places): out[h] counts the distinct columns whose best is h.
std::array<long long, kColumnSize + 1> bestHits(std::span<const Column> columns, std::span<const int> chosen,
                                                int threads = 0);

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
