// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/enumeration.h"
#include "system/features.h"
#include "system/maskfeatures.h"

#include "column_text.h"

#include <gtest/gtest.h>

#include <string>

namespace trelivo {
namespace {

using testing::text;

// Every column of the game (C(32, 8) of them): each mask feature must give
// the plain definition's value. Stops at the first few disagreements.
TEST(MaskFeatures, AgreeWithThePlainDefinitionsOnEveryColumn)
{
    int faults = 0;
    const Column coupon{3, 7, 12, 15, 20, 24, 28, 32};
    const std::uint32_t couponMask = columnMask(coupon);
    // With all 32 numbers to choose from, a combination's position bits already are the column's
    // mask, and they fit in 32 bits.
    const std::int64_t taken = forEachCombination(kNumbers, kColumnSize, [&](std::uint64_t bits) {
        const auto m = static_cast<std::uint32_t>(bits);
        const Column c = columnFromMask(m);
        // The chain stops at the first feature that differs, so a failure names the column but not
        // the feature. Only the last two comparisons use the coupon.
        const bool same = masks::pari(m) == pari(c) && masks::zoneeguali(m) == zoneeguali(c)
                          && masks::zonespeculari(m) == zonespeculari(c) && masks::maxvuoti(m) == maxvuoti(c)
                          && masks::contatoriforma(m) == contatoriforma(c) && masks::sommacol(m) == sommacol(c)
                          && masks::interruzioni(m) == interruzioni(c)
                          && masks::comuni(m, couponMask) == comuni(c, coupon)
                          && masks::quintinecp(m, couponMask) == quintinecp(c, coupon);
        if (!same) {
            ADD_FAILURE() << "column " << text(c);
            ++faults;
        }
        // Returning false ends the enumeration at the fifth fault; the total below then normally
        // falls short as well.
        return faults < 5;
    });
    EXPECT_EQ(taken, 10518300);
}

// The coupon-dependent features over many pairs, the coupon changing too.
TEST(MaskFeatures, ComparisonsAgreeForManyCoupons)
{
    std::uint64_t state = 12345;
    auto next = [&] {
        // The multiplication wraps modulo 2^64, which is well defined for unsigned integers. The
        // low bits of such a generator repeat after short periods, so only the top 31 are handed
        // out.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    };
    auto randomMask = [&] {
        std::uint32_t m = 0;
        while (std::popcount(m) < kColumnSize)
            m |= std::uint32_t{1} << (next() % 32);
        return m;
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t a = randomMask();
        // Two random columns are almost never equal (one chance in 10518300), so every seventh
        // pair repeats the mask to cover all eight numbers shared.
        const std::uint32_t b = (i % 7 == 0) ? a : randomMask();
        const Column ca = columnFromMask(a);
        const Column cb = columnFromMask(b);
        // An assertion ends the test at the first disagreement, so a broken feature does not print
        // thousands of pairs.
        ASSERT_EQ(masks::comuni(a, b), comuni(ca, cb)) << text(ca) << "/ " << text(cb);
        ASSERT_EQ(masks::quintinecp(a, b), quintinecp(ca, cb)) << text(ca) << "/ " << text(cb);
    }
}

} // namespace
} // namespace trelivo
