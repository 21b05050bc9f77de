// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/bitcount.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace trelivo {
namespace {

// The shifts and adds of a baseline build (or the instruction) give what
// std::popcount gives, up to all 32 and 64 bits set.
TEST(BitCount, AgreesWithTheLibrary)
{
    const std::uint64_t edges[] = {0, ~std::uint64_t{0}, std::uint64_t{1} << 63, 0x8000000180000001ull};
    for (const std::uint64_t x : edges)
        EXPECT_EQ(bitCount(x), std::popcount(x)) << x;
    EXPECT_EQ(bitCount(~std::uint32_t{0}), 32);
    std::mt19937_64 rng(3);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t x = rng() & rng(); // sparse and dense words both
        ASSERT_EQ(bitCount(x), std::popcount(x)) << x;
        ASSERT_EQ(bitCount(static_cast<std::uint32_t>(x)), std::popcount(static_cast<std::uint32_t>(x))) << x;
    }
}

} // namespace
} // namespace trelivo
