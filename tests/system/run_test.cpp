#include "system/run.h"

#include "system/features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

namespace trelivo {
namespace {

// ---- The plain run: grid states, flags, arrays and the plain features. ----

bool outside(int v, int lo, int hi) { return v < lo || v > hi; }

int referenceCategory(const Column& c, const std::vector<Column>& archive, const FilterSettings& s)
{
    const Limiti& f = s.limitifiltri;
    const auto z = zone(c);
    for (int i = 0; i < 4; ++i)
        if (outside(z[i], f[Zona1Min + 2 * i], f[Zona1Max + 2 * i]))
            return i;
    if (outside(pari(c), f[PariMin], f[PariMax]))
        return 18;
    if (zoneeguali(c))
        return 4;
    if (zonespeculari(c))
        return 5;
    if (!archive.empty()) {
        if (outside(confprec(c, archive), f[ConfprecMin], f[ConfprecMax]))
            return 20;
        if (outside(quintinecp(c, archive.back()), f[QuintineMin], f[QuintineMax]))
            return 21;
    }
    if (outside(maxvuoti(c), f[VuotiMin], f[VuotiMax]))
        return 23;
    if (const auto cls = classeforma(c)) {
        if (*cls <= 7 && !s.formeammesse[*cls])
            return 6 + *cls;
        if (*cls >= 8)
            return 14;
    }
    if (outside(sommacol(c), f[SommaMin], f[SommaMax]))
        return 19;
    const Interruzioni in = interruzioni(c);
    if (outside(in.intsing, f[IntsingMin], f[IntsingMax]))
        return 15;
    if (outside(in.intdopp, f[IntdoppMin], f[IntdoppMax]))
        return 16;
    if (outside(in.inttrip, f[InttripMin], f[InttripMax]))
        return 17;
    if (outside(in.intquad, f[IntquadMin], f[IntquadMax]))
        return 17;
    for (const Column& coupon : archive)
        if (outside(comuni(c, coupon), f[ComuniMin], f[ComuniMax]))
            return 22;
    return kAccepted;
}

RunResult referenceRun(const SystemSigns& signs, const std::vector<Column>& archive,
                       const FilterSettings& s)
{
    std::array<int, 33> casella{}; // 1 variable, 2 fixed, by number
    for (int n : signs.variable)
        casella[n] = 1;
    for (int n : signs.fixed)
        casella[n] = 2;
    int nsv = 0;
    int nsf = 0;
    for (int n = 1; n <= 32; ++n) {
        nsv += casella[n] == 1;
        nsf += casella[n] == 2;
    }
    const int k = 8 - nsf;
    RunResult r;
    if (k < 0 || k > nsv)
        return r;
    std::vector<int> selvar(nsv + 2, 0);
    for (int p = 1; p <= k; ++p)
        selvar[p] = 1;
    while (true) {
        ++r.taken;
        std::array<int, 33> segno{};
        int p = 0;
        for (int n = 1; n <= 32; ++n) {
            if (casella[n] == 1)
                segno[n] = selvar[++p];
            else if (casella[n] == 2)
                segno[n] = 1;
        }
        Column c{};
        int m = 0;
        for (int n = 1; n <= 32 && m < 8; ++n)
            if (segno[n])
                c[m++] = n;
        const int category = referenceCategory(c, archive, s);
        if (category == kAccepted) {
            r.colris.push_back(c);
            if (++r.colfin > 500) {
                r.stopped = true;
                return r;
            }
        } else {
            ++r.elim[category];
        }
        if (k == 0)
            return r;
        // The flag successor.
        int lead = 1;
        while (!selvar[lead])
            ++lead;
        bool exhausted = true;
        for (int q = nsv - k + 2; q <= nsv; ++q)
            exhausted = exhausted && selvar[q];
        if (exhausted) {
            if (lead == nsv - k + 1)
                return r;
            std::fill(selvar.begin(), selvar.end(), 0);
            for (int q = lead + 1; q <= lead + k; ++q)
                selvar[q] = 1;
            continue;
        }
        int lo = lead + 1;
        while (!selvar[lo])
            ++lo;
        int hi = lo;
        while (selvar[hi + 1])
            ++hi;
        selvar[hi + 1] = 1;
        for (int q = lo; q <= hi; ++q)
            selvar[q] = 0;
        for (int q = 0; q < hi - lo; ++q)
            selvar[lead + 1 + q] = 1;
    }
}

// ---- Random systems, settings and archives. ----

struct Scenario {
    SystemSigns signs;
    std::vector<Column> archive;
    FilterSettings settings;
};

std::string describe(const Scenario& s)
{
    std::ostringstream o;
    o << "fixed";
    for (int n : s.signs.fixed)
        o << ' ' << n;
    o << " variable";
    for (int n : s.signs.variable)
        o << ' ' << n;
    o << " archive " << s.archive.size() << " bounds";
    for (int v : s.settings.limitifiltri)
        o << ' ' << v;
    o << " shapes ";
    for (bool b : s.settings.formeammesse)
        o << b;
    return o.str();
}

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    Column column()
    {
        std::array<int, 32> all{};
        for (int i = 0; i < 32; ++i)
            all[i] = i + 1;
        for (int i = 0; i < 8; ++i)
            std::swap(all[i], all[i + below(32 - i)]);
        Column c{};
        std::copy_n(all.begin(), 8, c.begin());
        std::sort(c.begin(), c.end());
        return c;
    }

