// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/backtest.h"

#include "system/chain.h"

namespace trelivo {

BacktestVerdict judgeCoupon(const FilterSettings& settings, const Column& coupon, std::span<const Column> before,
                            int index)
{
    const FilterChain chain(settings, before);
    const std::uint32_t m = columnMask(coupon);
    BacktestVerdict v;
    v.coupon = index;
    chain.rejectingCategories(std::span(&m, 1), std::span(&v.alone, 1));
    v.category = firstInChainOrder(v.alone);
    if (v.rejectedBy(ConfTotale))
        v.archiveCoupon = chain.firstFailingCoupon(m);
    return v;
}

Backtest backtest(const FilterSettings& settings, std::span<const Column> coupons)
{
    Backtest b;
    if (coupons.size() < 2)
        return b;
    b.judged = static_cast<int>(coupons.size()) - 1;
    b.verdicts.reserve(static_cast<std::size_t>(b.judged));
    for (std::size_t k = 1; k < coupons.size(); ++k) {
        const BacktestVerdict v = judgeCoupon(settings, coupons[k], coupons.first(k), static_cast<int>(k));
        if (v.accepted())
            ++b.passed;
        else
            ++b.first[static_cast<std::size_t>(v.category)];
        for (int c = 0; c < kCategories; ++c)
            if (v.rejectedBy(c))
                ++b.alone[static_cast<std::size_t>(c)];
        b.verdicts.push_back(v);
    }
    return b;
}

} // namespace trelivo
