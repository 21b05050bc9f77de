// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of the filter chain, in chain order: the one table every other
// part derives from. Every column of a run goes through the steps in this
// order; the first step that rejects it counts it under the step's
// category, and a column that passes them all is accepted.
//
// A step is named by its bit: bit s of a column's failure word says that
// step s rejects it, so the lowest set bit is the first failing step. The
// chain's bound tables (chain.cpp), the lanes' failure bits
// (kernels/lanes.inc, kernels/lanes512.inc) and the run's categories
// (kernels/settle.inc) all come from here.
//
// With an empty archive the three steps that compare with it (newest
// coupon, quintets, whole archive) pass every column.
//
// A new filter category with a pair of bounds takes, besides its row here:
//   1. common/categories.h, .cpp: the category and its name on the
//      statistics panel, and ui/statspanel.cpp: where its label stands;
//   2. system/settings.h: its two indices in limitifiltri and their initial
//      values; system/bounds.h: its row (captions, values its buttons
//      show), from which the panel's buttons, the bounds' names in files and
//      messages, the clicks' stepping and PROPONI LIMITI take it;
//      ui/filterpanel.cpp: the sub-panel that shows the row;
//   3. the feature: system/features.h, .cpp (on a column) and
//      system/maskfeatures.h (on a number set);
//   4. the step's test: its failure table in chainimpl.h and chain.cpp
//      (boundTable, judgeColumn), and for a batch in chainbatch.h,
//      kernels/lanes.inc (one body for the narrower instruction sets) and
//      kernels/lanes512.inc (AVX-512's own); the run, the back-test and the
//      chance levels (chancelevels.cpp) take the rest from this table;
//   5. the statistics: stats/analysis.cpp (statistic and caption),
//      stats/reports.cpp (report), stats/charts.cpp (chart) and
//      stats/proposal.cpp (the coupons' value, columnValue);
//   6. the tests' plain chain, tests/system/run_reference.h.

#include "common/categories.h"
#include "system/bounds.h"
#include "system/settings.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace trelivo {

enum Step : int {
    StepZona1,     // numbers in 1..8
    StepZona2,     // 9..16
    StepZona3,     // 17..24
    StepZona4,     // 25..32
    StepPari,      // even numbers
    StepEguali,    // equal zones (no bounds)
    StepSpeculari, // mirrored zones (no bounds)
    StepConfprec,  // numbers shared with the newest coupon
    StepQuintine,  // quintets agreeing with the newest coupon
    StepVuoti,     // largest empty stretch
    StepForma,     // run shape (no bounds: the allowed shapes)
    StepSomma,     // sum
    StepIntsing,   // single interruptions
    StepIntdopp,   // double
    StepInttrip,   // triple
    StepIntquad,   // quadruple
    StepArchivio,  // numbers shared with some coupon of the archive
    kStepCount,
};

// A step without bounds.
constexpr int kNoBound = -1;
// The shape step's category depends on the shape: shapeCategory(class) for
// the classes 0..7 whose box is unchecked, AltreCombinazioni for 8..11.
constexpr int kCategoryByShape = -1;

struct StepInfo {
    Step step;
    int category; // a Category, or kCategoryByShape
    int lo;       // indices of the step's bounds in limitifiltri, or kNoBound
    int hi;
};

inline constexpr std::array<StepInfo, kStepCount> kChainSteps = {{
    {StepZona1, Zona1, Zona1Min, Zona1Max},
    {StepZona2, Zona2, Zona2Min, Zona2Max},
    {StepZona3, Zona3, Zona3Min, Zona3Max},
    {StepZona4, Zona4, Zona4Min, Zona4Max},
    {StepPari, PariDispari, PariMin, PariMax},
    {StepEguali, ZoneEguali, kNoBound, kNoBound},
    {StepSpeculari, ZoneSpeculari, kNoBound, kNoBound},
    {StepConfprec, ConfPrec, ConfprecMin, ConfprecMax},
    {StepQuintine, QuintinePrec, QuintineMin, QuintineMax},
    {StepVuoti, MaxVuoti, VuotiMin, VuotiMax},
    {StepForma, kCategoryByShape, kNoBound, kNoBound},
    {StepSomma, Somme, SommaMin, SommaMax},
    {StepIntsing, IntSing, IntsingMin, IntsingMax},
    {StepIntdopp, IntDopp, IntdoppMin, IntdoppMax},
    {StepInttrip, IntTripQuad, InttripMin, InttripMax},
    {StepIntquad, IntTripQuad, IntquadMin, IntquadMax},
    {StepArchivio, ConfTotale, ComuniMin, ComuniMax},
}};

