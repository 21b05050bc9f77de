// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plain run the engine is measured against: grid states, flags, arrays
// and the plain features, as slow and as literal as can be; random systems,
// settings and archives to feed both; and the comparison of two results.

#include "system/features.h"
#include "system/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace trelivo::testing {

// ---- The plain run: grid states, flags, arrays and the plain features. ----

inline bool outside(int v, int lo, int hi) { return v < lo || v > hi; }

// The first failing step names the category and ends the judging, so the order of the steps
// decides which elim counter a column lands in. Swapping two steps would keep the accepted columns
// but shift the counts.
inline int referenceCategory(const Column& c, const std::vector<Column>& archive, const FilterSettings& s)
{
    const Limiti& f = s.limitifiltri;
    const auto z = zone(c);
    // The zone bounds lie in min/max pairs: i = 2 reads Zona1Min + 4, the third zone's minimum,
    // and reports zone 3. Crossed bounds, say min 1 and max 0, put every value outside.
    for (int i = 0; i < 4; ++i)
        if (outside(z[i], f[Zona1Min + 2 * i], f[Zona1Max + 2 * i]))
            return zoneCategory(i + 1);
    if (outside(pari(c), f[PariMin], f[PariMax]))
        return PariDispari;
    if (zoneeguali(c))
        return ZoneEguali;
    if (zonespeculari(c))
        return ZoneSpeculari;
    // archive.back() needs at least one coupon, so an empty archive skips both steps that look at
    // preceding coupons.
    if (!archive.empty()) {
        if (outside(confprec(c, archive), f[ConfprecMin], f[ConfprecMax]))
            return ConfPrec;
        if (outside(quintinecp(c, archive.back()), f[QuintineMin], f[QuintineMax]))
            return QuintinePrec;
    }
    if (outside(maxvuoti(c), f[VuotiMin], f[VuotiMax]))
        return MaxVuoti;
    // A column without a class passes. Classes 0 to 7 index the eight shape switches; from 8 on
    // the column is rejected whatever the settings say.
    if (const auto cls = classeforma(c)) {
        if (*cls <= 7 && !s.formeammesse[*cls])
            return shapeCategory(*cls);
        if (*cls >= 8)
            return AltreCombinazioni;
    }
    if (outside(sommacol(c), f[SommaMin], f[SommaMax]))
        return Somme;
    const Interruzioni in = interruzioni(c);
    if (outside(in.intsing, f[IntsingMin], f[IntsingMax]))
        return IntSing;
    if (outside(in.intdopp, f[IntdoppMin], f[IntdoppMax]))
        return IntDopp;
    if (outside(in.inttrip, f[InttripMin], f[InttripMax]))
        return IntTripQuad;
    if (outside(in.intquad, f[IntquadMin], f[IntquadMax]))
        return IntTripQuad;
    // One coupon out of bounds is enough to reject. An empty archive runs no round and accepts.
    for (const Column& coupon : archive)
        if (outside(comuni(c, coupon), f[ComuniMin], f[ComuniMax]))
            return ConfTotale;
    return kAccepted;
}

