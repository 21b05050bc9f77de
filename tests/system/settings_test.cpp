// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace trelivo {
namespace {

std::vector<int> clicks(Limiti limits, int i, int times)
{
    std::vector<int> shown;
    for (int k = 0; k < times; ++k)
        shown.push_back(passofiltro(limits, i));
    return shown;
}

TEST(Passofiltro, StepsAndWrapsFromTheInitialBounds)
{
    struct Case {
        int bound;
        int times;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {0, 6, {1, 2, 3, 4, 5, 0}},
        {1, 6, {4, 3, 2, 1, 0, 5}},
        {22, 7, {2, 3, 4, 5, 6, 7, 1}},
        {24, 10, {5, 6, 7, 8, 9, 10, 11, 12, 13, 5}}, // wraps to 5, not 4
        {25, 10, {12, 11, 10, 9, 8, 7, 6, 5, 4, 14}},
        {26, 10, {150, 140, 130, 120, 110, 100, 90, 80, 70, 160}},
        {27, 10, {80, 90, 100, 110, 120, 130, 140, 150, 160, 70}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clicks(kInitialLimiti, c.bound, c.times), c.shown) << "FF(" << c.bound << ")";
}

TEST(Passofiltro, PartnerStatesAndCrossedBounds)
{
    Limiti l = kInitialLimiti;
    l[PariMin] = 7;
    l[PariMax] = 7;
    EXPECT_EQ(passofiltro(l, PariMin), 1);
    l[PariMin] = 7;
    EXPECT_EQ(passofiltro(l, PariMax), 7); // its wrap value

    // Only the largest-empty-stretch pair can cross: 4/4, then FF(24) wraps to 5.
    l = kInitialLimiti;
    l[VuotiMax] = 4;
    EXPECT_EQ(passofiltro(l, VuotiMin), 5);
    EXPECT_EQ(l[VuotiMax], 4);
    EXPECT_EQ(passofiltro(l, VuotiMin), 5);  // 5 is not below 4: stays at its wrap value
    EXPECT_EQ(passofiltro(l, VuotiMax), 14); // 4 is not above 5

    const Limiti before = l;
    EXPECT_EQ(passofiltro(l, 28), -1);
    EXPECT_EQ(l, before);
}

// The states the panel can stand at are those clicks reach from the
// initial bounds. Each pair moves alone, so each is explored on its own
// and every pair of nearby values is put to the check.
TEST(FirstUnshowableBound, AcceptsExactlyTheStatesClicksReach)
{
    for (int even = 0; even < kBounds; even += 2) {
        std::set<std::pair<int, int>> reached;
        std::vector<Limiti> todo = {kInitialLimiti};
        reached.insert({kInitialLimiti[even], kInitialLimiti[even + 1]});
        while (!todo.empty()) {
            const Limiti l = todo.back();
            todo.pop_back();
            for (int i : {even, even + 1}) {
                Limiti next = l;
                passofiltro(next, i);
                if (reached.insert({next[even], next[even + 1]}).second)
                    todo.push_back(next);
            }
        }
        const int lowest = even < SommaMax ? -2 : 50;
        const int highest = even < SommaMax ? 16 : 180;
        for (int a = lowest; a <= highest; ++a)
            for (int b = lowest; b <= highest; ++b) {
                Limiti l = kInitialLimiti;
                l[even] = a;
                l[even + 1] = b;
                const bool clickable = reached.count({l[even], l[even + 1]}) > 0;
                EXPECT_EQ(firstUnshowableBound(l) == -1, clickable)
                    << "FF(" << even << ") = " << l[even] << ", FF(" << even + 1 << ") = " << l[even + 1];
            }
    }
}

TEST(FirstUnshowableBound, NamesTheFaultyBound)
{
    struct Case {
        int bound;
        int value;
        int named;
    };
    const Case cases[] = {
        {ConfprecMax, 6, ConfprecMax},                                                    // above what the button shows
        {Zona3Min, -1, Zona3Min},      {PariMin, 0, PariMin},   {SommaMin, 75, SommaMin}, // not a ten
        {SommaMin, 170, SommaMin},     {Zona2Min, 5, Zona2Min},                           // 5 above its upper 4 below
        {SommaMax, 60, SommaMax},
    };
    for (const Case& c : cases) {
        Limiti l = kInitialLimiti;
        l[c.bound] = c.value;
        if (c.bound == Zona2Min)
            l[Zona2Max] = 4;
        EXPECT_EQ(firstUnshowableBound(l), c.named) << "FF(" << c.bound << ") = " << c.value;
    }
    EXPECT_EQ(firstUnshowableBound(kInitialLimiti), -1);
}

// The names saved profiles and the batch tool's messages use for the
// bounds, composed from the bounds' table: every one, in FF order.
TEST(BoundName, EveryBoundByItsRowAndRole)
{
    const char* const expected[kBounds] = {
        "conf.col.p. min", "conf.col.p. max", "conf.pr.qt. min", "conf.pr.qt. max", "conf.totale min",
        "conf.totale max", "ZONA 1 min",      "ZONA 1 max",      "ZONA 2 min",      "ZONA 2 max",
        "ZONA 3 min",      "ZONA 3 max",      "ZONA 4 min",      "ZONA 4 max",      "INTER.SING. min",
        "INTER.SING. max", "INER.DOPP. min",  "INER.DOPP. max",  "INTER.TRIP. min", "INTER.TRIP. max",
        "INTER.QUA. min",  "INTER.QUA. max",  "PAR-DIS min",     "PAR-DIS max",     "VUOTI min",
        "VUOTI max",       "SOM. max",        "SOM. min",
    };
    for (int i = 0; i < kBounds; ++i)
        EXPECT_STREQ(boundName(i), expected[i]) << "FF(" << i << ")";
    EXPECT_STREQ(boundName(-1), "");
    EXPECT_STREQ(boundName(kBounds), "");
}

} // namespace
} // namespace trelivo
