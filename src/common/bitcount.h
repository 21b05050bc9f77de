// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The number of bits set in a word. Everything is built for the
// architecture's baseline, which on x86 has no popcount instruction: there
// the library's std::popcount is a call into the compiler's run-time
// library, and these shifts, masks and adds inline are several times
// faster. Where the instruction may be used (other processors, or a build
// for more than the baseline) it is std::popcount. The engine's kernels
// count with their own instruction sets (system/kernels.h).

#include <bit>
#include <cstdint>

namespace trelivo {

#if defined(__POPCNT__) || !(defined(__x86_64__) || defined(__i386__))

constexpr int bitCount(std::uint32_t x) { return std::popcount(x); }
constexpr int bitCount(std::uint64_t x) { return std::popcount(x); }

#else

constexpr int bitCount(std::uint32_t x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((x * 0x01010101u) >> 24);
}

constexpr int bitCount(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

#endif

} // namespace trelivo
