// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/categories.h"

#include <gtest/gtest.h>

#include <string>

namespace trelivo {
namespace {

// The labels beside FIL(0)..FIL(23), blanks as the panel has them.
TEST(Categories, NamesAsTheStatisticsPanelShowsThem)
{
    // The array takes its size from kCategories: a label too many does not compile, and one too
    // few leaves a null pointer that the loop would compare as text.
    const char* const names[kCategories] = {
        "ZONA  1-8",  "ZONA  9-16", "ZONA  17-23", "ZONA  24-32", "Z. EGUALI",  "Z. SPECUL.",
        "TUT. SING.", "1 COPPIA",   "2  COPPIE",   "1  TERNA",    "DUE TERNE",  "COP.+TER.",
        "3 COPPIE",   "COP.+QUAT",  "ALTRE CON.",  "INTERR.SIN.", "INTER.DOP.", "INT.TR/QUA",
        "PARI-DISP.", "SOMME ",     "C.COL.PREC.", "C.PREC.*QT",  "C.TOTALE",   "MAX.VUOTI",
    };
    for (int i = 0; i < kCategories; ++i)
        EXPECT_EQ(std::string(categoryName(i)), names[i]) << i;
    // Valid indices end at kCategories - 1; the nearest one outside on either side must give empty
    // text.
    EXPECT_EQ(std::string(categoryName(-1)), "");
    EXPECT_EQ(std::string(categoryName(kCategories)), "");
}

} // namespace
} // namespace trelivo
