// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/kernels.h"

#include <array>

namespace trelivo {

const char* vectorSetName(VectorSet v)
{
    switch (v) {
    case VectorSet::Portable: return "portable";
    case VectorSet::Sse42: return "sse42";
    case VectorSet::Avx2: return "avx2";
    case VectorSet::Avx512: return "avx512";
    }
    return "?";
}

namespace detail {

namespace {

constexpr int kSets = static_cast<int>(kWidestVectorSet) + 1;

// The kernels of every set the processor has, by VectorSet; null for the
// others. The portable kernels run everywhere.
std::array<const Kernels*, kSets> presentKernels()
{
    std::array<const Kernels*, kSets> k{};
    const auto add = [&k](const Kernels& kernels, bool present) {
        if (present)
            k[static_cast<std::size_t>(kernels.set)] = &kernels;
    };
    add(kPortableKernels, true);
#if TRELIVO_X86_KERNELS
    // The features are those the file's flags let the compiler use, the
    // narrower sets' included (every x86 processor with AVX2 has SSE4.2).
    __builtin_cpu_init();
    const bool sse42 = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("sse4.2");
    const bool avx2 = sse42 && __builtin_cpu_supports("avx2");
    add(kSse42Kernels, sse42);
    add(kAvx2Kernels, avx2);
    add(kAvx512Kernels, avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                            && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512cd")
                            && __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512bitalg")
                            && __builtin_cpu_supports("gfni"));
#endif
    return k;
}

} // namespace

const Kernels& kernelsFor(VectorSet widest)
{
    static const std::array<const Kernels*, kSets> present = presentKernels();
    for (int s = static_cast<int>(widest); s > 0; --s)
        if (s < kSets && present[static_cast<std::size_t>(s)])
            return *present[static_cast<std::size_t>(s)];
    return kPortableKernels;
}

} // namespace detail

} // namespace trelivo
