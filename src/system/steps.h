#pragma once

// The steps of the filter chain, in chain order. Every column of a run goes
// through them in this order; the first step that rejects it counts it under
// the step's category, and a column that passes them all is accepted. The
// chain's bounds, the lane kernels' failure bits and the run's categories
// are all derived from this one table.
//
// With an empty archive the three steps that compare with it (newest
// coupon, quintets, whole archive) pass every column.

#include "system/settings.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace trelivo {

// Bit s of a column's failure word is step s, so the lowest set bit is the
// first failing step.
enum Step : int {
    StepZona1,      // numbers in 1..8
    StepZona2,      // 9..16
    StepZona3,      // 17..24
    StepZona4,      // 25..32
    StepPari,       // even numbers
    StepEguali,     // equal zones (no bounds)
    StepSpeculari,  // mirrored zones (no bounds)
    StepConfprec,   // numbers shared with the newest coupon
    StepQuintine,   // quintets agreeing with the newest coupon
    StepVuoti,      // largest empty stretch
    StepForma,      // run shape (no bounds: the allowed shapes)
    StepSomma,      // sum
    StepIntsing,    // single interruptions
    StepIntdopp,    // double
    StepInttrip,    // triple
    StepIntquad,    // quadruple
    StepArchivio,   // numbers shared with some coupon of the archive
    kStepCount,
};

constexpr int kNoBound = -1;
// The shape step's category depends on the shape: 6 + class for classes 0..7
// whose box is unchecked, kCategoryOtherShapes for classes 8..11.
constexpr int kCategoryByShape = -1;
constexpr int kCategoryOtherShapes = 14;

struct StepInfo {
    Step step;
    int category;
    int lo; // bound indices in limitifiltri, kNoBound for a step without bounds
    int hi;
};

inline constexpr std::array<StepInfo, kStepCount> kChainSteps = {{
    {StepZona1, 0, Zona1Min, Zona1Max},
    {StepZona2, 1, Zona2Min, Zona2Max},
    {StepZona3, 2, Zona3Min, Zona3Max},
    {StepZona4, 3, Zona4Min, Zona4Max},
    {StepPari, 18, PariMin, PariMax},
    {StepEguali, 4, kNoBound, kNoBound},
    {StepSpeculari, 5, kNoBound, kNoBound},
    {StepConfprec, 20, ConfprecMin, ConfprecMax},
    {StepQuintine, 21, QuintineMin, QuintineMax},
    {StepVuoti, 23, VuotiMin, VuotiMax},
    {StepForma, kCategoryByShape, kNoBound, kNoBound},
    {StepSomma, 19, SommaMin, SommaMax},
    {StepIntsing, 15, IntsingMin, IntsingMax},
    {StepIntdopp, 16, IntdoppMin, IntdoppMax},
    {StepInttrip, 17, InttripMin, InttripMax},
    {StepIntquad, 17, IntquadMin, IntquadMax},
    {StepArchivio, 22, ComuniMin, ComuniMax},
}};

constexpr bool stepsInBitOrder()
{
    for (int s = 0; s < kStepCount; ++s)
        if (kChainSteps[static_cast<std::size_t>(s)].step != s)
            return false;
    return true;
}
static_assert(stepsInBitOrder(), "row s of the table is the step of bit s");
// The lane kernels compare the four zones byte-wise into bits 0..3, and
// leave the whole-archive step (the last one) to the archive kernels.
static_assert(StepZona1 == 0 && StepZona2 == 1 && StepZona3 == 2 && StepZona4 == 3);
static_assert(StepArchivio == kStepCount - 1);
static_assert(kStepCount <= 32, "one failure word holds every step");

constexpr std::uint32_t stepBit(Step s) { return std::uint32_t{1} << s; }

// The category of each step, kCategoryByShape for the shape step.
inline constexpr std::array<int, kStepCount> kCategoryOfStep = [] {
    std::array<int, kStepCount> c{};
    for (const StepInfo& s : kChainSteps)
        c[static_cast<std::size_t>(s.step)] = s.category;
    return c;
}();

} // namespace trelivo
