// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/backtest.h"

#include "system/chain.h"
#include "system/features.h"
#include "worked_archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

namespace trelivo {
namespace {

std::uint32_t bits(std::initializer_list<int> categories)
{
    std::uint32_t b = 0;
    for (int c : categories)
        b |= std::uint32_t{1} << c;
    return b;
}

// Worked by hand: coupon 1 mirrors its zones (1-30, 6-25), shares 4
// numbers with coupon 0 (10 13 18 25: above conf.col.p. 3 and conf.totale
// 3); coupon 2 repeats zone 2 in zone 3 (12-20, 16-24) and shares at most
// one number with the two before it; coupon 3 shares 3 with coupon 0 and
// none with the others, has no equal or mirrored zones, and passes.
TEST(Backtest, HandWorkedArchiveGivesEachCouponItsVerdict)
{
    FilterSettings s;
    s.formeammesse.fill(true);
    s.limitifiltri[ConfprecMax] = 3;
    s.limitifiltri[ComuniMax] = 3;
    const Backtest b = backtest(s, kWorked);

    ASSERT_EQ(b.judged, 3);
    ASSERT_EQ(b.verdicts.size(), 3u);
    struct Expected {
        int coupon, category;
        std::uint32_t alone;
        int archiveCoupon;
    };
    const Expected expected[] = {
        {1, ZoneSpeculari, bits({ZoneSpeculari, ConfPrec, ConfTotale}), 0},
        {2, ZoneEguali, bits({ZoneEguali}), -1},
        {3, -1, 0, -1},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.verdicts[i].coupon, expected[i].coupon);
        EXPECT_EQ(b.verdicts[i].category, expected[i].category);
        EXPECT_EQ(b.verdicts[i].alone, expected[i].alone);
        EXPECT_EQ(b.verdicts[i].archiveCoupon, expected[i].archiveCoupon);
    }
    EXPECT_EQ(b.passed, 1);
    std::array<int, kCategories> first{}, alone{};
    first[ZoneSpeculari] = first[ZoneEguali] = 1;
    alone[ZoneEguali] = alone[ZoneSpeculari] = alone[ConfPrec] = alone[ConfTotale] = 1;
    EXPECT_EQ(b.first, first);
    EXPECT_EQ(b.alone, alone);
}

TEST(Backtest, ArchivesOfFewerThanTwoCouponsJudgeNothing)
{
    for (std::size_t n : {0u, 1u}) {
        const Backtest b = backtest(FilterSettings{}, std::span(kWorked).first(n));
        EXPECT_EQ(b.judged, 0);
        EXPECT_EQ(b.passed, 0);
        EXPECT_TRUE(b.verdicts.empty());
    }
}

// The plain reference: the real chain built for every coupon on the coupons
// before it, and each category's test written from the plain features.
struct Reference {
    int category;
    std::uint32_t alone;
};

Reference reference(const FilterSettings& s, std::span<const Column> coupons, std::size_t k)
{
    const Column& c = coupons[k];
    const auto before = coupons.first(k);
    const FilterChain chain(s, before);
    const Limiti& f = s.limitifiltri;
    auto out = [&](int v, int lo, int hi) { return v < f[lo] || v > f[hi]; };
    std::uint32_t r = 0;
    auto set = [&](int category, bool fails) {
        if (fails)
            r |= std::uint32_t{1} << category;
    };
    const auto z = zone(c);
    for (int i = 0; i < 4; ++i)
        set(zoneCategory(i + 1), out(z[i], Zona1Min + 2 * i, Zona1Max + 2 * i));
    set(ZoneEguali, zoneeguali(c));
    set(ZoneSpeculari, zonespeculari(c));
    const auto cls = classeforma(c);
    for (int v = 0; v < 8; ++v)
        set(shapeCategory(v), cls == v && !s.formeammesse[v]);
    set(AltreCombinazioni, cls && *cls >= 8);
    set(IntSing, out(intsing(c), IntsingMin, IntsingMax));
    set(IntDopp, out(intdopp(c), IntdoppMin, IntdoppMax));
    set(IntTripQuad, out(inttrip(c), InttripMin, InttripMax) || out(intquad(c), IntquadMin, IntquadMax));
    set(PariDispari, out(pari(c), PariMin, PariMax));
    set(Somme, out(sommacol(c), SommaMin, SommaMax));
    set(ConfPrec, out(confprec(c, before), ConfprecMin, ConfprecMax));
    set(QuintinePrec, out(quintinecp(c, before.back()), QuintineMin, QuintineMax));
    bool anyOut = false;
    for (const Column& coupon : before)
        anyOut = anyOut || out(comuni(c, coupon), ComuniMin, ComuniMax);
    set(ConfTotale, anyOut);
    set(MaxVuoti, out(maxvuoti(c), VuotiMin, VuotiMax));
    return {chain.judge(columnMask(c)), r};
}

// Settings a player can reach: now and then a bound clicked a few times,
// most shapes allowed.
FilterSettings randomSettings(std::mt19937& rng)
{
    FilterSettings s;
    for (int i = 0; i < kBounds; ++i)
        if (rng() % 4 == 0)
            for (int n = static_cast<int>(rng() % 3) + 1; n > 0; --n)
                passofiltro(s.limitifiltri, i);
    for (bool& f : s.formeammesse)
        f = rng() % 5 != 0;
    return s;
}

// Random coupons, many of them close to the one before (three to five
// numbers moved), so that the comparisons with the archive decide often.
std::vector<Column> randomArchive(std::mt19937& rng, int n)
{
    std::vector<Column> coupons;
    std::uint32_t m = 0;
    for (int k = 0; k < n; ++k) {
        if (k == 0 || rng() % 3 == 0)
            m = 0;
        for (int drop = static_cast<int>(rng() % 3) + 3; drop > 0 && m != 0; --drop) {
            std::uint32_t pick = m;
            for (int skip = static_cast<int>(rng() % 8); skip > 0 && std::popcount(pick) > 1; --skip)
                pick &= pick - 1;
            m &= ~(pick & (~pick + 1));
        }
        while (std::popcount(m) < kColumnSize)
            m |= numberBit(static_cast<int>(rng() % kNumbers) + 1);
        coupons.push_back(columnFromMask(m));
    }
    return coupons;
}

TEST(Backtest, AgreesWithTheChainAndThePlainFeaturesOnRandomArchives)
{
    std::mt19937 rng(16);
    int rejected = 0, accepted = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const FilterSettings s = randomSettings(rng);
        const auto coupons = randomArchive(rng, 2 + static_cast<int>(rng() % 40));
        const Backtest b = backtest(s, coupons);
        ASSERT_EQ(b.judged, static_cast<int>(coupons.size()) - 1);
        std::array<int, kCategories> first{}, alone{};
        int passed = 0;
        for (std::size_t k = 1; k < coupons.size(); ++k) {
            const Reference ref = reference(s, coupons, k);
            const BacktestVerdict& v = b.verdicts[k - 1];
            ASSERT_EQ(v.coupon, static_cast<int>(k));
            ASSERT_EQ(v.category, ref.category) << "trial " << trial << " coupon " << k;
            ASSERT_EQ(v.alone, ref.alone) << "trial " << trial << " coupon " << k;
            if (ref.category < 0)
                ++passed;
            else
                ++first[static_cast<std::size_t>(ref.category)];
            for (int c = 0; c < kCategories; ++c)
                alone[static_cast<std::size_t>(c)] += (ref.alone >> c) & 1;
        }
        EXPECT_EQ(b.passed, passed);
        EXPECT_EQ(b.first, first);
        EXPECT_EQ(b.alone, alone);
        accepted += passed;
        rejected += b.judged - passed;
    }
    // Both outcomes must have been seen for the comparison to mean much.
    EXPECT_GT(accepted, 50);
    EXPECT_GT(rejected, 50);
}

} // namespace
} // namespace trelivo
