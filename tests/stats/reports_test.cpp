// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/analysis.h"

#include "worked_archive.h"

#include <gtest/gtest.h>

#include <vector>

namespace trelivo {
namespace {

// Pins the text of the archive reports character by character. analisiarchivio analyses a list of
// coupons, and the result is then asked for the report of one category after another. Spacing,
// spelling and carriage returns all count, because whole strings are compared. The worked archive
// serves for zones, comparisons and gaps, a hand-made one for run shapes, interruptions and sums,
// and the last test covers the end of each text and categories out of range.
TEST(Reports, ComposedFromHeadingsLineBreaksAndStoredTexts)
{
    const AnalisiArchivio a = analisiarchivio(kWorked);
    struct Case {
        Category category;
        std::string expected;
    };
    // Percentages are whole numbers, rounded and not cut off, each list with its own base. A
    // position drawn once in zone 1 is 1 of 8, so 12.5 shown as 12, while 1 of the 6 comparisons
    // between coupons is 16.7 shown as 17. A list need not add up to 100: zone 1 gives 98.
    const Case cases[] = {
        // Zone 1 alone has a blank line before its percentages.
        {Zona1, "sono di seguito riportati POSIZIONE e QUANTE VOLTE E' USCITA nella ZONA-1\r\r"
                " * 1_1 * 2_2 * 3_1 * 4_0 * 5_2 * 6_1 * 7_1 * 8_0\r\r"
                "in termini di percentuali gli stessi valori sono:\r\r"
                "0 * 1_12% * 2_25% * 3_12% * 4_0% * 5_25% * 6_12% * 7_12% * 8_0%\r\r"
                "le quantità di segni presenti nella ZONA1 con la relativa percentuale è:\r\r"
                "*0_0_0%*1_0_0%*2_4_100%*3_0_0%*4_0_0%*5_0_0%*6_0_0%"},
        {Zona2, "sono di seguito riportati POSIZIONE e QUANTE VOLTE E' USCITA nella ZONA-2\r\r"
                "* 9_0* 10_2* 11_1* 12_1* 13_2* 14_1* 15_0* 16_1\r"
                "IN TERMINI DI PERCENTUALI GLI STESSI RISULTATI SONO:\r\r"
                "0 * 9_0% * 10_25% * 11_12% * 12_12% * 13_25% * 14_12% * 15_0% * 16_12%\r\r"
                "le quantità di segni presenti nella ZONA2 con la relativa percentuale è:\r\r"
                "*0_0_0%*1_0_0%*2_4_100%*3_0_0%*4_0_0%*5_0_0%*6_0_0%"},
        {ZoneEguali, "I NUMERI D'ORDINE DELLE COLONNE AVENTI ZONE EGUALI sono: \r\r  1  3"},
        {ZoneSpeculari, "I NUMERI D'ORDINE DELLE COLONNE AVENTI ZONE SPECULARI sono: \r\r  2"},
        {PariDispari, "sono riportate le COMBINAZIONI DI SEGNI PARI E DISPARI_LA QUANTITA'_LA PERCENTUALE\r\r"
                      " * 0-8 = 0_0% * 1-7 = 0_0% * 2-6 = 0_0% * 3-5 = 0_0% * 4-4 = 2_50% * 5-3 = 2_50% * 6-2 = 0_0%"
                      " * 7-1 = 0_0% * 8-0 = 0_0%"},
        {ConfPrec, "IL NUMERO DI SEGNI UGUALI - e - NUMERO DI VOLTE RISCONTRATO NELLA COLONNA PRECEDENTE è stato \r\r"
                   " * 0_1 * 1_1 * 2_0 * 3_0 * 4_1 * 5_0 * 6_0 * 7_0\r\r"
                   "GLI STESSI RISULTATI IN TERMINI DI PERCENTUALE VALGONO:\r\r"
                   " * 0_ 33% * 1_ 33% * 2_ 0% * 3_ 0% * 4_ 33% * 5_ 0% * 6_ 0% * 7_ 0%"},
        {QuintinePrec, "LE QUINTINE RISCONTRATE EGUALI NELLA COLONNA PRECEDENTE ED IL NUMERO DI VELTE è stato \r\r"
                       " * 1_0 * 2_0 * 3_1 * 4_1 * 5_0 * 6_0\r\r"
                       "in termini di percentuale gli stessi valori sono:\r\r"
                       "0 * 1_0% * 2_0% * 3_25% * 4_25% * 5_0% * 6_0%\r\r"
                       "quantità di quintine eguali riscontrate nella colonna precedente\r\r"
                       " * 0_2_67% * 1_0_0% * 2_1_33% * 3_0_0% * 4_0_0% * 5_0_0%"},
        {ConfTotale, "IL NUMERO DI SEGNI UGUALI - e - NUMERO DI VOLTE RISCONTRATO è stato \r\r"
                     " * 0_3 * 1_1 * 2_0 * 3_1 * 4_1 * 5_0 * 6_0 * 7_0\r\r"
                     "GLI STESSI RIASULTATI IN TERMINI DI PERCENTUALE VALGONO\r\r"
                     " * 0- 50% * 1- 17% * 2- 0% * 3- 17% * 4- 17% * 5- 0% * 6- 0% * 7- 0%"},
        {MaxVuoti, "IL NUMERO MASSIMO DI VUOTI - e - NUMERO DI VOLTE RISCONTRATO è stato \r\r"
                   " * 4_3 * 5_1\r\r"
                   "IN TERMINI DI PERCENTUALI GLI STESSI RISULTATI SONO:\r\r"
                   " * 4_ 75% * 5_ 25%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(a.report(c.category), c.expected) << categoryName(c.category);
}

TEST(Reports, RunShapesInterruptionsAndSums)
{
    // One number missing between two neighbours is a single interruption, two a double, and so on
    // up to four. The first coupon goes up by 3, 4, 5, 6, 3, 4 and 4, which makes two doubles,
    // three triples and one quadruple; the step of 6 counts as none of them.
    const std::vector<Column> coupons{
        {2, 5, 9, 14, 20, 23, 27, 31}, // class 0; 0 single, 2 double, 3 triple, 1 quadruple; sum 131
        {1, 2, 3, 4, 5, 10, 20, 30},   // class 9; 0, 0, 0, 1; sum 75
        {3, 4, 5, 6, 7, 8, 9, 10},     // no class; sum 52
        {1, 3, 6, 10, 15, 20, 25, 26}, // class 1; 1, 1, 1, 3; sum 106
    };
    const AnalisiArchivio a = analisiarchivio(coupons);
    const std::string H = "NUM.DI CASELLE SING.VUOTE OER COL._QUANTITA PER ARCH._PERCENTUALE";
    struct Case {
        Category category;
        std::string expected;
    };
    // The single, double and triple lists leave a zero count blank, as in 2__0%, while the
    // quadruple list writes 2_0_0%. In the other combinations each underscore opens one of five
    // groups: coupon 2 with its run of five is in the second, and coupon 3, which has no class, in
    // the last. The sum 52 lies below the first band and is counted under 160, with the rest.
    const Case cases[] = {
        {TutteSingole, "LE - 1 - COLONNE CON TUTTE SINGOLE SONO \r\r_  1"},
        {UnaCoppia, "LE - 1 - COLONNE CON UNA COPPIA SONO \r\r_  4"},
        {CoppiaQuaterna, "LE - 0 - COLONNE CON UNA COPPIA ED UNA QUATERNA SONO \r\r_"},
        {AltreCombinazioni, "LE - 2 - colonne con una \r TERNA+QUAT.  QUINTINA  COP+QUINT.  QUATERNA  ALTRO sono:\r\r"
                            "_  _  2  _  _  _  3"},
        {IntSing, "sono riportate LE INTERRUZIONI SINGOLE\r" + H
                      + "\r\r"
                        " * 0_3_75% * 1_1_25% * 2__0% * 3__0% * 4__0% * 5__0%"},
        {IntDopp, "sono riportate LE INTERRUZIONI DOPPIE\r" + H
                      + "\r\r"
                        " * 0_2_50% * 1_1_25% * 2_1_25% * 3__0% * 4__0% * 5__0%"},
        {IntTripQuad, "sono riportate LE INTERRUZIONI TRIPLE\r" + H
                          + "\r\r"
                            " * 0_2_50% * 1_1_25% * 2__0% * 3_1_25% * 4__0% * 5__0%\r\r"
                            "sono riportate LE INTERRUZIONI QUADRUPLE\r"
                          + H
                          + "\r\r"
                            " * 0_1_25% * 1_2_50% * 2_0_0% * 3_1_25% * 4_0_0% * 5_0_0%"},
        {Somme, "sono riportate PER LE FASCE\r"
                "60-70 70-80 80-90 90-100 100-110 110-120 120-130 130-140 140-150 150-160 ALTRE<=>160\r"
                "le SOMME DEI VALORI e la RELATIVA QUANTITA'\r\r"
                " * 60_0 * 70_1 * 80_0 * 90_0 * 100_1 * 110_0 * 120_0 * 130_1 * 140_0 * 150_0 * 160_1\r\r"
                "in termmini di percentuale gli stessi valori sono: \r\r"
                " * 60_0% * 70_25% * 80_0% * 90_0% * 100_25% * 110_0% * 120_0% * 130_25% * 140_0% * 150_0% * 160_25%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(a.report(c.category), c.expected) << categoryName(c.category);
    // Four bands hold one coupon each, and the caption names the first of them.
    EXPECT_EQ(a.captions[Somme], " 70_80 1");
    // Both figures are totals over the archive: 3 + 1 = 4 triples and 1 + 1 + 3 = 5 quadruples.
    EXPECT_EQ(a.captions[IntTripQuad], " 4  /   5");
}

TEST(Reports, NoReportEndsWithALineBreak)
{
    const AnalisiArchivio a = analisiarchivio(kWorked);
    for (int i = 0; i < kCategories; ++i) {
        const std::string r = a.report(i);
        // Has to end the test on failure, because back() on an empty string is undefined.
        ASSERT_FALSE(r.empty()) << i;
        EXPECT_NE(r.back(), '\r') << i;
    }
    // Valid categories go from 0 to kCategories - 1, and a number just past either end gives an
    // empty text.
    EXPECT_EQ(a.report(kCategories), "");
    EXPECT_EQ(a.report(-1), "");
}

} // namespace
} // namespace trelivo
