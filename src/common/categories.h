// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 24 filter categories. A run counts each rejected column under the
// first category whose test rejects it (elim), the analysis computes the
// statistics of each category (captions, reports), and both show on the
// statistics panel's label FIL(category). The order is that of the labels,
// not that of the filter steps.

namespace trelivo {

enum Category : int {
    Zona1,             // numbers 1-8 of the column out of bounds
    Zona2,             // 9-16
    Zona3,             // 17-24 (its label says 17-23)
    Zona4,             // 25-32 (its label says 24-32)
    ZoneEguali,        // equal zones
    ZoneSpeculari,     // mirrored zones
    TutteSingole,      // run-shape class 0 not allowed
    UnaCoppia,         // class 1
    DueCoppie,         // class 2
    UnaTerna,          // class 3
    DueTerne,          // class 4
    CoppiaTerna,       // class 5
    TreCoppie,         // class 6
    CoppiaQuaterna,    // class 7
    AltreCombinazioni, // classes 8 to 11, never allowed
    IntSing,           // single interruptions out of bounds
    IntDopp,           // double interruptions
    IntTripQuad,       // triple, or else quadruple interruptions
    PariDispari,       // even numbers
    Somme,             // sum of the column
    ConfPrec,          // numbers shared with the newest coupon
    QuintinePrec,      // quintets agreeing with the newest coupon
    ConfTotale,        // numbers shared with some coupon of the archive
    MaxVuoti,          // largest empty stretch
};

constexpr int kCategories = 24;
static_assert(MaxVuoti + 1 == kCategories, "one enumerator per category, from 0");

// Zone z (1..4).
constexpr Category zoneCategory(int z) { return static_cast<Category>(Zona1 + z - 1); }

// Run-shape class 0..7 (classeforma), whose box FFF(class) allows it.
constexpr Category shapeCategory(int shapeClass) { return static_cast<Category>(TutteSingole + shapeClass); }

// The category's name as its label on the statistics panel shows it, blanks
// included: "ZONA  17-23", "DUE TERNE", "ALTRE CON.". Empty outside 0..23.
const char* categoryName(int category);

} // namespace trelivo
