// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole-archive step of the chain: does the column share fewer than lo
// or more than hi numbers with some coupon of the archive? Which coupon
// fails first makes no difference to the answer, so the archive is held
// bit-sliced (for every number, one bit per coupon saying whether the coupon
// holds it) and the shared counts of 128 or 256 coupons are added at once.
//
// A run also asks the question for a base of six numbers shared by many
// columns (baseFailingCoupon): one pass of the adders over the base's
// numbers decides the base's every column when some coupon is out of
// bounds whatever the two others are, and otherwise leaves planes from
// which each column's answer takes two slices and a few logic operations.

#include "common/bitcount.h"
#include "common/numbers.h"
#include "system/vectorset.h"

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace trelivo {

class ArchiveTest {
public:
    ArchiveTest() = default;
    // `widest` caps the kernel's instruction set.
    ArchiveTest(std::span<const Column> archive, int lo, int hi, VectorSet widest);

    // False for an empty archive: there is no coupon to fail against.
    bool fails(std::uint32_t column) const { return failingCoupon(column) >= 0; }

    // The index of some coupon out of bounds with the column (not
    // necessarily the first: which one fails makes no difference), or -1.
    // Always inlined: the kernel files call it too (system/kernels.h).
    [[gnu::always_inline]] int failingCoupon(std::uint32_t column) const
    {
        if (mode_ != Mode::Test)
            return mode_ == Mode::Always ? 0 : -1;
        int numbers[kColumnSize];
        for (int i = 0; i < kColumnSize; ++i) {
            numbers[i] = __builtin_ctz(column);
            column &= column - 1;
        }
        return kernel_(slices_.data(), blocks_, numbers);
    }

    // Coupon i as a number set, and whether the column's common count with
    // a coupon is out of bounds: a run tries the coupons that rejected the
    // last columns first, as its neighbours share most of their numbers.
    [[gnu::always_inline]] std::uint32_t coupon(int i) const { return masks_.data()[i]; }
    bool outside(std::uint32_t column, std::uint32_t coupon) const
    {
        const int common = bitCount(column & coupon);
        return common < lo_ || common > hi_;
    }

    // Whether a column's outcome depends on the coupons at all, and the
    // bounds of its common counts.
    bool testsCoupons() const { return mode_ == Mode::Test; }
    [[gnu::always_inline]] int lo() const { return lo_; }
    [[gnu::always_inline]] int hi() const { return hi_; }

    // Coupons per block of the slices.
    static constexpr int kBlock = 256;
    struct alignas(32) Slice {
        std::uint64_t w[4];
    };
    // Per block: 32 slices (numbers 1..32) and then the block's mask of real
    // coupons.
    static constexpr int kSlicesPerBlock = kNumbers + 1;
    using Kernel = int (*)(const Slice* slices, int blocks, const int numbers[kColumnSize]);
    // Per block, what a base leaves to its columns' two other numbers.
    static constexpr int kPlanesPerBlock = 4;
    using BaseKernel = int (*)(const Slice* slices, int blocks, const int numbers[kColumnSize - 2], Slice* planes);
    struct Kernels {
        Kernel column = nullptr;
        BaseKernel base = nullptr;
    };

    // Some coupon out of bounds with every column base | {p, y} (base: six
    // numbers; p and y outside it), or -1 after writing kPlanesPerBlock
    // slices per block into planes (the kernel files test a column against
    // them: kernels/archiveadders.inc). Only while testsCoupons().
    [[gnu::always_inline]] int baseFailingCoupon(std::uint32_t base, Slice* planes) const
    {
        int numbers[kColumnSize - 2];
        for (int i = 0; i < kColumnSize - 2; ++i) {
            numbers[i] = __builtin_ctz(base);
            base &= base - 1;
        }
        return base_(slices_.data(), blocks_, numbers, planes);
    }
    [[gnu::always_inline]] const Slice* slices() const { return slices_.data(); }
    [[gnu::always_inline]] int blocks() const { return blocks_; }

private:
    enum class Mode { Never, Always, Test };
    Mode mode_ = Mode::Never;
    std::vector<Slice> slices_;
    std::vector<std::uint32_t> masks_;
    int lo_ = 0;
    int hi_ = kColumnSize;
    int blocks_ = 0;
    Kernel kernel_ = nullptr;
    BaseKernel base_ = nullptr;
};

} // namespace trelivo