// Walks every choice of variable signs that completes the fixed ones to eight, judging each column
// as it comes. It returns in one of four ways: impossible sizes, the 501st accepted column, the
// single combination of k = 0, or the last combination.
inline RunResult referenceRun(const SystemSigns& signs, const std::vector<Column>& archive, const FilterSettings& s)
{
    // Marking by number makes a repeated sign count once, and a number in both lists count as
    // fixed, since the fixed signs are written last.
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
    // More than eight fixed signs, or too few variable ones, leave a result with nothing taken.
    if (k < 0 || k > nsv)
        return r;
    // Flags are counted from 1. The extra slot at nsv + 1 stays 0 and stops the scan for the end
    // of a run.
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
        // Reading the numbers upwards yields a sorted column, and nsf + k = 8 fills it exactly.
        Column c{};
        int m = 0;
        for (int n = 1; n <= 32 && m < 8; ++n)
            if (segno[n])
                c[m++] = n;
        const int category = referenceCategory(c, archive, s);
        if (category == kAccepted) {
            r.colris.push_back(c);
            // The 501st accepted column is still stored and counted before the run stops, so a
            // stopped run has colfin 501.
            if (++r.colfin > 500) {
                r.stopped = true;
                return r;
            }
        } else {
            ++r.elim[category];
        }
        // With no flag set, the search for the lowest one below would run off the array.
        if (k == 0)
            return r;
        // The flag successor.
        int lead = 1;
        while (!selvar[lead])
            ++lead;
        // True when the flags other than the lowest fill the top k - 1 places. For k = 1 the range
        // is empty and it holds at once.
        bool exhausted = true;
        for (int q = nsv - k + 2; q <= nsv; ++q)
            exhausted = exhausted && selvar[q];
        if (exhausted) {
            if (lead == nsv - k + 1)
                return r;
            // The lowest flag moves up one and the others close up behind it. With four signs and
            // k = 2, {1,4} becomes {2,3}; {3,4} is the last.
            std::fill(selvar.begin(), selvar.end(), 0);
            for (int q = lead + 1; q <= lead + k; ++q)
                selvar[q] = 1;
            continue;
        }
        // The first run after the lowest flag spans lo to hi. Its top flag moves up one and the
        // rest drop to just behind the lowest: with five signs, {1,2,3} becomes {1,2,4}. The run
        // cannot end at nsv, as that case was exhausted.
        int lo = lead + 1;
        while (!selvar[lo])
            ++lo;
        int hi = lo;
        while (selvar[hi + 1])
            ++hi;
        selvar[hi + 1] = 1;
        // Clearing comes before refilling because both can touch the same places: in {1,2,3},
        // place 2 is cleared and then set again.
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

// Gives only the archive's size, not its coupons.
inline std::string describe(const Scenario& s)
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

// Every draw comes from one engine, so the seed and the order of calls fix all scenarios; an added
// draw changes those after it.
class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // n must be positive. The engine's sequence is fixed by the standard, while the library's
    // distributions may differ between platforms.
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    Column column()
    {
        std::array<int, 32> all{};
        for (int i = 0; i < 32; ++i)
            all[i] = i + 1;
        // Eight steps of a shuffle suffice: each swaps in a number not yet drawn, so the eight are
        // distinct.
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
        // Needs at most eight fixed signs and enough variable ones to fill up; the subtraction is
        // unsigned and would wrap with nine. scenario() checks both before calling.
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
            // With three fixed signs this draws 3 to 18 variable ones, so some systems lack the 5
            // they need and have no column. Negative or too large draws are repeated.
            nsv = std::max(0, 8 - nsf) + below(16) - 2;
        } while (nsv < 0 || nsf + nsv > 32 || coltot(nsv, 8 - nsf) > 40000);
        // Both lists are cut from one shuffled row, so no number is fixed and variable at once.
        s.signs.fixed.assign(all.begin(), all.begin() + nsf);
        s.signs.variable.assign(all.begin() + nsf, all.begin() + nsf + nsv);
        std::sort(s.signs.fixed.begin(), s.signs.fixed.end());
        std::sort(s.signs.variable.begin(), s.signs.variable.end());

        static const int kSizes[] = {0, 1, 2, 7, 63, 64, 65, 255, 256, 257, 600};
        const int size = kSizes[below(11)];
        for (int i = 0; i < size; ++i)
            s.archive.push_back(nsf <= 8 && below(40) == 0 && nsf + nsv >= 8 ? columnOf(s.signs) : column());
        // The last coupon is the one the quintine step compares with, so a third of the usable
        // scenarios place a column of the system there.
        if (!s.archive.empty() && nsf <= 8 && nsf + nsv >= 8 && below(3) == 0)
            s.archive.back() = columnOf(s.signs);

        // Bounds as clicks can leave them, now and then crossed or off the
        // clickable values.
        Limiti& f = s.settings.limitifiltri;
        if (below(4) != 0) {
            for (int i = 0; i < kBounds; ++i) {
                // About one bound in four gets 0 to 11 clicks; the others keep their value.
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
// narrower one (kernels_test.cpp tests each on its own, and skips those).
constexpr VectorSet kVectorSets[] = {VectorSet::Portable, VectorSet::Sse42, VectorSet::Avx2, VectorSet::Avx512};
// Fails the build when the widest set moves on and the list above does not.
static_assert(std::size(kVectorSets) == static_cast<std::size_t>(kWidestVectorSet) + 1);

inline std::string nameOf(VectorSet v) { return std::string(" ") + vectorSetName(v); }

// Expectations rather than assertions, so one mismatch still shows the other fields.
inline void expectSameRun(const RunResult& fast, const RunResult& plain, const std::string& what)
{
    EXPECT_EQ(fast.taken, plain.taken) << what;
    EXPECT_EQ(fast.colfin, plain.colfin) << what;
    EXPECT_EQ(fast.stopped, plain.stopped) << what;
    EXPECT_EQ(fast.elim, plain.elim) << what;
    EXPECT_EQ(fast.colris, plain.colris) << what;
}

} // namespace trelivo::testing
