// SPDX-License-Identifier: GPL-3.0-or-later
// The kernels for x86 processors with AVX-512 and its lane-wise bit counts
// (F, BW, VL, CD, VPOPCNTDQ, BITALG) and GFNI: sixteen columns at a time
// (kernels/lanes512.inc), and the whole-archive adders on 256 coupons with
// three-input logic, which takes half the instructions. Built with those
// flags (src/CMakeLists.txt); chosen by kernelsFor() only where the
// processor has them all.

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

#include "system/kernels/lanes512.inc"

// 256 coupons at a time as with AVX2: the compiler turns the adders'
// and/or/xor chains into three-input logic.
using W = std::uint64_t __attribute__((vector_size(32)));
[[gnu::always_inline]] inline bool anyBit(W w) { return !_mm256_testz_si256((__m256i)w, (__m256i)w); }

#include "system/kernels/archiveadders.inc"
[[gnu::always_inline]] inline int countBits(std::uint32_t x) { return __builtin_popcount(x); }
// The lane type and the lanes of v that are zero, as bits (for settle.inc).
using U = std::uint32_t __attribute__((vector_size(64)));
[[gnu::always_inline]] inline unsigned zeroLanes(U v) { return _mm512_testn_epi32_mask((__m512i)v, (__m512i)v); }

#include "system/kernels/settle.inc"
#include "system/kernels/pairs.inc"

} // namespace avx512

} // namespace

constinit const Kernels kAvx512Kernels{VectorSet::Avx512,     &avx512::tallyKernel, &avx512::settle,
                                       &avx512::pickArchive,  &avx512::pairCounts,  &avx512::everyStepKernel,
                                       &avx512::newestPassing};

} // namespace trelivo::detail