constexpr const StepInfo& stepInfo(Step s) { return kChainSteps[static_cast<std::size_t>(s)]; }

constexpr std::uint32_t stepBit(Step s) { return std::uint32_t{1} << s; }

namespace detail {

constexpr bool stepsInBitOrder()
{
    for (int s = 0; s < kStepCount; ++s)
        if (kChainSteps[static_cast<std::size_t>(s)].step != s)
            return false;
    return true;
}

// Each step's bounds are one pair of the bounds' table, its lower bound and
// its upper one, and every pair belongs to some step.
constexpr bool boundsArePairs()
{
    std::uint32_t used = 0;
    for (const StepInfo& s : kChainSteps) {
        if ((s.lo == kNoBound) != (s.hi == kNoBound))
            return false;
        if (s.lo == kNoBound)
            continue;
        if (s.lo < 0 || s.lo >= kBounds || boundPair(s.lo).lower != s.lo || boundPair(s.lo).upper != s.hi)
            return false;
        used |= std::uint32_t{1} << pairOfBound(s.lo);
    }
    return used == (std::uint32_t{1} << kBoundPairs) - 1;
}

} // namespace detail

static_assert(detail::stepsInBitOrder(), "row s of the table is the step of bit s");
static_assert(detail::boundsArePairs(), "a step's bounds are the lower and upper of one pair of bounds.h, "
                                        "and every pair has its step");
static_assert(kStepCount <= 32, "one failure word holds every step");
// The lanes compare the four zones byte by byte into bits 0..3, consecutive
// like the zones' bounds; they compute every step but the whole-archive
// one, which must come last (the archive kernels take the survivors).
static_assert(StepZona1 == 0 && StepZona4 == 3);
static_assert(stepInfo(StepZona2).lo == Zona1Min + 2 && stepInfo(StepZona4).lo == Zona1Min + 6);
static_assert(stepInfo(StepIntquad).lo == IntsingMin + 6 && stepInfo(StepIntsing).hi == IntsingMax);
static_assert(StepArchivio == kStepCount - 1);

// The category of each step, kCategoryByShape for the shape step.
inline constexpr std::array<int, kStepCount> kCategoryOfStep = [] {
    std::array<int, kStepCount> c{};
    for (const StepInfo& s : kChainSteps)
        c[static_cast<std::size_t>(s.step)] = s.category;
    return c;
}();

// The categories in the order the chain reaches them, derived from the
// step table: the shape step stands for TutteSingole to CoppiaQuaterna and
// then AltreCombinazioni (a column fails at most one of them), and a
// category of two steps (IntTripQuad) comes once, at its first step. The
// first of a column's rejecting categories in this order is the chain's
// verdict.
inline constexpr std::array<int, kCategories> kCategoryChainOrder = [] {
    std::array<int, kCategories> order{};
    std::size_t n = 0;
    std::uint32_t seen = 0;
    const auto add = [&](int category) {
        if (!((seen >> category) & 1u)) {
            seen |= std::uint32_t{1} << category;
            order[n++] = category;
        }
    };
    for (const StepInfo& s : kChainSteps) {
        if (s.category != kCategoryByShape) {
            add(s.category);
            continue;
        }
        for (int shape = 0; shape < kShapes; ++shape)
            add(shapeCategory(shape));
        add(AltreCombinazioni);
    }
    return order;
}();

namespace detail {

constexpr bool chainOrderNamesEveryCategory()
{
    std::uint32_t seen = 0;
    for (int c : kCategoryChainOrder)
        seen |= std::uint32_t{1} << c;
    return seen == (std::uint32_t{1} << kCategories) - 1;
}

} // namespace detail

static_assert(detail::chainOrderNamesEveryCategory(), "every category has its place in the chain order");

// The chain's verdict from the categories whose own tests reject a column
// (bit c for category c): the first of them in chain order, or -1 when
// there is none.
constexpr int firstInChainOrder(std::uint32_t categories)
{
    for (int c : kCategoryChainOrder)
        if ((categories >> c) & 1u)
            return c;
    return -1;
}

} // namespace trelivo
