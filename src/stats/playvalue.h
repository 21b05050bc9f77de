// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a set of columns is worth over every possible draw: for each level
// 8..4, in how many of the 10,518,300 draws the best of the columns hits at
// least that many numbers, and exactly that many; what as many distinct
// columns taken at random reach; and what a column hits on average.
//
// The count is exact and does not grow with the columns: a column hits at
// least h numbers of a draw exactly when the two share some h numbers, so
// the columns' h-number subsets are marked once in a table of every
// h-subset of 1..32, and each draw then looks up its own C(8, h) subsets.

#include "common/numbers.h"

#include <array>
#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace trelivo {

// Every possible draw: C(32, 8).
constexpr long long kAllDraws = 10'518'300;
// The levels counted: 8 down to 4.
constexpr int kTopLevel = kColumnSize;
constexpr int kLowLevel = 4;
// The most columns VALUTA GIOCATA takes (every accepted column of a run).
constexpr int kMostValuedColumns = 10'000;

// C(n, k) for 0 <= k, n <= 32 (0 outside 0 <= k <= n).
long long binomial(int n, int k);

// Columns within reach of level h of one draw (at least h shared numbers):
// n8 = 1, n7 = 193, n6 = 7.921, n5 = 121.265, n4 = 865.085.
long long columnsWithin(int h);

// A column's chance of hitting exactly h numbers of a random draw:
// C(8, h) C(24, 8 - h) / C(32, 8).
double exactHitChance(int h);

// The chance that the best of K distinct columns taken uniformly at random
// from all possible ones reaches level h: 1 - C(N - n_h, K) / C(N, K),
// as a product of ratios in long double.
double randomAtLeastChance(int h, long long k);

struct PlayValue {
    int columns = 0;  // the columns given, repeats included
    int distinct = 0; // the distinct ones
    // Indexed by level h (0..8; 4..8 are filled): draws in which the best
    // column hits at least h numbers, and exactly h.
    std::array<long long, kColumnSize + 1> atLeast{};
    std::array<long long, kColumnSize + 1> exactly{};
    // Columns expected to hit exactly h numbers in one draw (the sum of each
    // column's own chance, repeats counted): the same for any columns.
    std::array<double, kColumnSize + 1> expectedColumns{};
    // The chance that `distinct` random distinct columns reach at least h.
    std::array<double, kColumnSize + 1> randomAtLeast{};
};

struct PlayValueOptions {
    // 0: the processors available; n > 0: n threads.
    int threads = 0;
    // Read now and then: once true the count stops and gives nothing.
    const std::atomic<bool>* cancel = nullptr;
    // Draws counted so far, raised now and then (to kAllDraws at the end).
    std::atomic<long long>* progress = nullptr;
};

// Nothing when cancelled. With no column every count is 0.
std::optional<PlayValue> valuePlay(std::span<const Column> columns, const PlayValueOptions& options = {});

// ---- Money -----------------------------------------------------------------

// Amounts in cents; a level's prize is what one column pays at that level
// (it pays at the level it hits exactly). None: not set.
struct PlayMoney {
    std::optional<long long> price;                                 // per column
    std::array<std::optional<long long>, kColumnSize + 1> prizes{}; // by level, 4..8
    bool hasPrizes() const;
};

// The cost of one play of `columns` columns; nothing without a price.
std::optional<double> playCost(const PlayValue& v, const PlayMoney& money);
// The expected return of one play: each level's prize times the columns
// expected at that level (a level without prize pays nothing); nothing
// without prizes.
std::optional<double> expectedReturn(const PlayValue& v, const PlayMoney& money);

// "8=1000000,7=5000,6=100,5=10,4=2" (levels in any order, each at most
// once, amounts as parseEuroCents() reads them, a point or a comma within
// an amount): the prizes; nothing when the text is no such list.
std::optional<std::array<std::optional<long long>, kColumnSize + 1>> parsePrizes(std::string_view text);

// ---- Money over the archive ----------------------------------------------

// What the columns would have cost and won over the archived draws, one
// play of every column on each: a column pays the prize of the level it
// hits exactly.
struct ArchiveMoney {
    long long draws = 0;
    // Plays (a column on a draw) that hit exactly h numbers, h = 4..8.
    std::array<long long, kColumnSize + 1> winningPlays{};
    double cost = 0; // cents
    double won = 0;  // cents
    double balance() const { return won - cost; }
};

// Nothing unless a price and at least one prize are set.
std::optional<ArchiveMoney> archiveMoney(std::span<const std::uint32_t> columns, std::span<const std::uint32_t> draws,
                                         const PlayMoney& money);

// The lines CONTROLLO VINCITE adds on the whole archive.
std::vector<std::string> archiveMoneyLines(const ArchiveMoney& m, const PlayMoney& money, int columns);

// The tables as the player reads them (what COPIA copies and STAMPA
// prints), one line each; `source` names where the columns come from.
std::vector<std::string> playValueLines(const PlayValue& v, const PlayMoney& money, const std::string& source);

} // namespace trelivo
