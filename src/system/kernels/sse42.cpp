// SPDX-License-Identifier: GPL-3.0-or-later
// The kernels for x86 processors with SSE4.2 and popcount (x86-64 v2):
// four columns at a time, 128 coupons at a time. Built with those flags
// (src/CMakeLists.txt); chosen by kernelsFor() only where the processor has
// them.

#include "system/kernels.h"
#include "system/steps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include <immintrin.h>

namespace trelivo::detail {

namespace {

namespace sse42 {

using U = std::uint32_t __attribute__((vector_size(16)));
using I = std::int32_t __attribute__((vector_size(16)));
using B = std::int8_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline U shuffleBytes(U table, U indices)
{
    return (U)_mm_shuffle_epi8((__m128i)table, (__m128i)indices);
}

[[gnu::always_inline]] inline bool everyLaneSet(U v)
{
    const U zero = (U)(v == 0u);
    return _mm_testz_si128((__m128i)zero, (__m128i)zero);
}

[[gnu::always_inline]] inline unsigned zeroLanes(U v)
{
    return static_cast<unsigned>(_mm_movemask_ps((__m128)(v == 0u)));
}

// The lanes' byte sums by multiply-adds (SSSE3 and SSE2 instructions).
#define TRELIVO_LANE_MADD 1

[[gnu::always_inline]] inline U addBytePairs(U x, U w) { return (U)_mm_maddubs_epi16((__m128i)x, (__m128i)w); }

[[gnu::always_inline]] inline U addHalfPairs(U x, U w) { return (U)_mm_madd_epi16((__m128i)x, (__m128i)w); }

#include "system/kernels/lanes.inc"

#undef TRELIVO_LANE_MADD

using W = std::uint64_t __attribute__((vector_size(16)));
[[gnu::always_inline]] inline bool anyBit(W w) { return !_mm_testz_si128((__m128i)w, (__m128i)w); }

#include "system/kernels/archiveadders.inc"
[[gnu::always_inline]] inline int countBits(std::uint32_t x) { return __builtin_popcount(x); }

#include "system/kernels/settle.inc"
#include "system/kernels/pairs.inc"
#include "system/kernels/chance.inc"

} // namespace sse42

} // namespace

constinit const Kernels kSse42Kernels{VectorSet::Sse42,     &sse42::tallyKernel, &sse42::settle,
                                      &sse42::pickArchive,  &sse42::pairCounts,  &sse42::everyStepKernel,
                                      &sse42::newestPassing};

} // namespace trelivo::detail
