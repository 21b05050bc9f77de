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

} // namespace avx512

#pragma GCC pop_options

bool haveLaneCounts()
{
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512cd")
        && __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512bitalg");
}

} // namespace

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
