#include "system/chainbatch.h"

#include "system/chainimpl.h"

#include <cstring>

// TRELIVO_PORTABLE_LANES builds the kernel other processors get (checked on
// x86 by building with it defined).
#if (defined(__x86_64__) || defined(__i386__)) && !defined(TRELIVO_PORTABLE_LANES)
#define TRELIVO_X86_LANES 1
#include <immintrin.h>
#endif

namespace trelivo::detail {

namespace {

#ifndef TRELIVO_X86_LANES

namespace base {

using U = std::uint32_t __attribute__((vector_size(16)));
using I = std::int32_t __attribute__((vector_size(16)));
using B = std::int8_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(16)));

// Indices below 16 only, as the kernel uses it.
[[gnu::always_inline]] inline U shuffleBytes(U table, U indices)
{
    return (U)__builtin_shuffle((Bytes)table, (Bytes)indices);
}

[[gnu::always_inline]] inline bool everyLaneSet(U v)
{
    return v[0] != 0 && v[1] != 0 && v[2] != 0 && v[3] != 0;
}

#include "system/chainlanes.inc"

} // namespace base

} // namespace

RecentKernel recentKernel(VectorSet) { return nullptr; }

LaneKernel laneKernel(VectorSet)
{
    return &base::kernel;
}

#else

namespace base {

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

#include "system/chainlanes.inc"

} // namespace base

#pragma GCC push_options
#pragma GCC target("avx2")

namespace wide {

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

#include "system/chainlanes.inc"

} // namespace wide

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw,avx512vl,avx512cd,avx512vpopcntdq,avx512bitalg")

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

#define TRELIVO_LANE_COUNTS 1

[[gnu::always_inline]] inline U byteCounts(U x)
{
    return (U)_mm512_popcnt_epi8((__m512i)x);
}

[[gnu::always_inline]] inline U popcount(U x)
{
    return (U)_mm512_popcnt_epi32((__m512i)x);
}

// A shift by the leading-zero count; 32 (for 0) shifts everything out.
[[gnu::always_inline]] inline U smear(U x)
{
    return (U)_mm512_maskz_srlv_epi32(0xFFFF, _mm512_set1_epi32(-1), _mm512_lzcnt_epi32((__m512i)x));
}

#include "system/chainlanes.inc"

#undef TRELIVO_LANE_COUNTS

void recent(const std::uint32_t* columns, int n, std::uint32_t* fail, const std::uint32_t* coupons,
            int count, int lo, int hi)
{
    const __m512i loV = _mm512_set1_epi32(lo);
    const __m512i hiV = _mm512_set1_epi32(hi);
    for (int i = 0; i < n; i += 16) {
        const __mmask16 live = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
        const __m512i m = _mm512_maskz_loadu_epi32(live, columns + i);
        const __m512i f = _mm512_maskz_loadu_epi32(live, fail + i);
        const __mmask16 open = _mm512_mask_testn_epi32_mask(live, f, f);
        __mmask16 bad = 0;
        for (int k = 0; k < count && bad != open; ++k) {
            const __m512i common = _mm512_popcnt_epi32(_mm512_and_si512(m, _mm512_set1_epi32(static_cast<int>(coupons[k]))));
            bad |= _mm512_mask_cmplt_epi32_mask(open, common, loV) | _mm512_mask_cmpgt_epi32_mask(open, common, hiV);
        }
        if (bad != 0)
            _mm512_mask_storeu_epi32(fail + i, bad, _mm512_set1_epi32(1 << kStepRecentArchive));
    }
}

} // namespace avx512

#pragma GCC pop_options

bool haveLaneCounts()
{
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512cd")
        && __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512bitalg");
}

} // namespace

RecentKernel recentKernel(VectorSet widest)
{
    __builtin_cpu_init();
    return widest >= VectorSet::Avx512 && haveLaneCounts() ? &avx512::recent : nullptr;
}

LaneKernel laneKernel(VectorSet widest)
{
    __builtin_cpu_init();
    if (widest >= VectorSet::Avx512 && haveLaneCounts())
        return &avx512::kernel;
    if (widest >= VectorSet::Avx2 && __builtin_cpu_supports("avx2"))
        return &wide::kernel;
    return &base::kernel;
}

#endif

} // namespace trelivo::detail
