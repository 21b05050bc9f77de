// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/features.h"

#include <gtest/gtest.h>

namespace trelivo {
namespace {

constexpr int kNone = -1;

int classOf(const Column& c) { return classeforma(c).value_or(kNone); }

TEST(Features, WorkedColumn)
{
    const Column c{1, 2, 3, 10, 11, 20, 25, 30};
    EXPECT_EQ(zone(c), (std::array<int, 4>{3, 2, 1, 2}));
    EXPECT_EQ(pari(c), 4);
    EXPECT_EQ(sommacol(c), 102);
    EXPECT_EQ(maxvuoti(c), 8);
    EXPECT_EQ(interruzioni(c), (Interruzioni{0, 0, 0, 2}));
    EXPECT_EQ(classOf(c), 5); // the triple comes first, so the pair still counts
    EXPECT_FALSE(zoneeguali(c));
    EXPECT_FALSE(zonespeculari(c));
}

TEST(Features, RunShapeDependsOnTheOrderOfTheRuns)
{
    struct Case {
        Column c;
        RunCounters counters;
        int cls;
    };
    const Case cases[] = {
        {{1, 2, 4, 5, 6, 10, 20, 30}, {0, 1, 0, 0}, 3}, // pair then triple: the pair is forgotten
        {{1, 2, 3, 5, 6, 10, 20, 30}, {1, 1, 0, 0}, 5}, // triple then pair
        {{1, 2, 3, 4, 5, 10, 20, 30}, {0, 0, 0, 1}, 9},
        {{1, 2, 3, 4, 5, 6, 20, 30}, {0, 0, 0, 2}, kNone}, // a run of six has no class
        {{1, 2, 3, 4, 10, 20, 25, 30}, {0, 0, 1, 0}, 11},
        {{1, 3, 5, 7, 9, 11, 13, 15}, {0, 0, 0, 0}, 0},
        {{1, 2, 4, 5, 7, 8, 10, 11}, {4, 0, 0, 0}, kNone}, // four pairs
        {{1, 2, 3, 5, 6, 7, 8, 9}, {0, 0, 0, 1}, 9},       // the triple is forgotten at the run of four
        {{1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 4}, kNone},
        {{1, 2, 5, 6, 9, 10, 20, 30}, {3, 0, 0, 0}, 6},
        {{1, 2, 3, 4, 10, 11, 20, 30}, {1, 0, 1, 0}, 7},
        {{1, 2, 5, 6, 7, 8, 20, 30}, {0, 0, 1, 0}, 11}, // the quadruple forgets the earlier pairs
        {{1, 2, 3, 4, 10, 11, 12, 30}, {0, 1, 1, 0}, 8},
        {{1, 2, 3, 5, 6, 7, 8, 30}, {0, 0, 1, 0}, 11}, // the later quadruple forgets both triples
        {{1, 2, 3, 5, 6, 7, 20, 30}, {0, 2, 0, 0}, 4},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(contatoriforma(k.c), k.counters) << k.c[0] << " " << k.c[1] << " " << k.c[2];
        EXPECT_EQ(classOf(k.c), k.cls) << k.c[0] << " " << k.c[1] << " " << k.c[2];
    }
    // A pair counts beside a later run of five only when the pair comes after it.
    EXPECT_EQ(classOf(Column{1, 2, 3, 4, 5, 10, 11, 30}), 10);
    EXPECT_EQ(classOf(Column{1, 2, 4, 5, 6, 7, 8, 30}), 9);
}

TEST(Features, EqualAndMirroredZones)
{
    struct Case {
        Column c;
        bool eguali;
        bool speculari;
    };
    const Case cases[] = {
        {{2, 5, 10, 13, 18, 22, 25, 28}, true, false},  // zone 4 = zone 1 + 23
        {{1, 9, 12, 17, 20, 25, 26, 27}, true, false},  // zone 3 = zone 2 + 8
        {{1, 6, 10, 13, 18, 20, 25, 30}, false, true},  // 30 = 31 - 1, 25 = 31 - 6
        {{9, 13, 18, 22, 25, 26, 27, 28}, false, true}, // zone 2 against zone 3 with no zone 1
        {{1, 2, 15, 16, 17, 18, 25, 26}, false, true},  // partner position L - k lies in zone 2
        {{1, 2, 3, 10, 11, 20, 25, 30}, false, false},
        {{1, 3, 5, 7, 9, 11, 13, 15}, false, false}, // empty zone pairs never hold
        {{1, 2, 3, 4, 5, 6, 7, 24}, false, false},   // 1 + 23 = 24 lies in zone 3
        {{3, 5, 9, 16, 17, 24, 26, 28}, true, true}, // 26 = 3 + 23, 28 = 5 + 23, 28 = 31 - 3, 26 = 31 - 5
    };
    for (const Case& k : cases) {
        EXPECT_EQ(zoneeguali(k.c), k.eguali) << k.c[0] << " " << k.c[1] << " " << k.c[7];
        EXPECT_EQ(zonespeculari(k.c), k.speculari) << k.c[0] << " " << k.c[1] << " " << k.c[7];
    }
}

TEST(Features, ComparisonsWithACoupon)
{
    const Column coupon{3, 7, 12, 15, 20, 24, 28, 32};
    EXPECT_EQ(comuni(coupon, coupon), 8);
    EXPECT_EQ(quintinecp(coupon, coupon), 7);

    const Column other{1, 2, 4, 5, 6, 8, 9, 10};
    EXPECT_EQ(comuni(other, coupon), 0);

    // Neither holds a number in 25..29: that window agrees; 5-9 and 1-5 differ.
    const Column a{1, 2, 3, 10, 11, 20, 30, 31};
    const Column b{1, 2, 3, 10, 12, 20, 30, 32};
    EXPECT_EQ(comuni(a, b), 6);
    // 1-5 agrees, 5-9 agrees, 9-13 differs (11, 12), 13-17 agrees, 17-21 agrees,
    // 21-25 agrees, 25-29 agrees.
    EXPECT_EQ(quintinecp(a, b), 6);

    const Column archive[] = {coupon, b};
    EXPECT_EQ(confprec(a, archive), 6);
}

TEST(Features, LargestEmptyStretch)
{
    EXPECT_EQ(maxvuoti(Column{1, 2, 3, 4, 5, 6, 7, 8}), 0);
    EXPECT_EQ(maxvuoti(Column{1, 2, 3, 4, 5, 6, 7, 32}), 24);
    EXPECT_EQ(maxvuoti(Column{10, 11, 12, 13, 14, 15, 16, 17}), 0); // outside c[0]..c[7] counts nothing
}

TEST(Features, Interruptions)
{
    EXPECT_EQ(interruzioni(Column{2, 5, 9, 14, 20, 23, 27, 31}), (Interruzioni{0, 2, 3, 1}));
    EXPECT_EQ(interruzioni(Column{1, 3, 5, 7, 9, 11, 13, 15}), (Interruzioni{7, 0, 0, 0}));
    EXPECT_EQ(interruzioni(Column{1, 2, 3, 4, 5, 6, 7, 8}), (Interruzioni{0, 0, 0, 0}));
}

} // namespace
} // namespace trelivo
