// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/archivetest.h"

#include "system/kernels.h"

#include <algorithm>

namespace trelivo {

// Transposes the archive into one bit slice per number for the kernels, unless the bounds alone
// already decide every column.
ArchiveTest::ArchiveTest(std::span<const Column> archive, int lo, int hi, VectorSet widest)
{
    if (archive.empty())
        return; // Mode::Never
    lo = std::max(lo, 0);
    hi = std::min(hi, kColumnSize);
    lo_ = lo;
    hi_ = hi;
    // Filled before the early returns, since FilterChain::firstFailingCoupon() reads the masks in
    // Always mode too.
    for (const Column& c : archive)
        masks_.push_back(columnMask(c));
    // No count fits, as with lo 9 and hi capped to 8.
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
        // Coupon 300 lands in block 1, word 0, bit 44.
        Slice* block = slices_.data() + (j / kBlock) * kSlicesPerBlock;
        const std::size_t word = (j % kBlock) / 64;
        const std::uint64_t bit = std::uint64_t{1} << (j % 64);
        for (int n : archive[j])
            if (n >= 1 && n <= kNumbers)
                block[n - 1].w[word] |= bit;
        // Tells real coupons from the last block's unused bits, which otherwise look like coupons
        // sharing no numbers.
        block[kNumbers].w[word] |= bit;
    }
    const Kernels kernels = detail::kernelsFor(widest).archive(lo, hi);
    kernel_ = kernels.column;
    base_ = kernels.base;
}

} // namespace trelivo
