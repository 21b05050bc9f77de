// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/analysis.h"

#include "common/bitcount.h"
#include "system/features.h"
#include "system/kernels.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <string_view>

namespace trelivo {

namespace {

// Rows the report texts list; the tables themselves are wider.
constexpr int kZoneRows = 6;       // COMBZ: 0..6 numbers in a zone
constexpr int kSharedRows = 7;     // conprec, contot: 0..7 shared numbers
constexpr int kBlockRowsShown = 5; // filcp_55: 0..5 agreeing blocks
constexpr int kBlocksShown = 6;    // blocks 7 and 8 are counted but shown nowhere
constexpr int kGapRows = 20;       // vuoti: largest gaps 0..20
constexpr int kInterruptionRows = 5;

// Appends the pieces of one text item (or a caption) to `out`.
void add(std::string& out, std::initializer_list<std::string_view> pieces)
{
    for (std::string_view p : pieces)
        out += p;
}

std::string cat(std::initializer_list<std::string_view> pieces)
{
    std::string s;
    add(s, pieces);
    return s;
}

std::string pct(long long count, long long base) { return cat({plainForm(percentuale(count, base)), "%"}); }

std::string signedPct(long long count, long long base) { return cat({signedForm(percentuale(count, base)), "%"}); }

// Largest first, as every caption of extremes shows them.
std::string extremesCaption(int max, int min) { return cat({signedForm(max), "  ", signedForm(min)}); }

// Fills, in one pass, the zone, number and even/odd tables that zoneTexts and evenOdd turn into
// text, so it has to run before both. The equal and mirrored zones are finished here, captions
// included.
void couponPass(std::span<const Column> coupons, AnalisiArchivio& a)
{
    TabelleAnalisi& t = a.tabelle;
    std::string eguali, speculari;
    for (std::size_t k = 0; k < coupons.size(); ++k) {
        const Column& c = coupons[k];
        for (int n : c) {
            // totzona is indexed by zone from 1, while distz below is indexed from 0: the first
            // zone is totzona[1] but distz[0].
            ++t.totzona[zoneOf(n) + 1];
            ++t.uscite[n];
        }
        // Numbers that are not even are odd, so totpari and totdisp together make kColumnSize per
        // coupon, and distpari needs only the even count as its row.
        const int e = pari(c);
        t.totpari += e;
        t.totdisp += kColumnSize - e;
        ++t.distpari[e];
        const auto z = zone(c);
        for (int i = 0; i < 4; ++i)
            ++t.distz[i][z[i]];
        // The lists name coupons by their place in the archive counted from 1, so k = 0 is written
        // as 1.
        const std::string order = cat({" ", signedForm(static_cast<long long>(k) + 1)});
        // The two tests are independent: a coupon that passes both is counted and listed in both.
        if (zoneeguali(c)) {
            ++t.eguali;
            eguali += order;
        }
        if (zonespeculari(c)) {
            ++t.speculari;
            speculari += order;
        }
    }
    a.testofil[ZoneEguali] = eguali;
    a.testofil[ZoneSpeculari] = speculari;
    a.captions[ZoneEguali] = signedForm(t.eguali);
    a.captions[ZoneSpeculari] = signedForm(t.speculari);
}

// Reads only what couponPass counted, plus totsk as the base of the percentages.
void zoneTexts(AnalisiArchivio& a)
{
    const TabelleAnalisi& t = a.tabelle;
    for (int z = 1; z <= 4; ++z) {
        // The outer zones are measured against 7 numbers per coupon, the
        // inner ones against 8, although every zone holds eight numbers;
        // players have always read the zone captions that way.
        const long long base = static_cast<long long>(a.totsk) * (z == 1 || z == 4 ? 7 : 8);
        // With 10 coupons the base is 70 for zones 1 and 4 and 80 for zones 2 and 3, so equal
        // counts give different percentages in outer and inner zones.
        a.captions[zoneCategory(z)] = cat(
            {signedForm(t.totzona[z]), "  ", signedForm(percentuale(t.totzona[z], base)), "%%"});

        const char* zpSep = z == 1 ? " * " : "* ";
        std::string zp, zpp = "0";
        // Zone z holds the numbers 8z-7 to 8z: z = 2 gives 9 to 16. In zpp each number is measured
        // against all the hits of its zone, not against the coupons.
        for (int n = 8 * z - 7; n <= 8 * z; ++n) {
            add(zp, {zpSep, plainForm(n), "_", plainForm(t.uscite[n])});
            add(zpp, {" * ", plainForm(n), "_", pct(t.uscite[n], t.totzona[z])});
        }
        a.zp[z - 1] = zp;
        a.ZPP[z - 1] = zpp;

        const char* combSep = z == 4 ? " * " : "*";
        std::string comb;
        for (int r = 0; r <= kZoneRows; ++r) {
            // A coupon with more than kZoneRows numbers in the zone is in distz but in no row
            // here, so the listed percentages can add up to less than 100.
            const int count = t.distz[z - 1][r];
            add(comb, {combSep, plainForm(r), "_", plainForm(count), "_", pct(count, a.totsk)});
        }
        a.COMBZ[z - 1] = comb;
    }
}

// Each row is headed by the even count and the odd count that completes the coupon. The rows run
// over every possible even count, so together they account for all coupons.
void evenOdd(AnalisiArchivio& a)
{
    const TabelleAnalisi& t = a.tabelle;
    a.captions[PariDispari] = cat({signedForm(t.totpari), "  / ", signedForm(t.totdisp)});
    std::string pad;
    for (int e = 0; e <= kColumnSize; ++e)
        add(pad, {" * ", plainForm(e), "-", plainForm(kColumnSize - e), " = ", plainForm(t.distpari[e]), "_",
                  pct(t.distpari[e], a.totsk)});
    a.pad = pad;
}

// Compares each coupon with the one that follows it in the archive, so the result depends on the
// order of `masks`.
void previousCoupon(std::span<const std::uint32_t> masks, AnalisiArchivio& a)
{
    TabelleAnalisi& t = a.tabelle;
    // Both start beyond what a pair can give, so the first pair sets the minimum. With fewer than
    // two coupons no pair is seen and the caption shows these starting values.
    int max = 0, min = 100;
    // Written as k + 1 < size because size() - 1 is unsigned and would wrap round to a huge value
    // on an empty archive.
    for (std::size_t k = 0; k + 1 < masks.size(); ++k) {
        // The AND keeps the bits set in both masks, so the bit count is how many numbers the two
        // coupons share.
        const int s = bitCount(masks[k] & masks[k + 1]);
        min = std::min(min, s);
        max = std::max(max, s);
        ++t.conprec[s];
    }
    a.captions[ConfPrec] = extremesCaption(max, min);
    // n coupons make n - 1 neighbouring pairs; the test keeps the base at 0, not -1, for an empty
    // archive.
    const long long pairs = a.totsk > 0 ? a.totsk - 1 : 0;
    std::string counts, pcts;
    for (int s = 0; s <= kSharedRows; ++s) {
        add(counts, {" * ", plainForm(s), "_", plainForm(t.conprec[s])});
        add(pcts, {" * ", plainForm(s), "_", signedPct(t.conprec[s], pairs)});
    }
    a.testofil[ConfPrec] = counts;
    a.MESSFIL20 = pcts;
}

// Eight disjoint blocks of four numbers, 1-4 .. 29-32; a block agrees when
// each of its numbers is in both coupons or in neither.
void previousBlocks(std::span<const std::uint32_t> masks, AnalisiArchivio& a)
{
    TabelleAnalisi& t = a.tabelle;
    for (std::size_t k = 0; k + 1 < masks.size(); ++k) {
        // The XOR leaves a bit for each number found in just one of the two coupons, so a block
        // agrees when its four bits are all 0. Block 2 is tested with 0xF0, the numbers 5 to 8.
        const std::uint32_t differ = masks[k] ^ masks[k + 1];
        int q = 0;
        for (int b = 1; b <= 8; ++b) {
            if ((differ & (std::uint32_t{0xF} << (4 * (b - 1)))) == 0) {
                ++t.blocchi[b];
                ++q;
            }
        }
        // q counts agreement over all eight blocks, the two unlisted ones included; pairs with
        // more than kBlockRowsShown agreeing blocks are tallied but not listed.
        ++t.distblocchi[q];
    }
    const long long pairs = a.totsk > 0 ? a.totsk - 1 : 0;
    long long shown = 0;
    std::string counts, pcts = "0", dist;
    for (int b = 1; b <= kBlocksShown; ++b) {
        shown += t.blocchi[b];
        add(counts, {" * ", plainForm(b), "_", plainForm(t.blocchi[b])});
        // Measured against the number of coupons, not of pairs, like the
        // caption (six blocks per coupon).
        add(pcts, {" * ", plainForm(b), "_", pct(t.blocchi[b], a.totsk)});
    }
    for (int q = 0; q <= kBlockRowsShown; ++q)
        add(dist, {" * ", plainForm(q), "_", plainForm(t.distblocchi[q]), "_", pct(t.distblocchi[q], pairs)});
    a.filcp_3 = counts;
    a.filcp_5 = pcts;
    a.filcp_55 = dist;
    // `shown` sums blocks 1 to 6 only, to match the base of six per coupon. As pairs are one fewer
    // than coupons, 10 coupons give at most 54 agreements over 60, so even full agreement stays at
    // 90%.
    a.captions[QuintinePrec] = signedPct(shown, 6LL * a.totsk);
}

// Unlike previousCoupon this takes every pair of coupons in the archive, whatever their distance,
// and measures against the number of those pairs.
void allPairs(std::span<const std::uint32_t> masks, AnalisiArchivio& a)
{
    const ConfrontoTotale ct = confrontoTotale(masks);
    TabelleAnalisi& t = a.tabelle;
    t.contot = ct.contot;
    t.coppie = ct.coppie;
    a.captions[ConfTotale] = extremesCaption(ct.max, ct.min);
    std::string counts, pcts;
    for (int s = 0; s <= kSharedRows; ++s) {
        add(counts, {" * ", plainForm(s), "_", plainForm(t.contot[s])});
        add(pcts, {" * ", plainForm(s), "-", signedPct(t.contot[s], t.coppie)});
    }
    a.testofil[ConfTotale] = counts;
    a.messfil22 = pcts;
}

void largestGap(std::span<const Column> coupons, AnalisiArchivio& a)
{
    TabelleAnalisi& t = a.tabelle;
    // Starting values that the first coupon replaces. With no coupons `smallest` stays at 100, the
    // loop below never runs and both lists are empty.
    int largest = 0, smallest = 100;
    for (const Column& c : coupons) {
        const int g = maxvuoti(c);
        largest = std::max(largest, g);
        smallest = std::min(smallest, g);
        ++t.vuoti[g];
    }
    a.captions[MaxVuoti] = extremesCaption(largest, smallest);
    // The caption shows a gap above 20 as it is; the lists stop at row 20.
    std::string counts, pcts;
    // The rows start at the smallest gap found, not at 0: gaps from 4 to 23 list rows 4 to 20,
    // while the caption still shows 23.
    for (int g = smallest; g <= std::min(largest, kGapRows); ++g) {
        add(counts, {" * ", plainForm(g), "_", plainForm(t.vuoti[g])});
        add(pcts, {" * ", plainForm(g), "_", signedPct(t.vuoti[g], a.totsk)});
    }
    a.testofil[MaxVuoti] = counts;
    a.MESSFIL23 = pcts;
}

void runShapes(std::span<const Column> coupons, AnalisiArchivio& a)
{
    TabelleAnalisi& t = a.tabelle;
    std::array<std::string, 12> listaforma;
    // Every list opens with an underscore, so a shape no coupon has still shows a mark.
    listaforma.fill("_");
    std::string listaltre = "_";
    for (std::size_t k = 0; k < coupons.size(); ++k) {
        const std::string order = cat({" ", signedForm(static_cast<long long>(k) + 1)});
        // A coupon either gets one of the classes or falls into `altre`, never both, so the
        // captions of the shapes and of the others add up to totsk.
        if (const auto v = classeforma(coupons[k])) {
            ++t.forma[*v];
            listaforma[*v] += order;
        } else {
            ++t.altre;
            listaltre += order;
        }
    }
    for (int v = 0; v <= 7; ++v) {
        a.captions[shapeCategory(v)] = cat({signedForm(t.forma[v]), "    ", signedPct(t.forma[v], a.totsk)});
        a.testofil[shapeCategory(v)] = listaforma[v];
    }
    // Classes 8 to 11 have no caption of their own: they are counted together with the
    // unclassified coupons, and their lists are joined in class order with the unclassified last.
    const int others = t.forma[8] + t.forma[9] + t.forma[10] + t.forma[11] + t.altre;
    a.captions[AltreCombinazioni] = cat({signedForm(others), "    ", signedPct(others, a.totsk)});
    a.testofil[AltreCombinazioni] = cat(
        {listaforma[8], "  ", listaforma[9], "  ", listaforma[10], "  ", listaforma[11], "  ", listaltre});
}

// Band b (1..10) holds the sums 50 + 10b .. 59 + 10b; band 11 every other sum.
int sumBand(int s) { return s >= 60 && s < 160 ? (s - 50) / 10 : 11; }

void sums(std::span<const Column> coupons, AnalisiArchivio& a)
{
    TabelleAnalisi& t = a.tabelle;
    // A sum of 132 gives (132 - 50) / 10 = 8, the band listed as 130. A sum of 55 or of 160 goes
    // to band 11.
    for (const Column& c : coupons)
        ++t.distsomme[sumBand(sommacol(c))];
    // Only a strictly greater count replaces, so a tie goes to the lower band.
    int max = 0, best = 0;
    for (int b = 1; b <= 11; ++b) {
        if (t.distsomme[b] > max) {
            max = t.distsomme[b];
            best = b;
        }
    }
    // `best` stays 0 only when no coupon was counted, and the caption is then empty. The second
    // figure is where the next band starts: band 8 shows 130_140, yet a sum of 140 belongs to band
    // 9.
    a.captions[Somme] = best == 0 ? std::string()
                                  : cat({" ", plainForm(50 + 10 * best), "_", plainForm(60 + 10 * best), " ",
                                         plainForm(max)});
    std::string counts, pcts;
    for (int b = 1; b <= 11; ++b) {
        add(counts, {" * ", plainForm(50 + 10 * b), "_", plainForm(t.distsomme[b])});
        add(pcts, {" * ", plainForm(50 + 10 * b), "_", pct(t.distsomme[b], a.totsk)});
    }
    a.somma = counts;
    a.sommap = pcts;
}

void interruptions(std::span<const Column> coupons, AnalisiArchivio& a)
{
    TabelleAnalisi& t = a.tabelle;
    for (const Column& c : coupons) {
        const Interruzioni i = interruzioni(c);
        // This order fixes the meaning of `kind` in distint, totint and INTER: 0 single, 1 double,
        // 2 triple, 3 quadruple. The captions and the blank-zero rule below rely on it.
        const std::array<int, 4> kinds{i.intsing, i.intdopp, i.inttrip, i.intquad};
        for (int kind = 0; kind < 4; ++kind) {
            // distint counts coupons, totint counts interruptions: a coupon with two single ones
            // adds 1 to distint[0][2] and 2 to totint[0].
            ++t.distint[kind][kinds[kind]];
            t.totint[kind] += kinds[kind];
        }
    }
    a.captions[IntSing] = signedForm(t.totint[0]);
    a.captions[IntDopp] = signedForm(t.totint[1]);
    a.captions[IntTripQuad] = cat({signedForm(t.totint[2]), "  /  ", signedForm(t.totint[3])});
    for (int kind = 0; kind < 4; ++kind) {
        std::string text;
        for (int r = 0; r <= kInterruptionRows; ++r) {
            const int count = t.distint[kind][r];
            // The single, double and triple lists leave a zero count blank
            // between its underscores; the quadruple list writes the 0.
            const std::string shown = count == 0 && kind < 3 ? std::string() : plainForm(count);
            add(text, {" * ", plainForm(r), "_", shown, "_", pct(count, a.totsk)});
        }
        a.INTER[kind] = text;
    }
}

} // namespace

// Only builds the text, in two lines split by a carriage return. analisiarchivio does not test the
// size itself, so the caller has to.
std::string messaggioArchivioCorto(int totsk)
{
    return cat({"***  ATTENZIONE  *** per l'ANALISI STATISTICA occorrono almeno 2 schedine vincenti in archivio", "\r",
                "l'archivio ne contiene ", plainForm(totsk)});
}

ConfrontoTotale confrontoTotale(std::span<const std::uint32_t> masks)
{
    ConfrontoTotale ct;
    const std::size_t n = masks.size();
    detail::kernelsFor(kWidestVectorSet).pairs(masks.data(), n, ct.contot.data());
    // The factors are widened before multiplying: 100000 coupons make 4999950000 pairs, beyond 32
    // bits. The signed type also makes n = 0 give 0.
    ct.coppie = static_cast<long long>(n) * (static_cast<long long>(n) - 1) / 2;
    // The running extremes of the scan are the outermost rows that were hit.
    for (int s = 0; s <= kColumnSize; ++s) {
        if (ct.contot[s] != 0) {
            ct.min = std::min(ct.min, s);
            ct.max = std::max(ct.max, s);
        }
    }
    return ct;
}

// Each step adds to tables that start fresh in `a` and writes its own captions and lists. Only
// zoneTexts and evenOdd depend on an earlier step, couponPass.
AnalisiArchivio analisiarchivio(std::span<const Column> coupons)
{
    AnalisiArchivio a;
    // Set before any step runs, since the steps use it as the base of their percentages.
    a.totsk = static_cast<int>(coupons.size());

    // masks[k] is coupons[k] as a bit set, in the same order, which the comparisons with the
    // previous coupon need.
    std::vector<std::uint32_t> masks(coupons.size());
    std::transform(coupons.begin(), coupons.end(), masks.begin(), [](const Column& c) { return columnMask(c); });

    couponPass(coupons, a); // also equal and mirrored zones
    zoneTexts(a);
    evenOdd(a);
    previousCoupon(masks, a);
    previousBlocks(masks, a);
    allPairs(masks, a);
    largestGap(coupons, a);
    runShapes(coupons, a);
    sums(coupons, a);
    interruptions(coupons, a);
    return a;
}

} // namespace trelivo
