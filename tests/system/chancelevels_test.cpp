// SPDX-License-Identifier: GPL-3.0-or-later
// The exact chance levels against a plain count of every possible coupon
// with the plain features, on every instruction set and on several threads.

#include "system/chancelevels.h"

#include "system/archivetest.h"
#include "system/enumeration.h"
#include "system/kernels.h"
#include "system/run.h"

#include "run_reference.h"
#include "sample_archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

namespace trelivo {
namespace {

using namespace testing;

// The plain features of one possible coupon, and its comparisons with each
// coupon of a small archive.
struct Plain {
    // zones[z] holds one zone's count. The loop over z checks it against the pair of bounds 2 * z
    // places after the first zone's.
    std::array<int, 4> zones{};
    int pari = 0;
    bool eguali = false;
    bool speculari = false;
    int vuoti = 0;
    // Empty when the coupon falls in no shape class. Such a coupon is rejected neither by a
    // shape's own category nor by AltreCombinazioni.
    std::optional<int> shape;
    int somma = 0;
    Interruzioni in;
    // comuni[i] and quintine[i] compare the coupon with archive[i], so for a prefix of k coupons
    // the newest one's result is at k - 1.
    std::vector<int> comuni;
    std::vector<int> quintine;
};

// The chance levels of every prefix 0..archive.size() - 1, counted one
// possible coupon at a time with the plain features, for each settings.
std::vector<std::vector<PrefixChance>> plainChances(const std::vector<FilterSettings>& panels,
                                                    const std::vector<Column>& archive)
{
    const std::size_t n = archive.size();
    // The counters are added to without being set first, so they rely on the vectors'
    // value-initialised elements.
    std::vector<std::vector<PrefixChance>> out(panels.size(), std::vector<PrefixChance>(n));
    // Goes through the 10,518,300 ways to choose 8 numbers out of 32. The features depend on
    // neither panel nor prefix, so they are computed once per coupon and reused by both inner
    // loops.
    forEachCombination(32, 8, [&](std::uint64_t positions) {
        const Column c = columnFromMask(static_cast<std::uint32_t>(positions));
        Plain p;
        p.zones = zone(c);
        p.pari = trelivo::pari(c);
        p.eguali = zoneeguali(c);
        p.speculari = zonespeculari(c);
        p.vuoti = maxvuoti(c);
        p.shape = classeforma(c);
        p.somma = sommacol(c);
        p.in = interruzioni(c);
        for (const Column& coupon : archive) {
            p.comuni.push_back(trelivo::comuni(c, coupon));
            p.quintine.push_back(trelivo::quintinecp(c, coupon));
        }
        for (std::size_t s = 0; s < panels.size(); ++s) {
            const Limiti& f = panels[s].limitifiltri;
            std::array<bool, kCategories> own{};
            // Relies on the zones' bounds lying in pairs, one zone after the other: z = 2 reads
            // Zona1Min + 4 and Zona1Max + 4 and fills zoneCategory(3).
            for (int z = 0; z < 4; ++z)
                own[zoneCategory(z + 1)] = outside(p.zones[z], f[Zona1Min + 2 * z], f[Zona1Max + 2 * z]);
            own[PariDispari] = outside(p.pari, f[PariMin], f[PariMax]);
            own[ZoneEguali] = p.eguali;
            own[ZoneSpeculari] = p.speculari;
            own[MaxVuoti] = outside(p.vuoti, f[VuotiMin], f[VuotiMax]);
            // Shapes 0 to 7 are rejected when the panel leaves them unticked. Shapes from 8 up
            // have no tick and are rejected under every panel, together in one category.
            if (p.shape && *p.shape <= 7 && !panels[s].formeammesse[*p.shape])
                own[shapeCategory(*p.shape)] = true;
            if (p.shape && *p.shape >= 8)
                own[AltreCombinazioni] = true;
            own[Somme] = outside(p.somma, f[SommaMin], f[SommaMax]);
            own[IntSing] = outside(p.in.intsing, f[IntsingMin], f[IntsingMax]);
            own[IntDopp] = outside(p.in.intdopp, f[IntdoppMin], f[IntdoppMax]);
            // Two pairs of bounds share this category, so a coupon outside both of them still
            // counts once.
            own[IntTripQuad] = outside(p.in.inttrip, f[InttripMin], f[InttripMax])
                               || outside(p.in.intquad, f[IntquadMin], f[IntquadMax]);
            // Declared outside the loop over k because one rejecting coupon goes on rejecting in
            // every longer prefix. Under bounds 1 to 3, a coupon equal to the first of
            // smallArchive() shares 8 numbers with it and sets this at k = 1. At k = 2 the newest
            // coupon shares just the 3, so ConfPrec lets it pass while ConfTotale still rejects.
            bool wholeArchive = false; // against coupons 0..k-1
            // Element k stands for the first k coupons, so the archive's last coupon enters no
            // prefix: with six coupons k ends at 5, where the newest is archive[4].
            for (std::size_t k = 0; k < n; ++k) {
                // The empty prefix has nothing to compare with, so the three comparison categories
                // keep their initial false.
                if (k > 0) {
                    own[ConfPrec] = outside(p.comuni[k - 1], f[ConfprecMin], f[ConfprecMax]);
                    own[QuintinePrec] = outside(p.quintine[k - 1], f[QuintineMin], f[QuintineMax]);
                    wholeArchive = wholeArchive || outside(p.comuni[k - 1], f[ComuniMin], f[ComuniMax]);
                    own[ConfTotale] = wholeArchive;
                }
                PrefixChance& r = out[s][k];
                bool any = false;
                for (int cat = 0; cat < kCategories; ++cat) {
                    // Adds 0 or 1. A coupon rejected by two categories counts in both, so these
                    // counts overlap and don't sum to the number of rejected coupons.
                    r.rejectedAlone[cat] += own[cat];
                    any = any || own[cat];
                }
                r.accepted += !any;
            }
        }
        return true;
    });
    return out;
}

void expectSame(const std::vector<PrefixChance>& got, const std::vector<PrefixChance>& want, const std::string& what)
{
    // The loop indexes both vectors, so the sizes must agree first. A failed ASSERT leaves this
    // helper but not its caller, which has to look at HasFailure() to stop.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].accepted, want[k].accepted) << what << ", element " << k;
        for (int c = 0; c < kCategories; ++c)
            EXPECT_EQ(got[k].rejectedAlone[c], want[k].rejectedAlone[c])
                << what << ", element " << k << ", category " << categoryName(c);
    }
}

// Panels that reach every branch: the initial one with every shape ticked;
// all three comparisons narrowed with a few shapes; crossed bounds on the
// comparisons (every possible coupon rejected by them); the whole-archive
// step left open (it rejects none) with narrowed interruptions.
std::vector<FilterSettings> panels()
{
    std::vector<FilterSettings> p(4);
    p[0].formeammesse.fill(true);
    Limiti& n = p[1].limitifiltri;
    n[ConfprecMin] = 1;
    n[ConfprecMax] = 3;
    n[QuintineMin] = 1;
    n[QuintineMax] = 4;
    n[ComuniMin] = 1;
    n[ComuniMax] = 3;
    p[1].formeammesse = {true, true, false, true, false, true, true, false};
    // No count is both at least 3 and at most 2, so from prefix 1 on nothing is accepted. Prefix 0
    // makes no comparison and still shows what the other filters accept.
    p[2].limitifiltri[ComuniMin] = 3;
    p[2].limitifiltri[ComuniMax] = 2;
    p[2].limitifiltri[QuintineMin] = 6;
    p[2].limitifiltri[QuintineMax] = 5;
    p[2].formeammesse.fill(true);
    // Two coupons can share at most 8 numbers, so this upper bound excludes none.
    p[3].limitifiltri[ComuniMax] = 8;
    p[3].limitifiltri[IntsingMax] = 2;
    p[3].limitifiltri[IntquadMin] = 1;
    p[3].formeammesse = {false, true, true, true, true, true, true, true};
    return p;
}

// The parameter is the widest instruction set the computation may use; each test of this fixture
// runs once per set.
class ExactChance : public ::testing::TestWithParam<VectorSet> {
protected:
    void SetUp() override
    {
        // When kernelsFor gives back another set than the one asked for, running on would report a
        // pass for a kernel that was not exercised. Skipping in SetUp keeps the test body from
        // running.
        if (detail::kernelsFor(GetParam()).set != GetParam())
            GTEST_SKIP() << "kernel " << vectorSetName(GetParam()) << " not tested: this processor lacks it";
    }
};

// Six coupons, one repeated and one the first's neighbour, so that the
// whole-archive step and the newest coupon's steps both decide.
std::vector<Column> smallArchive()
{
    return {{1, 2, 3, 10, 11, 20, 25, 30},  {3, 7, 9, 14, 18, 22, 27, 31}, {1, 2, 3, 10, 11, 20, 25, 31},
            {5, 6, 12, 13, 19, 24, 26, 32}, {3, 7, 9, 14, 18, 22, 27, 31}, {2, 4, 8, 15, 16, 21, 28, 29}};
}

// The static plain count is built by the first instance that gets here and shared by the later
// ones. That holds because smallArchive() and panels() return the same values at each call.
TEST_P(ExactChance, AgreesWithThePlainCountOnASmallArchive)
{
    const std::vector<Column> archive = smallArchive();
    const std::vector<FilterSettings> p = panels();
    // Counted once for every kernel: the plain count takes seconds.
    static const auto plain = plainChances(p, archive);
    for (std::size_t s = 0; s < p.size(); ++s) {
        // The counts must not depend on how the work is divided, so one thread and an odd number
        // of threads are held to the same figures.
        for (const int threads : {1, 3}) {
            ChanceOptions options;
            options.threads = threads;
            options.widest = GetParam();
            expectSame(exactChanceByPrefix(p[s], archive, 0, options), plain[s],
                       "panel " + std::to_string(s) + ", " + std::to_string(threads) + " threads, kernel "
                           + vectorSetName(GetParam()));
            // Stops at the first combination that differs, since the ones after it would mostly
            // repeat the same messages.
            if (HasFailure())
                return;
        }
    }
}

// The lambda names each instance after its set. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ from one another.
INSTANTIATE_TEST_SUITE_P(EverySet, ExactChance,
                         ::testing::Values(VectorSet::Portable, VectorSet::Sse42, VectorSet::Avx2, VectorSet::Avx512),
                         [](const auto& info) { return std::string(vectorSetName(info.param)); });

TEST(ExactChanceByPrefix, GivesTheElementsFromFirstOn)
{
    const std::vector<Column> archive = smallArchive();
    const FilterSettings panel = panels()[1];
    ChanceOptions options;
    const auto all = exactChanceByPrefix(panel, archive, 0, options);
    const auto fromFour = exactChanceByPrefix(panel, archive, 4, options);
    // Guards all[4] and all[5] below. Six coupons give six elements, for prefixes 0 to 5.
    ASSERT_EQ(all.size(), 6u);
    // The result's first element is the prefix asked for, so starting at 4 leaves 6 - 4 = 2
    // elements.
    expectSame(fromFour, {all[4], all[5]}, "from 4");
    // A negative start counts as 0. A start at the archive's size, or an empty archive, gives no
    // element at all, not even the one for the empty prefix.
    expectSame(exactChanceByPrefix(panel, archive, -3, options), all, "from -3");
    EXPECT_TRUE(exactChanceByPrefix(panel, archive, 6, options).empty());
    EXPECT_TRUE(exactChanceByPrefix(panel, {}, 0, options).empty());
}

// Prefixes of the 999-coupon archive: the accepted count against a run of
// every possible coupon (32 variable signs) with that prefix as archive, and
// the comparisons' own counts against a plain count with that prefix.
TEST(ExactChanceByPrefix, AgreesWithARunOfEveryPossibleCouponOnArchivedPrefixes)
{
    const std::vector<Column> archive = archive999();
    SystemSigns every;
    for (int n = 1; n <= 32; ++n)
        every.variable.push_back(n);
    for (FilterSettings panel : {panels()[0], panels()[1]}) {
        // Caps the bound at 4 and leaves the second panel's 3 as it is.
        panel.limitifiltri[ComuniMax] = std::min(panel.limitifiltri[ComuniMax], 4);
        // Starting from 1 drops the empty prefix: 999 coupons have prefixes 0 to 998, so 998
        // elements remain and prefix k is at chances[k - 1].
        const auto chances = exactChanceByPrefix(panel, archive, 1, {});
        ASSERT_EQ(chances.size(), 998u);
        for (const int k : {1, 2, 40, 500, 998}) {
            const std::span<const Column> prefix(archive.data(), static_cast<std::size_t>(k));
            RunOptions options;
            // The run has to go through every column, not end at its usual stop, or colfin could
            // not be compared with a full count.
            options.everyColumn = true;
            const RunResult run = runSystem(every, prefix, panel, options);
            const PrefixChance& got = chances[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(got.accepted, run.colfin) << "prefix " << k;
            // The plain count below goes over ten million coupons and, for each, up to k archived
            // ones, so it is kept to the short prefixes.
            if (k > 40)
                continue;
            // The comparisons' own tests, coupon by coupon.
            const Limiti& f = panel.limitifiltri;
            std::int64_t conf = 0, quint = 0, total = 0;
            const std::uint32_t newest = columnMask(prefix.back());
            forEachCombination(32, 8, [&](std::uint64_t positions) {
                const auto m = static_cast<std::uint32_t>(positions);
                // The bits set in both masks are the numbers in common, and the comparison's
                // result adds 0 or 1.
                conf += outside(std::popcount(m & newest), f[ConfprecMin], f[ConfprecMax]);
                quint += outside(quintinecp(columnFromMask(m), prefix.back()), f[QuintineMin], f[QuintineMax]);
                for (const Column& c : prefix)
                    if (outside(std::popcount(m & columnMask(c)), f[ComuniMin], f[ComuniMax])) {
                        ++total;
                        // One archived coupon out of bounds is enough; without the break a coupon
                        // would count once for each archived coupon that rejects it.
                        break;
                    }
                return true;
            });
            EXPECT_EQ(got.rejectedAlone[ConfPrec], conf) << "prefix " << k;
            EXPECT_EQ(got.rejectedAlone[QuintinePrec], quint) << "prefix " << k;
            EXPECT_EQ(got.rejectedAlone[ConfTotale], total) << "prefix " << k;
        }
    }
}

TEST(ExactChanceByPrefix, ReportsProgressUpToTheTotalAndStopsWhenCancelled)
{
    const std::vector<Column> archive = smallArchive();
    ChanceOptions options;
    options.threads = 2;
    // lastDone starts below any real count, so a first report of 0 still passes as rising.
    int calls = 0, lastDone = -1, lastTotal = -1;
    bool rising = true;
    // Writes the test's own variables without a lock, so with two threads it relies on the calls
    // not overlapping. Equal successive values are accepted, falling ones are not.
    options.progress = [&](int done, int total) {
        ++calls;
        rising = rising && done >= lastDone && done <= total;
        lastDone = done;
        lastTotal = total;
    };
    EXPECT_EQ(exactChanceByPrefix(FilterSettings{}, archive, 1, options).size(), 5u);
    EXPECT_GT(calls, 1);
    EXPECT_TRUE(rising);
    EXPECT_GT(lastTotal, 0);
    EXPECT_EQ(lastDone, lastTotal);

    // Set before the call, so the computation is cancelled from the start. The result must be
    // empty, which tells it from the five elements of a finished one.
    const std::atomic<bool> cancel{true};
    options.cancel = &cancel;
    EXPECT_TRUE(exactChanceByPrefix(FilterSettings{}, archive, 1, options).empty());
}

} // namespace
} // namespace trelivo
