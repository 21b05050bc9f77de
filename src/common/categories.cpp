// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/categories.h"

namespace trelivo {

namespace {

// Gives each category number its label by using the number as the index into a table, so a lookup
// needs no search. That holds as long as row i belongs to category i, which a walk over the table
// checks while compiling.
struct Entry {
    Category category;
    const char* name;
};

constexpr Entry kEntries[] = {
    {Zona1, "ZONA  1-8"},
    {Zona2, "ZONA  9-16"},
    {Zona3, "ZONA  17-23"},
    {Zona4, "ZONA  24-32"},
    {ZoneEguali, "Z. EGUALI"},
    {ZoneSpeculari, "Z. SPECUL."},
    {TutteSingole, "TUT. SING."},
    {UnaCoppia, "1 COPPIA"},
    {DueCoppie, "2  COPPIE"},
    {UnaTerna, "1  TERNA"},
    {DueTerne, "DUE TERNE"},
    {CoppiaTerna, "COP.+TER."},
    {TreCoppie, "3 COPPIE"},
    {CoppiaQuaterna, "COP.+QUAT"},
    {AltreCombinazioni, "ALTRE CON."},
    {IntSing, "INTERR.SIN."},
    {IntDopp, "INTER.DOP."},
    {IntTripQuad, "INT.TR/QUA"},
    {PariDispari, "PARI-DISP."},
    {Somme, "SOMME "},
    {ConfPrec, "C.COL.PREC."},
    {QuintinePrec, "C.PREC.*QT"},
    {ConfTotale, "C.TOTALE"},
    {MaxVuoti, "MAX.VUOTI"},
};

constexpr bool inCategoryOrder()
{
    int i = 0;
    for (const Entry& e : kEntries)
        if (e.category != i++)
            return false;
    // The walk alone would accept a table that stops early: with the last row missing, i ends at
    // 23 and this comparison fails.
    return i == kCategories;
}
static_assert(inCategoryOrder(), "one name per category, in category order");

} // namespace

const char* categoryName(int category)
{
    return category >= 0 && category < kCategories ? kEntries[category].name : "";
}

} // namespace trelivo
