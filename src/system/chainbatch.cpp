#include "system/chainbatch.h"

#include "system/chainimpl.h"

#include <cstring>

namespace trelivo::detail {

namespace {

// As in archivetest.cpp: the helpers are always inlined into kernels built
// for their vector width.
#pragma GCC diagnostic ignored "-Wpsabi"

using U4 = std::uint32_t __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));
using B4 = std::int8_t __attribute__((vector_size(16)));
using U8 = std::uint32_t __attribute__((vector_size(32)));
using I8 = std::int32_t __attribute__((vector_size(32)));
using B8 = std::int8_t __attribute__((vector_size(32)));

template <class U>
[[gnu::always_inline]] inline U byteCounts(U x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    return (x + (x >> 4)) & 0x0F0F0F0Fu;
}

template <class U>
[[gnu::always_inline]] inline U sumBytes(U x)
{
    x += x >> 8;
    x += x >> 16;
    return x & 0xFFu;
}

template <class U>
[[gnu::always_inline]] inline U popcount(U x)
{
    return sumBytes(byteCounts(x));
}

// Every bit at or below the highest set bit.
template <class U>
[[gnu::always_inline]] inline U smear(U x)
{
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x;
}

// All-ones lanes where v lies outside lo..hi.
template <class U, class I>
[[gnu::always_inline]] inline U outside(U v, std::int32_t lo, std::int32_t hi)
{
    const I s = (I)v;
    return (U)((s < lo) | (s > hi));
}

template <class U>
[[gnu::always_inline]] inline U gapRun(U gaps, std::uint32_t orMask, std::uint32_t andMask,
                                       const std::array<int, 5>& shifts)
{
    U x = (gaps | orMask) & andMask;
    for (int s : shifts)
        x &= x >> s;
    return x;
}

template <class U, class I, class B>
[[gnu::always_inline]] inline void lanes(const LaneBounds& b, U m, U& fail, U& shape)
{
    const U zero = m ^ m;
    const U bc = byteCounts(m); // zona1..zona4, one per byte

    // Zones: byte-wise bound tests, one failure bit per zone.
    const B zb = (B)bc;
    const B zlo = (B)(zero + b.zoneLo);
    const B zhi = (B)(zero + b.zoneHi);
    U zf = (U)((zb < zlo) | (zb > zhi)) & 0x08040201u;
    zf = (zf | (zf >> 8) | (zf >> 16) | (zf >> 24)) & 0xFu;
    U f = zf;

    f |= outside<U, I>(popcount(m & 0xAAAAAAAAu), b.pariLo, b.pariHi) & (1u << StepPari);

    const U z1 = m & 0xFFu;
    const U z2 = m & 0xFF00u;
    const U m4 = m & 0xFF000000u;
    const U eguali = ((U)(z1 != 0) & (U)((z1 << 23) == m4)) | ((U)(z2 != 0) & (U)((z2 << 8) == (m & 0xFF0000u)));
    f |= eguali & (1u << StepEguali);

    // Mirrors 31 - n: the bits of each byte reversed, then moved into place.
    U r = ((m >> 1) & 0x55555555u) | ((m & 0x55555555u) << 1);
    r = ((r >> 2) & 0x33333333u) | ((r & 0x33333333u) << 2);
    r = ((r >> 4) & 0x0F0F0F0Fu) | ((r & 0x0F0F0F0Fu) << 4);
    const U mirror1 = (r & 0xFFu) << 22;
    const U mirror2 = (r & 0xFF00u) << 6;
    const U n2 = (bc >> 8) & 0xFFu;
    const U n3 = (bc >> 16) & 0xFFu;
    const U d1 = m & (m - 1), d2 = d1 & (d1 - 1), d3 = d2 & (d2 - 1), d4 = d3 & (d3 - 1);
    const U d5 = d4 & (d4 - 1), d6 = d5 & (d5 - 1), d7 = d6 & (d6 - 1), d8 = d7 & (d7 - 1);
    const U second = ((U)(n2 == 1) & (d1 ^ d2)) | ((U)(n2 == 2) & (d2 ^ d4)) | ((U)(n2 == 3) & (d3 ^ d6))
        | ((U)(n2 == 4) & (d4 ^ d8));
    const U speculari = ((U)(z1 != 0) & (U)(mirror1 == m4))
        | ((U)(n2 != 0) & (U)(n2 == n3) & (U)(mirror2 == second));
    f |= speculari & (1u << StepSpeculari);

    f |= outside<U, I>(popcount(m & b.newest), b.confLo, b.confHi) & (1u << StepConfprec);
    const U d = m ^ b.newest;
    U t = d | (d >> 1);
    t |= t >> 2;
    U w = (t | (d >> 4)) & 0x01111111u;
    w += w >> 4;
    w += w >> 8;
    w += w >> 16;
    f |= outside<U, I>(7u - (w & 0xFu), b.quintLo, b.quintHi) & (1u << StepQuintine);

    const U low = m & (zero - m);
    const U gaps = ~m & (smear(m) >> 1) & ~(low | (low - 1));
    const U atLeastLo = gapRun(gaps, b.gapLoOr, b.gapLoAnd, b.gapLoShifts);
    const U aboveHi = gapRun(gaps, b.gapHiOr, b.gapHiAnd, b.gapHiShifts);
    f |= ((U)(atLeastLo == 0) | (U)(aboveHi != 0)) & (1u << StepVuoti);

    const U r2 = m & (m >> 1);
    const U r3 = r2 & (m >> 2);
    const U r4 = r3 & (m >> 3);
    const U r5 = r4 & (m >> 4);
    const U start = m & ~(m << 1);
    const U coppie = popcount(start & r2 & ~r3 & ~smear(r3));
    const U terne = popcount(start & r3 & ~r4 & ~smear(r4));
    const U quaterne = popcount(start & r4 & ~r5);
    const U quintine = popcount(r5);
    shape = coppie | (terne << 3) | (quaterne << 5) | (quintine << 7);

    // Sum: 8 plus the bit indices, by binary digit of the index: the three
    // low digits within each byte, the two high ones from the zone counts.
    const U within = byteCounts(m & 0xAAAAAAAAu) + (byteCounts(m & 0xCCCCCCCCu) << 1)
        + (byteCounts(m & 0xF0F0F0F0u) << 2);
    const U bytes = ((bc >> 8) & 0xFFu) + (((bc >> 16) & 0xFFu) << 1) + (bc >> 24) * 3u;
    const U somma = 8u + sumBytes(within) + (bytes << 3);
    f |= outside<U, I>(somma, b.sumLo, b.sumHi) & (1u << StepSomma);

    const U b1 = m >> 1;
    const U b12 = b1 | (m >> 2);
    const U b123 = b12 | (m >> 3);
    const U b1234 = b123 | (m >> 4);
    f |= outside<U, I>(popcount(m & (m >> 2) & ~b1), b.intLo[0], b.intHi[0]) & (1u << StepIntsing);
    f |= outside<U, I>(popcount(m & (m >> 3) & ~b12), b.intLo[1], b.intHi[1]) & (1u << StepIntdopp);
    f |= outside<U, I>(popcount(m & (m >> 4) & ~b123), b.intLo[2], b.intHi[2]) & (1u << StepInttrip);
    f |= outside<U, I>(popcount(m & (m >> 5) & ~b1234), b.intLo[3], b.intHi[3]) & (1u << StepIntquad);
    fail = f;
}

