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
    // The same verdicts as judgeCoupon() gives, without a chain of the whole
    // prefix for every coupon: the whole-archive step is asked once of the
    // whole archive (the first coupon out of bounds lies in the prefix or
    // not), every other step of a chain whose archive is the newest coupon
    // alone and whose whole-archive step lets every column through.
    const FilterChain whole(settings, coupons);
    FilterSettings others = settings;
    others.limitifiltri[stepInfo(StepArchivio).lo] = 0;
    others.limitifiltri[stepInfo(StepArchivio).hi] = kColumnSize;
    for (std::size_t k = 1; k < coupons.size(); ++k) {
        const FilterChain newest(others, coupons.subspan(k - 1, 1));
        const std::uint32_t m = columnMask(coupons[k]);
        BacktestVerdict v;
        v.coupon = static_cast<int>(k);
        newest.rejectingCategories(std::span(&m, 1), std::span(&v.alone, 1));
        const int first = whole.firstFailingCoupon(m);
        if (first >= 0 && first < static_cast<int>(k)) {
            v.alone |= std::uint32_t{1} << ConfTotale;
            v.archiveCoupon = first;
        }
        v.category = firstInChainOrder(v.alone);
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
