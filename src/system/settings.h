// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The filter panel's two records: the 28 bounds shown on FF(0)..FF(27) and
// the 8 allowed run shapes shown on FFF(0)..FFF(7), with the stepping rule of
// a click on a bound button.

#include <array>

namespace trelivo {

// Index of each bound in limitifiltri. Pairs are (even, odd); in every pair
// but the sum's the even one is the lower bound.
// clang-format off
enum Bound : int {
    ConfprecMin = 0, ConfprecMax = 1,
    QuintineMin = 2, QuintineMax = 3,
    ComuniMin = 4, ComuniMax = 5,
    Zona1Min = 6, Zona1Max = 7,
    Zona2Min = 8, Zona2Max = 9,
    Zona3Min = 10, Zona3Max = 11,
    Zona4Min = 12, Zona4Max = 13,
    IntsingMin = 14, IntsingMax = 15,
    IntdoppMin = 16, IntdoppMax = 17,
    InttripMin = 18, InttripMax = 19,
    IntquadMin = 20, IntquadMax = 21,
    PariMin = 22, PariMax = 23,
    VuotiMin = 24, VuotiMax = 25,
    SommaMax = 26, SommaMin = 27,
};
// clang-format on

constexpr int kBounds = 28;
constexpr int kShapes = 8;

using Limiti = std::array<int, kBounds>;
using Forme = std::array<bool, kShapes>;

// clang-format off
constexpr Limiti kInitialLimiti = {
    0, 5, 0, 5, 0, 5,                 // comparisons
    0, 5, 0, 5, 0, 5, 0, 5,           // zones
    0, 5, 0, 5, 0, 5, 0, 5,           // interruptions
    1, 7,                             // even count
    4, 13,                            // largest empty stretch
    160, 70,                          // sum: upper, then lower
};
// clang-format on

struct FilterSettings {
    Limiti limitifiltri = kInitialLimiti;
    Forme formeammesse{}; // all unchecked at start
};

// One click on FF(i): a lower bound climbs towards its partner, an upper
// bound falls towards it, and at the partner the next click wraps. The wrap
// value is the initial one, except the largest-empty-stretch pair, which
// starts at 4/13 but wraps to 5/14. Returns the new value; indices outside
// 0..27 change nothing and return -1.
int passofiltro(Limiti& limitifiltri, int i);

// Whether value v of bound i is one its button can show: 0..5 for the
// comparisons, zones and interruptions, 1..7 for the even count, 4..14 for
// the largest empty stretch, 70..160 in tens for the sum.
bool boundValueShowable(int i, int v);

// Whether the panel can stand at these bounds, reached by clicks from the
// initial ones: every value showable, and in each pair the lower bound not
// above the upper, save the one state clicks allow with the largest empty
// stretch, lower 5 and upper 4. Returns the index of the first bound that
// breaks this (the lower one of a pair out of order), or -1.
int firstUnshowableBound(const Limiti& limitifiltri);

// The name a bound goes by outside the panel, from its row and role:
// "conf.col.p. min", "ZONA 1 max", "SOM. max", "SOM. min".
const char* boundName(int i);

// The caption of run-shape box j: "SINGOLE", "UNA COPPIA", ...
const char* shapeName(int j);

} // namespace trelivo