    // A column of the system, to put into the archive so that the archive
    // steps do reject something.
    Column columnOf(const SystemSigns& signs)
    {
        std::vector<int> v = signs.variable;
        for (std::size_t i = 0; i < v.size(); ++i)
            std::swap(v[i], v[i + below(static_cast<int>(v.size() - i))]);
        std::vector<int> numbers = signs.fixed;
        numbers.insert(numbers.end(), v.begin(), v.begin() + (8 - signs.fixed.size()));
        std::sort(numbers.begin(), numbers.end());
        Column c{};
        std::copy(numbers.begin(), numbers.end(), c.begin());
        return c;
    }

    Scenario scenario()
    {
        Scenario s;
        std::array<int, 32> all{};
        for (int i = 0; i < 32; ++i)
            all[i] = i + 1;
        for (int i = 31; i > 0; --i)
            std::swap(all[i], all[below(i + 1)]);
        const int nsf = below(10) == 0 ? below(10) : below(6); // now and then 8 or 9
        int nsv = 0;
        do {
            nsv = std::max(0, 8 - nsf) + below(16) - 2;
        } while (nsv < 0 || nsf + nsv > 32 || coltot(nsv, 8 - nsf) > 40000);
        s.signs.fixed.assign(all.begin(), all.begin() + nsf);
        s.signs.variable.assign(all.begin() + nsf, all.begin() + nsf + nsv);
        std::sort(s.signs.fixed.begin(), s.signs.fixed.end());
        std::sort(s.signs.variable.begin(), s.signs.variable.end());

        static const int kSizes[] = {0, 1, 2, 7, 63, 64, 65, 255, 256, 257, 600};
        const int size = kSizes[below(11)];
        for (int i = 0; i < size; ++i)
            s.archive.push_back(nsf <= 8 && below(40) == 0 && nsf + nsv >= 8 ? columnOf(s.signs) : column());
        if (!s.archive.empty() && nsf <= 8 && nsf + nsv >= 8 && below(3) == 0)
            s.archive.back() = columnOf(s.signs);

        // Bounds as clicks can leave them, now and then crossed or off the
        // clickable values.
        Limiti& f = s.settings.limitifiltri;
        if (below(4) != 0) {
            for (int i = 0; i < kBounds; ++i) {
                const int clicks = below(4) == 0 ? below(12) : 0;
                for (int c = 0; c < clicks; ++c)
                    passofiltro(f, i);
            }
        }
        if (below(8) == 0) {
            const int i = below(kBounds);
            f[i] = below(30) - 5;
        }
        for (int j = 0; j < kShapes; ++j)
            s.settings.formeammesse[j] = below(3) != 0;
        return s;
    }

private:
    std::mt19937 rng_;
};

// Every kernel the engine has; those the processor lacks fall back to a
// narrower one.
constexpr VectorSet kVectorSets[] = {VectorSet::Baseline, VectorSet::Avx2, VectorSet::Avx512};

std::string nameOf(VectorSet v)
{
    switch (v) {
    case VectorSet::Baseline: return " baseline";
    case VectorSet::Avx2: return " avx2";
    case VectorSet::Avx512: return " avx512";
    }
    return " ?";
}

void expectSameRun(const RunResult& fast, const RunResult& plain, const std::string& what)
{
    EXPECT_EQ(fast.taken, plain.taken) << what;
    EXPECT_EQ(fast.colfin, plain.colfin) << what;
    EXPECT_EQ(fast.stopped, plain.stopped) << what;
    EXPECT_EQ(fast.elim, plain.elim) << what;
    EXPECT_EQ(fast.colris, plain.colris) << what;
}

TEST(RunSystem, AgreesWithThePlainRunOnRandomSystems)
{
    Generator g(20261222);
    for (int i = 0; i < 400; ++i) {
        const Scenario s = g.scenario();
        const RunResult plain = referenceRun(s.signs, s.archive, s.settings);
        for (const VectorSet v : kVectorSets) {
            const RunResult fast = runSystem(s.signs, s.archive, s.settings, {}, v);
            expectSameRun(fast, plain, describe(s) + nameOf(v));
        }
        if (HasFailure())
            return;
    }
}

// The same with archive bounds that make the whole-archive step decide for
// most columns: the run's shortcuts through recently failing coupons must
// not change a count.
TEST(RunSystem, AgreesWithThePlainRunWhenTheArchiveDecides)
{
    Generator g(31);
    for (int i = 0; i < 150; ++i) {
        Scenario s = g.scenario();
        s.settings.formeammesse.fill(true);
        s.settings.limitifiltri[ComuniMin] = g.below(3);
        s.settings.limitifiltri[ComuniMax] = 2 + g.below(4);
        const RunResult plain = referenceRun(s.signs, s.archive, s.settings);
        for (const VectorSet v : kVectorSets)
            expectSameRun(runSystem(s.signs, s.archive, s.settings, {}, v), plain, describe(s) + nameOf(v));
        if (HasFailure())
            return;
    }
}

// Every whole-archive kernel (the wider ones only where the processor has
// them) against the plain chain, column by column, with archive bounds that
// make that step decide.
TEST(RunSystem, ChainAgreesColumnByColumnOnEveryKernel)
{
    Generator g(7);
    for (int i = 0; i < 300; ++i) {
        Scenario s = g.scenario();
        s.settings.formeammesse.fill(true);
        s.settings.limitifiltri[ComuniMin] = g.below(3);
        s.settings.limitifiltri[ComuniMax] = 2 + g.below(5);
        for (const VectorSet v : kVectorSets) {
            const FilterChain chain(s.settings, s.archive, v);
            for (int j = 0; j < 200; ++j) {
                const Column c = g.column();
                ASSERT_EQ(chain.judge(columnMask(c)), referenceCategory(c, s.archive, s.settings))
                    << describe(s) << nameOf(v);
            }
        }
    }
}

// Bounds no panel can show (the batch tool checks its own, but the chain
// is handed whatever a caller has): from settings that let every value
// through, each bound in turn at the ends of the int range and just past
// the features' values, against the plain chain.
TEST(RunSystem, ChainAgreesForBoundsAtTheEndsOfTheIntRange)
{
    Generator g(11);
    FilterSettings open;
    open.formeammesse.fill(true);
    for (int i = 0; i < kBounds; i += 2) {
        open.limitifiltri[i] = 0;
        open.limitifiltri[i + 1] = 400;
    }
    open.limitifiltri[SommaMax] = 400;
    open.limitifiltri[SommaMin] = 0;
    const int extremes[] = {std::numeric_limits<int>::min(), -1, 25, 300, std::numeric_limits<int>::max()};
    for (int i = 0; i < kBounds; ++i) {
        for (const int value : extremes) {
            Scenario s = g.scenario();
            s.settings = open;
            s.settings.limitifiltri[i] = value;
            for (const VectorSet v : kVectorSets) {
                const FilterChain chain(s.settings, s.archive, v);
                for (int j = 0; j < 200; ++j) {
                    const Column c = g.column();
                    ASSERT_EQ(chain.judge(columnMask(c)), referenceCategory(c, s.archive, s.settings))
                        << "bound " << i << " = " << value << ", " << describe(s) << nameOf(v);
                }
                expectSameRun(runSystem(s.signs, s.archive, s.settings, {}, v),
                              referenceRun(s.signs, s.archive, s.settings), describe(s) + nameOf(v));
            }
        }
    }
}

TEST(RunSystem, StopsAtTheFiveHundredAndFirstAcceptedColumn)
{
    FilterSettings open;
    open.formeammesse.fill(true);
    const SystemSigns signs{{}, {1, 3, 4, 6, 9, 11, 14, 16, 17, 20, 22, 25, 27, 30}};
    for (const std::vector<Column>& archive :
         {std::vector<Column>{}, std::vector<Column>{{2, 5, 7, 10, 18, 23, 28, 31}}}) {
        const RunResult plain = referenceRun(signs, archive, open);
        EXPECT_TRUE(plain.stopped);
        EXPECT_LT(plain.taken, coltot(14, 8));
        for (const VectorSet v : kVectorSets) {
            std::pair<std::int64_t, int> lastProgress{};
            const RunResult fast = runSystem(signs, archive, open, [&](std::int64_t taken, int colfin) {
                lastProgress = {taken, colfin};
            }, v);
            expectSameRun(fast, plain, archive.empty() ? "empty archive" : "one coupon");
            // The window's last refresh shows where the run stopped.
            EXPECT_EQ(lastProgress, (std::pair<std::int64_t, int>{plain.taken, 501}));
        }
    }
}

TEST(RunSystem, SpecialSizes)
{
    const std::vector<Column> archive{{2, 5, 7, 10, 18, 23, 28, 31}};
    FilterSettings open;
    open.formeammesse.fill(true);
    struct Case { SystemSigns signs; std::int64_t taken; };
    const Case cases[] = {
        {{{1, 2, 8, 9, 15, 16, 22, 23}, {4, 30}}, 1},        // eight fixed signs
        {{{1, 2, 8, 9, 15, 16, 22, 23, 30}, {4, 31}}, 0},    // nine fixed signs
        {{{1, 2, 8}, {9, 15, 16, 22}}, 0},                   // fewer variable signs than needed
        {{{1, 2, 8, 9, 15, 16, 22}, {3, 20, 29}}, 3},
    };
    for (const Case& c : cases) {
        const RunResult r = runSystem(c.signs, archive, open);
        EXPECT_EQ(r.taken, c.taken);
        expectSameRun(r, referenceRun(c.signs, archive, open), "special size");
    }
    const RunResult eight = runSystem(cases[0].signs, archive, open);
    ASSERT_EQ(eight.colris.size(), 1u);
    EXPECT_EQ(eight.colris[0], (Column{1, 2, 8, 9, 15, 16, 22, 23}));
}

TEST(RunSystem, ThirtyTwoVariableSignsAndProgress)
{
    SystemSigns signs;
    for (int n = 1; n <= 32; ++n)
        signs.variable.push_back(n);
    // Crossed zone-1 bounds reject every column at the first step, which
    // keeps the 10,518,300 columns quick.
    FilterSettings closed;
    closed.limitifiltri[Zona1Max] = 0;
    closed.limitifiltri[Zona1Min] = 1; // crossed: every column fails its first step
    std::vector<std::pair<std::int64_t, int>> calls;
    const RunResult r = runSystem(signs, {}, closed, [&](std::int64_t taken, int colfin) {
        calls.emplace_back(taken, colfin);
    });
    EXPECT_EQ(r.taken, 10518300);
    EXPECT_EQ(r.elim[0], 10518300);
    // About every kProgressInterval combinations, rising, and once at the end.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_GE(calls.front().first, kProgressInterval);
    EXPECT_LT(calls.front().first, 2 * kProgressInterval);
    for (std::size_t i = 1; i + 1 < calls.size(); ++i)
        EXPECT_LT(calls[i].first - calls[i - 1].first, 2 * kProgressInterval) << i;
    EXPECT_EQ(calls.back().first, 10518300);
    EXPECT_NEAR(static_cast<double>(calls.size()), 10518300.0 / kProgressInterval, 3.0);
}

} // namespace
} // namespace trelivo