template <class U, class I, class B>
[[gnu::always_inline]] inline void kernelBody(const LaneBounds& b, const std::uint32_t* columns, int n,
                                              std::uint32_t* fail, std::uint32_t* shape)
{
    constexpr int kLanes = sizeof(U) / sizeof(std::uint32_t);
    int i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        U m, f, s;
        std::memcpy(&m, columns + i, sizeof m);
        lanes<U, I, B>(b, m, f, s);
        std::memcpy(fail + i, &f, sizeof f);
        std::memcpy(shape + i, &s, sizeof s);
    }
    if (i < n) {
        // The last few: the free lanes repeat the first column.
        std::uint32_t in[kLanes], outFail[kLanes], outShape[kLanes];
        for (int j = 0; j < kLanes; ++j)
            in[j] = columns[i + (i + j < n ? j : 0)];
        U m, f, s;
        std::memcpy(&m, in, sizeof m);
        lanes<U, I, B>(b, m, f, s);
        std::memcpy(outFail, &f, sizeof f);
        std::memcpy(outShape, &s, sizeof s);
        for (int j = 0; i + j < n; ++j) {
            fail[i + j] = outFail[j];
            shape[i + j] = outShape[j];
        }
    }
}

void kernelBase(const LaneBounds& b, const std::uint32_t* columns, int n, std::uint32_t* fail,
                std::uint32_t* shape)
{
    kernelBody<U4, I4, B4>(b, columns, n, fail, shape);
}

__attribute__((target("avx2"))) void kernelAvx2(const LaneBounds& b, const std::uint32_t* columns, int n,
                                                std::uint32_t* fail, std::uint32_t* shape)
{
    kernelBody<U8, I8, B8>(b, columns, n, fail, shape);
}

} // namespace

LaneKernel laneKernel(bool allowWideVectors)
{
    __builtin_cpu_init();
    return allowWideVectors && __builtin_cpu_supports("avx2") ? &kernelAvx2 : &kernelBase;
}

} // namespace trelivo::detail
