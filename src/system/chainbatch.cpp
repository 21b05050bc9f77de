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

LaneKernel laneKernel(bool)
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

} // namespace

LaneKernel laneKernel(bool allowWideVectors)
{
    __builtin_cpu_init();
    return allowWideVectors && __builtin_cpu_supports("avx2") ? &wide::kernel : &base::kernel;
}

#endif

} // namespace trelivo::detail
