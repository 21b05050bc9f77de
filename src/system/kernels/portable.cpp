// SPDX-License-Identifier: GPL-3.0-or-later
// The kernels every processor runs: plain C++ on the compiler's generic
// 16-byte vectors, built like the rest of the program for the
// architecture's baseline. Other processors than x86 run only these.

#include "system/kernels.h"
#include "system/steps.h"

#include <algorithm>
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
using F = float __attribute__((vector_size(16)));

[[gnu::always_inline]] inline bool everyLaneSet(U v) { return v[0] != 0 && v[1] != 0 && v[2] != 0 && v[3] != 0; }

[[gnu::always_inline]] inline unsigned zeroLanes(U v)
{
    return unsigned{v[0] == 0} | unsigned{v[1] == 0} << 1 | unsigned{v[2] == 0} << 2 | unsigned{v[3] == 0} << 3;
}

// Without a byte shuffle in the baseline (SSE2 has none), the bit counts
// and the shape's look-up are made of shifts, masks and adds.
#define TRELIVO_LANE_COUNTS 1
#define TRELIVO_LANE_NO_SHUFFLE 1

[[gnu::always_inline]] inline U byteCounts(U x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    return (x + (x >> 4)) & 0x0F0F0F0Fu;
}

[[gnu::always_inline]] inline U popcount(U x)
{
    x = byteCounts(x);
    x += x >> 8;
    x += x >> 16;
    return x & 0xFFu;
}

// Index i of a set bit is the sum of its binary digits: 1 for the bits of
// 0xAA, 2 for 0xCC, 4 for 0xF0.
[[gnu::always_inline]] inline U byteIndexSums(U m)
{
    return byteCounts(m & 0xAAAAAAAAu) + (byteCounts(m & 0xCCCCCCCCu) << 1) + (byteCounts(m & 0xF0F0F0F0u) << 2);
}

// 1 << key for key 0..15 from the exponent of a float, as the baseline has
// no lane-wise variable shift.
[[gnu::always_inline]] inline U powerOfTwo(U key) { return (U) __builtin_convertvector((F)((key + 127u) << 23), I); }

[[gnu::always_inline]] inline U shapeRejected(const LaneBounds& b, U key, U quaterne, U quintine)
{
    const U q0 = (U)(quaterne == 0u), q1 = (U)(quaterne == 1u);
    const U Q0 = (U)(quintine == 0u), Q1 = (U)(quintine == 1u);
    const U table = (q0 & Q0 & b.shapeFailBits[0]) | (q1 & Q0 & b.shapeFailBits[1]) | (q0 & Q1 & b.shapeFailBits[2]);
    return table & powerOfTwo(key & 15u);
}

// The shape's category one lane at a time: the portable kernels count
// rejected shapes rarely enough.
[[gnu::always_inline]] inline U shapeCategoryLanes(const LaneBounds& b, U key, U quaterne, U quintine)
{
    U c = {};
    for (int i = 0; i < 4; ++i) {
        const int table = quaterne[i] == 1 ? 1 : quintine[i] == 1 ? 2 : 0;
        const std::uint32_t k = key[i] & 15u;
        c[i] = (b.shapeCategory[static_cast<std::size_t>(table)][k / 4] >> (8 * (k % 4))) & 0xFFu;
    }
    return c;
}

#include "system/kernels/lanes.inc"

#undef TRELIVO_LANE_COUNTS
#undef TRELIVO_LANE_NO_SHUFFLE

using W = std::uint64_t __attribute__((vector_size(16)));
[[gnu::always_inline]] inline bool anyBit(W w) { return (w[0] | w[1]) != 0; }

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
#include "system/kernels/chance.inc"

} // namespace portable

} // namespace

constinit const Kernels kPortableKernels{VectorSet::Portable,     &portable::tallyKernel, &portable::settle,
                                         &portable::pickArchive,  &portable::pairCounts,  &portable::everyStepKernel,
                                         &portable::newestPassing};

} // namespace trelivo::detail
