// SPDX-License-Identifier: GPL-3.0-or-later
// The kernels for x86 processors with AVX2: eight columns at a time, 256
// coupons at a time. Built with those flags (src/CMakeLists.txt); chosen by
// kernelsFor() only where the processor has them.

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

namespace avx2 {

using U = std::uint32_t __attribute__((vector_size(32)));
using I = std::int32_t __attribute__((vector_size(32)));
using B = std::int8_t __attribute__((vector_size(32)));

[[gnu::always_inline]] inline U shuffleBytes(U table, U indices)
{
    return (U)_mm256_shuffle_epi8((__m256i)table, (__m256i)indices);
}

[[gnu::always_inline]] inline bool everyLaneSet(U v)
{
    const U zero = (U)(v == 0u);
    return _mm256_testz_si256((__m256i)zero, (__m256i)zero);
}

[[gnu::always_inline]] inline unsigned zeroLanes(U v)
{
    return static_cast<unsigned>(_mm256_movemask_ps((__m256)(v == 0u)));
}

// The lanes' byte sums by multiply-adds (SSSE3 and SSE2 instructions).
#define TRELIVO_LANE_MADD 1

[[gnu::always_inline]] inline U addBytePairs(U x, U w) { return (U)_mm256_maddubs_epi16((__m256i)x, (__m256i)w); }

[[gnu::always_inline]] inline U addHalfPairs(U x, U w) { return (U)_mm256_madd_epi16((__m256i)x, (__m256i)w); }

#include "system/kernels/lanes.inc"

#undef TRELIVO_LANE_MADD

using W = std::uint64_t __attribute__((vector_size(32)));
[[gnu::always_inline]] inline bool anyBit(W w) { return !_mm256_testz_si256((__m256i)w, (__m256i)w); }

#include "system/kernels/archiveadders.inc"
[[gnu::always_inline]] inline int countBits(std::uint32_t x) { return __builtin_popcount(x); }

#include "system/kernels/settle.inc"
#include "system/kernels/pairs.inc"
#include "system/kernels/chance.inc"

} // namespace avx2

} // namespace

constinit const Kernels kAvx2Kernels{VectorSet::Avx2,   &avx2::tallyKernel,     &avx2::settle,       &avx2::pickArchive,
                                     &avx2::pairCounts, &avx2::everyStepKernel, &avx2::newestPassing};

} // namespace trelivo::detail
