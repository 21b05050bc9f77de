#include "system/archivetest.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace trelivo {

namespace {

using Slice = ArchiveTest::Slice;
using Kernel = ArchiveTest::Kernel;

// The helpers below are always inlined into kernels compiled for their
// vector width; GCC still warns about the ABI of a 32-byte vector returned
// from a function of the baseline instruction set, which never happens.
#pragma GCC diagnostic ignored "-Wpsabi"

// Words of 64 coupons, two or four at a time.
using V2 = std::uint64_t __attribute__((vector_size(16)));
using V4 = std::uint64_t __attribute__((vector_size(32)));

template <class V>
[[gnu::always_inline]] inline V load(const std::uint64_t* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
[[gnu::always_inline]] inline bool any(V v)
{
    std::uint64_t r = 0;
    for (std::size_t i = 0; i < sizeof(V) / sizeof(std::uint64_t); ++i)
        r |= v[i];
    return r != 0;
}

// Bit-sliced "count >= T" over the four binary digits of the counts, from
// the highest digit down.
template <int T, int B, class V>
[[gnu::always_inline]] inline V atLeast(V b0, V b1, V b2, V b3)
{
    if constexpr (B < 0) {
        return ~V{};
    } else {
        const V digit = B == 3 ? b3 : B == 2 ? b2 : B == 1 ? b1 : b0;
        if constexpr ((T >> B) & 1)
            return digit & atLeast<T, B - 1>(b0, b1, b2, b3);
        else
            return digit | atLeast<T, B - 1>(b0, b1, b2, b3);
    }
}

// Lo = 0 asks for no lower test, Hi = 8 for no upper test.
template <class V, int Lo, int Hi>
[[gnu::always_inline]] inline int anyOutside(const Slice* slices, int blocks, const int* n)
{
    constexpr int kWords = sizeof(V) / sizeof(std::uint64_t);
    for (int b = 0; b < blocks; ++b) {
        const Slice* block = slices + b * ArchiveTest::kSlicesPerBlock;
        for (int h = 0; h < 4; h += kWords) {
            const V x0 = load<V>(block[n[0]].w + h), x1 = load<V>(block[n[1]].w + h);
            const V x2 = load<V>(block[n[2]].w + h), x3 = load<V>(block[n[3]].w + h);
            const V x4 = load<V>(block[n[4]].w + h), x5 = load<V>(block[n[5]].w + h);
            const V x6 = load<V>(block[n[6]].w + h), x7 = load<V>(block[n[7]].w + h);
            // Carry-save adders: eight one-bit counts per coupon into four
            // binary digits b3 b2 b1 b0.
            const V a01 = x0 ^ x1, s0 = a01 ^ x2, c0 = (x0 & x1) | (x2 & a01);
            const V a34 = x3 ^ x4, s1 = a34 ^ x5, c1 = (x3 & x4) | (x5 & a34);
            const V s2 = x6 ^ x7, c2 = x6 & x7;
            const V a = s0 ^ s1, b0 = a ^ s2, c3 = (s0 & s1) | (s2 & a);
            const V e = c0 ^ c1, t = e ^ c2, c4 = (c0 & c1) | (c2 & e);
            const V b1 = t ^ c3, c5 = t & c3;
            const V b2 = c4 ^ c5, b3 = c4 & c5;
            V bad{};
            if constexpr (Hi < 8)
                bad |= atLeast<Hi + 1, 3>(b0, b1, b2, b3);
            if constexpr (Lo > 0)
                bad |= ~atLeast<Lo, 3>(b0, b1, b2, b3);
            bad &= load<V>(block[kNumbers].w + h);
            if (any(bad)) {
                for (int i = 0; i < kWords; ++i)
                    if (bad[i] != 0)
                        return b * ArchiveTest::kBlock + (h + i) * 64 + std::countr_zero(std::uint64_t{bad[i]});
            }
        }
    }
    return -1;
}

template <int Lo, int Hi>
int kernelBase(const Slice* slices, int blocks, const int* n)
{
    return anyOutside<V2, Lo, Hi>(slices, blocks, n);
}

#if defined(__x86_64__) || defined(__i386__)
template <int Lo, int Hi>
__attribute__((target("avx2"))) int kernelAvx2(const Slice* slices, int blocks, const int* n)
{
    return anyOutside<V4, Lo, Hi>(slices, blocks, n);
}

// The same with AVX-512's three-input logic on the same 256-bit vectors:
// the adders take half the instructions.
template <int Lo, int Hi>
__attribute__((target("avx2,avx512f,avx512vl"))) int kernelAvx512(const Slice* slices, int blocks, const int* n)
{
    return anyOutside<V4, Lo, Hi>(slices, blocks, n);
}

VectorSet available(VectorSet widest)
{
    __builtin_cpu_init();
    if (widest >= VectorSet::Avx512 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl"))
        return VectorSet::Avx512;
    if (widest >= VectorSet::Avx2 && __builtin_cpu_supports("avx2"))
        return VectorSet::Avx2;
    return VectorSet::Baseline;
}
#else
// Other processors: the same kernel with wider generic vectors.
template <int Lo, int Hi>
int kernelAvx2(const Slice* slices, int blocks, const int* n)
{
    return anyOutside<V4, Lo, Hi>(slices, blocks, n);
}

template <int Lo, int Hi>
int kernelAvx512(const Slice* slices, int blocks, const int* n)
{
    return anyOutside<V4, Lo, Hi>(slices, blocks, n);
}

VectorSet available(VectorSet) { return VectorSet::Baseline; }
#endif

template <int Lo, int Hi>
Kernel kernelFor(VectorSet set)
{
    switch (set) {
    case VectorSet::Avx512: return &kernelAvx512<Lo, Hi>;
    case VectorSet::Avx2: return &kernelAvx2<Lo, Hi>;
    case VectorSet::Baseline: break;
    }
    return &kernelBase<Lo, Hi>;
}

template <int Lo, int... Hi>
Kernel pickRow(int hi, VectorSet set, std::integer_sequence<int, Hi...>)
{
    Kernel k = nullptr;
    ((hi == Hi ? (k = kernelFor<Lo, Hi>(set), 0) : 0), ...);
    return k;
}

template <int... Lo>
Kernel pick(int lo, int hi, VectorSet set, std::integer_sequence<int, Lo...>)
{
    Kernel k = nullptr;
    ((lo == Lo ? (k = pickRow<Lo>(hi, set, std::make_integer_sequence<int, 9>{}), 0) : 0), ...);
    return k;
}

} // namespace

ArchiveTest::ArchiveTest(std::span<const Column> archive, int lo, int hi, VectorSet widest)
{
    if (archive.empty())
        return; // Mode::Never
    lo = std::max(lo, 0);
    hi = std::min(hi, kColumnSize);
    lo_ = lo;
    hi_ = hi;
    for (const Column& c : archive)
        masks_.push_back(columnMask(c));
    if (lo > hi) {
        mode_ = Mode::Always;
        return;
    }
    if (lo == 0 && hi == kColumnSize)
        return; // every count passes
    mode_ = Mode::Test;
    blocks_ = static_cast<int>((archive.size() + kBlock - 1) / kBlock);
    slices_.assign(static_cast<std::size_t>(blocks_) * kSlicesPerBlock, Slice{});
    for (std::size_t j = 0; j < archive.size(); ++j) {
        Slice* block = slices_.data() + (j / kBlock) * kSlicesPerBlock;
        const std::size_t word = (j % kBlock) / 64;
        const std::uint64_t bit = std::uint64_t{1} << (j % 64);
        for (int n : archive[j])
            if (n >= 1 && n <= kNumbers)
                block[n - 1].w[word] |= bit;
        block[kNumbers].w[word] |= bit;
    }
    kernel_ = pick(lo, hi, available(widest), std::make_integer_sequence<int, kColumnSize + 1>{});
}

} // namespace trelivo
