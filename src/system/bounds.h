// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 28 bounds of the filter panel, pair by pair in the order of
// FF(0)..FF(27): the one table of their indices in limitifiltri, the
// captions they go by and the values their buttons show. The panel's rows
// (ui/filterpanel.cpp), the bounds' names in files and messages
// (boundName(), settings.cpp), the stepping rule's ranges and PROPONI
// LIMITI's rows and candidates (stats/proposal.h) all read it; the chain's
// steps name their pair by the same indices (steps.h).

#include "system/settings.h"

#include <array>
#include <cstddef>

namespace trelivo {

struct BoundPair {
    int lower; // index in limitifiltri of the lower bound
    int upper; // and of the upper bound
    // The caption of the pair's row on the panel. The sum's lower bound has
    // a row of its own under it, captioned `lowerRow`; nullptr for the rest.
    const char* row;
    const char* lowerRow;
    // The pair as files and messages name it: boundName() is `name` and
    // " min" or " max".
    const char* name;
    // The pair's row in PROPONI LIMITI's table.
    const char* title;
    // The values its buttons show: lowest, lowest + step, ..., highest.
    int lowest;
    int highest;
    int step;
};

constexpr int kBoundPairs = kBounds / 2;

// clang-format off
inline constexpr std::array<BoundPair, kBoundPairs> kPairs = {{
    {ConfprecMin, ConfprecMax, "conf.col.p.", nullptr, "conf.col.p.", "conf.col.p.", 0, 5, 1},
    {QuintineMin, QuintineMax, "conf.pr.qt.", nullptr, "conf.pr.qt.", "conf.pr.qt.", 0, 5, 1},
    {ComuniMin, ComuniMax, "conf.totale", nullptr, "conf.totale", "conf.totale", 0, 5, 1},
    {Zona1Min, Zona1Max, "ZONA 1", nullptr, "ZONA 1", "ZONA 1", 0, 5, 1},
    {Zona2Min, Zona2Max, "ZONA 2", nullptr, "ZONA 2", "ZONA 2", 0, 5, 1},
    {Zona3Min, Zona3Max, "ZONA 3", nullptr, "ZONA 3", "ZONA 3", 0, 5, 1},
    {Zona4Min, Zona4Max, "ZONA 4", nullptr, "ZONA 4", "ZONA 4", 0, 5, 1},
    {IntsingMin, IntsingMax, "INTER.SING.", nullptr, "INTER.SING.", "INTER.SING.", 0, 5, 1},
    {IntdoppMin, IntdoppMax, "INER.DOPP.", nullptr, "INER.DOPP.", "INER.DOPP.", 0, 5, 1},
    {InttripMin, InttripMax, "INTER.TRIP.", nullptr, "INTER.TRIP.", "INTER.TRIP.", 0, 5, 1},
    {IntquadMin, IntquadMax, "INTER.QUA.", nullptr, "INTER.QUA.", "INTER.QUA.", 0, 5, 1},
    {PariMin, PariMax, "PAR-DIS", nullptr, "PAR-DIS", "PAR-DIS", 1, 7, 1},
    {VuotiMin, VuotiMax, "VUOTI", nullptr, "VUOTI", "VUOTI", 4, 14, 1},
    // The sum's upper bound comes first, FF(26), then its lower one.
    {SommaMin, SommaMax, "SOM.max", "         min", "SOM.", "SOMMA", 70, 160, 10},
}};
// clang-format on

// The pair that bound i belongs to (i in 0..27).
constexpr int pairOfBound(int i) { return i / 2; }
constexpr const BoundPair& boundPair(int i) { return kPairs[static_cast<std::size_t>(pairOfBound(i))]; }
constexpr bool isLowerBound(int i) { return boundPair(i).lower == i; }

namespace detail {

// Pair p holds FF(2p) and FF(2p + 1), a lower and an upper bound, and the
// initial value of each is one its buttons show.
constexpr bool pairsInPanelOrder()
{
    for (int p = 0; p < kBoundPairs; ++p) {
        const BoundPair& b = kPairs[static_cast<std::size_t>(p)];
        if (b.lower / 2 != p || b.upper / 2 != p || b.lower == b.upper)
            return false;
        if (b.step < 1 || b.lowest > b.highest || (b.highest - b.lowest) % b.step != 0)
            return false;
        for (int i : {b.lower, b.upper}) {
            const int v = kInitialLimiti[static_cast<std::size_t>(i)];
            if (v < b.lowest || v > b.highest || (v - b.lowest) % b.step != 0)
                return false;
        }
    }
    return true;
}

} // namespace detail

static_assert(detail::pairsInPanelOrder(), "pair p is FF(2p) and FF(2p + 1), each starting at a value it can show");

} // namespace trelivo
