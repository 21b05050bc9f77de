// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/analysis.h"

#include <initializer_list>
#include <string_view>

namespace trelivo {

namespace {

// The reports break their lines with a lone carriage return, without a line feed.
constexpr char CR = '\r';

// The pieces are only views, but temporaries among them, such as the strings of
// interruptionReport(), live until the call is over, and the result owns its text.
std::string join(std::initializer_list<std::string_view> pieces)
{
    std::string s;
    for (std::string_view p : pieces)
        s += p;
    return s;
}

// CR1 ends a line; CR2 ends it and leaves a blank one after it.
const std::string CR1(1, CR);
const std::string CR2(2, CR);

// Words of the run-shape classes 0..7 in their reports.
constexpr std::array<std::string_view, 8> kShapeWords{
    " - COLONNE CON TUTTE SINGOLE SONO ", " - COLONNE CON UNA COPPIA SONO ",
    " - COLONNE CON DUE COPPIE SONO ",    " - COLONNE CON UNA TERNA SONO ",
    " - COLONNE CON DUE TERNE SONO ",     " - COLONNE CON UNA COPPIA ED UNA TERNA SONO ",
    " - COLONNE CON TRE COPPIE SONO ",    " - COLONNE CON UNA COPPIA ED UNA QUATERNA SONO ",
};

// Shared by the four interruption reports; the underscores are part of the text shown.
constexpr std::string_view kInterruptionHeading = "NUM.DI CASELLE SING.VUOTE OER COL._QUANTITA PER ARCH._PERCENTUALE";

// z is the zone's number, 1 to 4, as it appears in the headings; the tables count from 0, hence z
// - 1. Any other z would read outside them.
std::string zoneReport(const AnalisiArchivio& a, int z)
{
    const std::string digit = std::to_string(z);
    const std::string heading = "sono di seguito riportati POSIZIONE e QUANTE VOLTE E' USCITA nella ZONA-" + digit;
    const std::string combHeading = "le quantità di segni presenti nella ZONA" + digit
                                    + " con la relativa percentuale è:";
    // Zone 1 alone has a blank line before its percentages, and its own
    // wording of that heading.
    if (z == 1)
        return join({heading, CR2, a.zp[0], CR2, "in termini di percentuali gli stessi valori sono:", CR2, a.ZPP[0],
                     CR2, combHeading, CR2, a.COMBZ[0]});
    return join({heading, CR2, a.zp[z - 1], CR1, "IN TERMINI DI PERCENTUALI GLI STESSI RISULTATI SONO:", CR2,
                 a.ZPP[z - 1], CR2, combHeading, CR2, a.COMBZ[z - 1]});
}

// Puts the common heading above a body already made up; kind is the word that ends the first line.
std::string interruptionReport(std::string_view kind, const std::string& body)
{
    return join({"sono riportate LE INTERRUZIONI ", kind, CR1, kInterruptionHeading, CR2, body});
}

} // namespace

// Only puts headings round texts and counts already held in the object, so the analysis must have
// filled them before. The categories also serve as indexes into testofil, which ties their
// numbering to the places where those texts are stored.
std::string AnalisiArchivio::report(int category) const
{
    const TabelleAnalisi& t = tabelle;
    switch (category) {
    case Zona1:
    case Zona2:
    case Zona3:
    // Relies on the four zone categories being consecutive: Zona1 gives 1 and Zona4 gives 4.
    case Zona4: return zoneReport(*this, category - Zona1 + 1);
    case ZoneEguali:
        return join({"I NUMERI D'ORDINE DELLE COLONNE AVENTI ZONE EGUALI sono: ", CR2, testofil[ZoneEguali]});
    case ZoneSpeculari:
        return join({"I NUMERI D'ORDINE DELLE COLONNE AVENTI ZONE SPECULARI sono: ", CR2, testofil[ZoneSpeculari]});
    case TutteSingole:
    case UnaCoppia:
    case DueCoppie:
    case UnaTerna:
    case DueTerne:
    case CoppiaTerna:
    case TreCoppie:
    case CoppiaQuaterna: {
        // The eight categories must be consecutive and in the order of kShapeWords, because v
        // picks both the count and its wording. CoppiaTerna has to give 5, the entry for a pair
        // and a triple; a category inserted among them would shift the words against the counts.
        const int v = category - TutteSingole;
        return join({"LE - ", plainForm(t.forma[v]), kShapeWords[v], CR2, testofil[category]});
    }
    case AltreCombinazioni: {
        // The remaining shapes share one report and one total: classes 8 to 11 have a counter
        // each, and altre is added to them. Counts of 2, 1, 0 and 3 with altre at 4 print 10.
        const int others = t.forma[8] + t.forma[9] + t.forma[10] + t.forma[11] + t.altre;
        return join({"LE - ", plainForm(others), " - colonne con una ", CR1,
                     " TERNA+QUAT.  QUINTINA  COP+QUINT.  QUATERNA  ALTRO sono:", CR2, testofil[AltreCombinazioni]});
    }
    // INTER follows the length of the interruption: 0 single, 1 double, 2 triple, 3 quadruple.
    case IntSing: return interruptionReport("SINGOLE", INTER[0]);
    case IntDopp: return interruptionReport("DOPPIE", INTER[1]);
    case IntTripQuad:
        // One category shows two complete reports, each with its own heading, one below the other.
        return join({interruptionReport("TRIPLE", INTER[2]), CR2, interruptionReport("QUADRUPLE", INTER[3])});
    case PariDispari:
        return join({"sono riportate le COMBINAZIONI DI SEGNI PARI E DISPARI_LA QUANTITA'_LA PERCENTUALE", CR2, pad});
    case Somme:
        return join({"sono riportate PER LE FASCE", CR1,
                     "60-70 70-80 80-90 90-100 100-110 110-120 120-130 130-140 140-150 150-160 ALTRE<=>160", CR1,
                     "le SOMME DEI VALORI e la RELATIVA QUANTITA'", CR2, somma, CR2,
                     "in termmini di percentuale gli stessi valori sono: ", CR2, sommap});
    // The counts come from the category's testofil entry, but the percentages from a member of
    // their own; ConfTotale and MaxVuoti are built the same way, each with a different member.
    case ConfPrec:
        return join({"IL NUMERO DI SEGNI UGUALI - e - NUMERO DI VOLTE RISCONTRATO NELLA COLONNA PRECEDENTE è stato ",
                     CR2, testofil[ConfPrec], CR2, "GLI STESSI RISULTATI IN TERMINI DI PERCENTUALE VALGONO:", CR2,
                     MESSFIL20});
    // Three tables instead of two, and none of them from testofil: the counts, their percentages,
    // then how many equal quintine were found.
    case QuintinePrec:
        return join({"LE QUINTINE RISCONTRATE EGUALI NELLA COLONNA PRECEDENTE ED IL NUMERO DI VELTE è stato ", CR2,
                     filcp_3, CR2, "in termini di percentuale gli stessi valori sono:", CR2, filcp_5, CR2,
                     "quantità di quintine eguali riscontrate nella colonna precedente", CR2, filcp_55});
    case ConfTotale:
        return join({"IL NUMERO DI SEGNI UGUALI - e - NUMERO DI VOLTE RISCONTRATO è stato ", CR2, testofil[ConfTotale],
                     CR2, "GLI STESSI RIASULTATI IN TERMINI DI PERCENTUALE VALGONO", CR2, messfil22});
    case MaxVuoti:
        return join({"IL NUMERO MASSIMO DI VUOTI - e - NUMERO DI VOLTE RISCONTRATO è stato ", CR2, testofil[MaxVuoti],
                     CR2, "IN TERMINI DI PERCENTUALI GLI STESSI RISULTATI SONO:", CR2, MESSFIL23});
    // A category without a report gives an empty text, not an error.
    default: return std::string();
    }
}

} // namespace trelivo
