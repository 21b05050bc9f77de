// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// STATISTICHE NUMERI: the 32 numbers one by one in the archive, each figure
// beside what fair draws give. A fair draw holds each number with chance
// 1/4, so a number is out d draws running with chance (3/4)^d; the longest
// stretch a number stays out over an archive has an exact chance by a
// recursion over the coupons; what holds for some one of the 32 numbers,
// for the most and least frequent pair, is estimated by simulated fair
// archives of the same length from a fixed seed (the same figures every
// time), with its margin.

#include "common/numbers.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace trelivo {

// Simulated fair archives behind the figures for "some number" and the
// pairs; the seed is fixed.
constexpr int kNumberSimulations = 2000;
// The frequency test needs at least this many coupons (each number is then
// expected at least 5 times).
constexpr int kChiSquareMinCoupons = 20;
// Pairs shown at each end.
constexpr int kPairsShown = 20;

// A simulated chance with its 95% interval (Wilson).
struct SimulatedChance {
    double p = 0;
    double low = 0;
    double high = 0;
};

struct NumberRow {
    int number = 0;
    int drawn = 0;       // coupons that hold it
    double share = 0;    // drawn / coupons
    double expected = 0; // coupons × 8 / 32
    int delay = 0;       // coupons since it was last drawn (0: in the newest); all of them if never
    bool neverDrawn = false;
    double delayChance = 0; // (3/4)^delay
    int longestDelay = 0;   // the longest stretch of coupons without it
    // A fair archive of as many coupons gives this number a longest delay at
    // least as long: exact.
    double longestChance = 0;
    // ... gives some one of the 32 numbers one at least as long: simulated.
    SimulatedChance anyLongestChance;
};

struct DelayRow {
    int delay = 0;       // at least this many coupons
    int numbers = 0;     // numbers of the archive with a current delay at least this
    double expected = 0; // what chance gives, on average: 32 × (3/4)^delay
};

struct PairRow {
    int first = 0;
    int second = 0;
    int count = 0;
};

struct NumberStats {
    int coupons = 0;
    std::array<NumberRow, kNumbers> numbers{};
    std::vector<DelayRow> delays;
    double pairExpected = 0;    // coupons × 28 / 496
    std::vector<PairRow> most;  // the 20 most frequent pairs, most first
    std::vector<PairRow> least; // the 20 least frequent, least first
    // A fair archive's most frequent pair is at least as frequent as `most`'s
    // first; its least frequent at most as frequent as `least`'s first.
    SimulatedChance mostChance;
    SimulatedChance leastChance;
    // The chi-square of the 32 frequencies scaled by 31/24 (each coupon holds
    // 8 distinct numbers, so the plain sum has mean 24, not 31) and its
    // p-value on 31 degrees of freedom; none under 20 coupons.
    std::optional<double> chiSquare;
    std::optional<double> pValue;
};

// The statistics of the coupons, oldest first. `threads`: 0 for the
// processors available; the figures are the same on any number.
NumberStats numberStats(std::span<const Column> coupons, int threads = 0);

// The chance that a number drawn with chance 1/4 in each of n coupons stays
// out at least `longest` coupons running somewhere among them (exact).
double longestDelayChance(int n, int longest);

// The upper tail of the chi-square distribution with `df` degrees of freedom.
double chiSquareTail(double x, int df);

// The table's column headings and one row's cells, as shown.
std::vector<std::string> numberHeadings();
std::vector<std::string> numberCells(const NumberRow& row, int coupons);

// The one sentence about the test, or why there is none.
std::string chiSquareSentence(const NumberStats& s);

// The heading lines; the lines after the table (what its columns mean, the
// delays, the pairs, the test).
std::vector<std::string> numberStatsIntro(const NumberStats& s);
std::vector<std::string> numberStatsNotes(const NumberStats& s);

// Everything as text, one line each (what COPIA copies): the heading, the
// table, the notes.
std::vector<std::string> numberStatsLines(const NumberStats& s);

} // namespace trelivo
