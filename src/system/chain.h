// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The filter chain: every column of a run goes through its steps in a fixed
// order; the first failing step counts the column under its category, a
// column that passes them all is stored as accepted. The steps, their
// order, categories and bounds: steps.h.

#include "common/numbers.h"
#include "system/settings.h"
#include "system/vectorset.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace trelivo {

// The run works with at most this many accepted columns; the one after them
// is still stored, and the run stops there.
constexpr int kAcceptedLimit = 500;
constexpr int kAccepted = -1;

using Elim = std::array<std::int64_t, kCategories>;

// What a run leaves for the window.
struct RunResult {
    Elim elim{};                // rejected columns per category
    int colfin = 0;             // accepted columns
    std::vector<Column> colris; // the accepted columns in acceptance order (up to 501)
    bool stopped = false;       // the 501st column was accepted and the run ended there
    std::int64_t taken = 0;     // combinations taken
};

// The chain prepared for one run from the panel's settings and the archive
// (oldest first, the newest last). Holds its own copy of what it needs; the
// arguments may go away after construction.
class FilterChain {
public:
    // `widest` caps the instruction set of the whole-archive test and of the
    // run's lane kernel (tests compare them all).
    FilterChain(const FilterSettings& settings, std::span<const Column> archive, VectorSet widest = kWidestVectorSet);
    ~FilterChain();
    FilterChain(const FilterChain&) = delete;
    FilterChain& operator=(const FilterChain&) = delete;

    // The category of the first step that rejects the column (given as its
    // number set, bit n - 1 for number n, eight bits set), or kAccepted.
    // The scalar chain, one column at a time: the plain reference the tests
    // hold the run's kernels to. Every run, of any system, judges its
    // columns with those kernels (run.h), never with this.
    int judge(std::uint32_t column) const;

    // Every category whose own test rejects each column, without stopping at
    // the first that fails: bit c of categories[i] for category c, columns
    // as judge() takes them (the same lanes and whole-archive test as a
    // run). The first set bit in chain order (firstInChainOrder, steps.h) is
    // judge()'s verdict. The back-test and the chance levels read it.
    void rejectingCategories(std::span<const std::uint32_t> columns, std::span<std::uint32_t> categories) const;

    // The first coupon of the archive, in archive order, whose common count
    // with the column is out of the conf.totale bounds, or -1.
    int firstFailingCoupon(std::uint32_t column) const;

    // The instruction set of the kernels this chain uses: the widest the
    // processor has, up to `widest`.
    VectorSet vectorSet() const;

    // What the judgement reads, prepared from the settings and the archive
    // (defined in chainimpl.h, for the run's inlined loop).
    struct Tables;
    const Tables& tables() const { return *t_; }

private:
    Tables* t_;
};

// One call of the scalar chain (judge()), for the tests: counts the column
// under its category, or stores it in r.colris and raises r.colfin. Returns true when the stored column was
// the 501st, after which the caller takes no further column (r.stopped is
// then set).
bool colonnafiltro(const FilterChain& chain, std::uint32_t column, RunResult& r);

} // namespace trelivo
