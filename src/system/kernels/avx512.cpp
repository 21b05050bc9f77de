// SPDX-License-Identifier: GPL-3.0-or-later
// The kernels for x86 processors with AVX-512 and its lane-wise bit counts
// (F, BW, VL, CD, VPOPCNTDQ, BITALG): sixteen columns at a time, and the
// whole-archive adders on 256 coupons with three-input logic, which takes
// half the instructions. Built with those flags (src/CMakeLists.txt);
// chosen by kernelsFor() only where the processor has them all.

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

namespace avx512 {

using U = std::uint32_t __attribute__((vector_size(64)));
using I = std::int32_t __attribute__((vector_size(64)));
using B = std::int8_t __attribute__((vector_size(64)));

[[gnu::always_inline]] inline U shuffleBytes(U table, U indices)
{
    return (U)_mm512_shuffle_epi8((__m512i)table, (__m512i)indices);
}

[[gnu::always_inline]] inline bool everyLaneSet(U v)
{
    return _mm512_test_epi32_mask((__m512i)v, (__m512i)v) == 0xFFFF;
}

[[gnu::always_inline]] inline unsigned zeroLanes(U v) { return _mm512_testn_epi32_mask((__m512i)v, (__m512i)v); }

#define TRELIVO_LANE_COUNTS 1
#define TRELIVO_LANE_SMEAR 1

[[gnu::always_inline]] inline U byteCounts(U x) { return (U)_mm512_popcnt_epi8((__m512i)x); }

[[gnu::always_inline]] inline U popcount(U x) { return (U)_mm512_popcnt_epi32((__m512i)x); }

// A shift by the leading-zero count; 32 (for 0) shifts everything out.
[[gnu::always_inline]] inline U smear(U x)
{
    return (U)_mm512_maskz_srlv_epi32(0xFFFF, _mm512_set1_epi32(-1), _mm512_lzcnt_epi32((__m512i)x));
}

#include "system/kernels/lanes.inc"

#undef TRELIVO_LANE_COUNTS
#undef TRELIVO_LANE_SMEAR

// 256 coupons at a time as with AVX2: the compiler turns the adders'
// and/or/xor chains into three-input logic.
using W = std::uint64_t __attribute__((vector_size(32)));

#include "system/kernels/archiveadders.inc"
[[gnu::always_inline]] inline int countBits(std::uint32_t x) { return __builtin_popcount(x); }

#include "system/kernels/settle.inc"
#include "system/kernels/pairs.inc"
#include "system/kernels/chance.inc"

} // namespace avx512

} // namespace

constinit const Kernels kAvx512Kernels{VectorSet::Avx512,     &avx512::tallyKernel, &avx512::settle,
                                       &avx512::pickArchive,  &avx512::pairCounts,  &avx512::everyStepKernel,
                                       &avx512::newestPassing};

} // namespace trelivo::detail
