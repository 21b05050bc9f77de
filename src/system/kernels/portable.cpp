// The kernels every processor runs: plain C++ on the compiler's generic
// 16-byte vectors, built like the rest of the program for the
// architecture's baseline. Other processors than x86 run only these.

#include "system/kernels.h"
#include "system/steps.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace trelivo::detail {

namespace {

namespace portable {

using U = std::uint32_t __attribute__((vector_size(16)));
using I = std::int32_t __attribute__((vector_size(16)));
using B = std::int8_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(16)));

// Indices below 16 only, as the kernel uses it.
[[gnu::always_inline]] inline U shuffleBytes(U table, U indices)
{
#if defined(__clang__)
    const Bytes t = (Bytes)table, i = (Bytes)indices;
    Bytes r;
    for (int k = 0; k < 16; ++k)
        r[k] = t[i[k] & 15];
    return (U)r;
#else
    return (U)__builtin_shuffle((Bytes)table, (Bytes)indices);
#endif
}

[[gnu::always_inline]] inline bool everyLaneSet(U v)
{
    return v[0] != 0 && v[1] != 0 && v[2] != 0 && v[3] != 0;
}

#include "system/kernels/lanes.inc"

using W = std::uint64_t __attribute__((vector_size(16)));

#include "system/kernels/archiveadders.inc"
// A column's bits without the popcount instruction: at most eight of
// them, summed by bytes.
[[gnu::always_inline]] inline int countBits(std::uint32_t x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    x += x >> 8;
    return static_cast<int>((x + (x >> 16)) & 0x3Fu);
}

#include "system/kernels/settle.inc"
#include "system/kernels/pairs.inc"

} // namespace portable

} // namespace

constinit const Kernels kPortableKernels{VectorSet::Portable, &portable::kernel, nullptr, &portable::settle, &portable::pickArchive, &portable::pairCounts};

} // namespace trelivo::detail
