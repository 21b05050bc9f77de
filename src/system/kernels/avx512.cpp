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

void recent(const std::uint32_t* columns, int n, std::uint32_t* fail, const std::uint32_t* coupons, int count, int lo,
            int hi)
{
    const __m512i loV = _mm512_set1_epi32(lo);
    const __m512i hiV = _mm512_set1_epi32(hi);
    const __m512i failed = _mm512_set1_epi32(static_cast<int>(stepBit(StepArchivio)));
    for (int i = 0; i < n; i += 16) {
        const __mmask16 live = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
        const __m512i m = _mm512_maskz_loadu_epi32(live, columns + i);
        const __m512i f = _mm512_maskz_loadu_epi32(live, fail + i);
        const __mmask16 open = _mm512_mask_testn_epi32_mask(live, f, f);
        __mmask16 bad = 0;
        for (int k = 0; k < count && bad != open; ++k) {
            const __m512i coupon = _mm512_set1_epi32(static_cast<int>(coupons[k]));
            const __m512i common = _mm512_popcnt_epi32(_mm512_and_si512(m, coupon));
            bad |= _mm512_mask_cmplt_epi32_mask(open, common, loV);
            bad |= _mm512_mask_cmpgt_epi32_mask(open, common, hiV);
        }
        if (bad != 0)
            _mm512_mask_storeu_epi32(fail + i, bad, failed);
    }
}

// 256 coupons at a time as with AVX2: the compiler turns the adders'
// and/or/xor chains into three-input logic.
using W = std::uint64_t __attribute__((vector_size(32)));

#include "system/kernels/archiveadders.inc"
[[gnu::always_inline]] inline int countBits(std::uint32_t x) { return __builtin_popcount(x); }

#include "system/kernels/settle.inc"
#include "system/kernels/pairs.inc"

} // namespace avx512

} // namespace

constinit const Kernels kAvx512Kernels{VectorSet::Avx512,        &avx512::tallyKernel,  &avx512::recent,
                                       &avx512::settle,          &avx512::pickArchive,  &avx512::pairCounts,
                                       &avx512::everyStepKernel, &avx512::newestPassing};

} // namespace trelivo::detail
