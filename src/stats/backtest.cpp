// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/backtest.h"

#include "common/bitcount.h"
#include "system/features.h"
#include "system/maskfeatures.h"

#include <bit>

namespace trelivo {

namespace {

bool outside(int v, const Limiti& f, int lower, int upper) { return v < f[lower] || v > f[upper]; }

constexpr std::uint32_t bit(int category) { return std::uint32_t{1} << category; }

// Which categories fail on the column alone (everything but the three that
// compare with the archive).
std::uint32_t columnCategories(const FilterSettings& s, std::uint32_t m)
{
    const Limiti& f = s.limitifiltri;
    std::uint32_t r = 0;
    const int z1 = masks::count(m & masks::kZone1);
    const int z2 = masks::count(m & masks::kZone2);
    const int z3 = masks::count(m & masks::kZone3);
    const int z4 = kColumnSize - z1 - z2 - z3;
    if (outside(z1, f, Zona1Min, Zona1Max))
        r |= bit(Zona1);
    if (outside(z2, f, Zona2Min, Zona2Max))
        r |= bit(Zona2);
    if (outside(z3, f, Zona3Min, Zona3Max))
        r |= bit(Zona3);
    if (outside(z4, f, Zona4Min, Zona4Max))
        r |= bit(Zona4);
    if (outside(masks::pari(m), f, PariMin, PariMax))
        r |= bit(PariDispari);
    if (masks::zoneeguali(m))
        r |= bit(ZoneEguali);
    if (masks::zonespeculari(m))
        r |= bit(ZoneSpeculari);
    if (outside(masks::maxvuoti(m), f, VuotiMin, VuotiMax))
        r |= bit(MaxVuoti);
    if (const auto cls = classeforma(masks::contatoriforma(m))) {
        if (*cls <= 7 && !s.formeammesse[*cls])
            r |= bit(shapeCategory(*cls));
        else if (*cls >= 8)
            r |= bit(AltreCombinazioni);
    }
    if (outside(masks::sommacol(m), f, SommaMin, SommaMax))
        r |= bit(Somme);
    const Interruzioni in = masks::interruzioni(m);
    if (outside(in.intsing, f, IntsingMin, IntsingMax))
        r |= bit(IntSing);
    if (outside(in.intdopp, f, IntdoppMin, IntdoppMax))
        r |= bit(IntDopp);
    if (outside(in.inttrip, f, InttripMin, InttripMax) || outside(in.intquad, f, IntquadMin, IntquadMax))
        r |= bit(IntTripQuad);
    return r;
}

// The first coupon whose common count with the column is out of [lo, hi].
int firstOutside(std::uint32_t m, std::span<const std::uint32_t> before, int lo, int hi)
{
    if (lo <= 0 && hi >= kColumnSize)
        return -1;
    for (std::size_t j = 0; j < before.size(); ++j) {
        const int common = bitCount(m & before[j]);
        if (common < lo || common > hi)
            return static_cast<int>(j);
    }
    return -1;
}

} // namespace

int firstInChainOrder(std::uint32_t categories)
{
    if (categories == 0)
        return -1;
    for (int c : kChainOrder)
        if (categories & bit(c))
            return c;
    return -1;
}

std::uint32_t rejectingCategories(const FilterSettings& s, std::uint32_t m, std::span<const std::uint32_t> before,
                                  int& archiveCoupon)
{
    const Limiti& f = s.limitifiltri;
    std::uint32_t r = columnCategories(s, m);
    archiveCoupon = -1;
    if (!before.empty()) {
        const std::uint32_t newest = before.back();
        if (outside(masks::comuni(m, newest), f, ConfprecMin, ConfprecMax))
            r |= bit(ConfPrec);
        if (outside(masks::quintinecp(m, newest), f, QuintineMin, QuintineMax))
            r |= bit(QuintinePrec);
        archiveCoupon = firstOutside(m, before, f[ComuniMin], f[ComuniMax]);
        if (archiveCoupon >= 0)
            r |= bit(ConfTotale);
    }
    return r;
}

Backtest backtest(const FilterSettings& settings, std::span<const Column> coupons)
{
    Backtest b;
    std::vector<std::uint32_t> masks(coupons.size());
    for (std::size_t k = 0; k < coupons.size(); ++k)
        masks[k] = columnMask(coupons[k]);
    if (coupons.size() < 2)
        return b;
    b.judged = static_cast<int>(coupons.size()) - 1;
    b.verdicts.reserve(static_cast<std::size_t>(b.judged));
    const std::span<const std::uint32_t> all(masks);
    for (std::size_t k = 1; k < coupons.size(); ++k) {
        BacktestVerdict v;
        v.coupon = static_cast<int>(k);
        v.alone = rejectingCategories(settings, masks[k], all.first(k), v.archiveCoupon);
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
