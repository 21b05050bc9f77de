// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/charts.h"

#include "system/features.h"
#include "system/maskfeatures.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace trelivo {

namespace {

// clang-format off
const char* const kShapeBars[13] = {
    "SINGOLE", "UNA COPPIA", "DUE COPPIE", "UNA TERNA", "DUE TERNE", "COPP+TERNA", "TRE COPPIE", "COPP+QUAT",
    "TERNA+QUAT.", "QUINTINA", "COP+QUINT.", "QUATERNA", "ALTRO",
};
// clang-format on

const char* const kSchedine = "schedine";

// "entro i limiti 2–5", with an en dash between the bounds.
std::string bounds(int lo, int hi) { return "entro i limiti " + plainForm(lo) + "\u2013" + plainForm(hi); }
// The first word matters: counted() turns a leading "coppie" into "coppia" when a bar holds just
// one.
const char* const kConsecutive = "coppie di schedine consecutive";

// Bars for the values first..last of a table, inside where lo <= v <= hi.
template <class Table>
ChartData valueChart(std::string title, const char* counted, const Table& table, int first, int last, int lo, int hi,
                     long long total)
{
    // The table is indexed by the value itself, so it must reach at least to last. The total comes
    // from the caller and is not the sum of the bars, because some charts count pairs of coupons
    // and not coupons.
    ChartData d;
    d.title = std::move(title);
    d.counted = counted;
    d.hasBounds = true;
    d.setting = bounds(lo, hi);
    d.total = total;
    for (int v = first; v <= last; ++v) {
        const long long count = static_cast<long long>(table[static_cast<std::size_t>(v)]);
        // Both bounds belong to the range. If lo is above hi no value qualifies, so every bar is
        // outside and d.inside stays 0.
        const bool inside = lo <= v && v <= hi;
        d.bars.push_back({plainForm(v), count, inside});
        // Only the values drawn are added up, so a caller must choose first and last wide enough
        // to cover what the bounds let through; gapChart() widens its range for this reason.
        if (inside)
            d.inside += count;
    }
    return d;
}

// The category's caption without the blanks the statistics panel keeps at
// its end ("SOMME "), so that a colon follows it at once.
std::string name(Category category)
{
    std::string n = categoryName(category);
    while (!n.empty() && n.back() == ' ')
        n.pop_back();
    return n;
}

ChartData zoneChart(const AnalisiArchivio& a, const FilterSettings& s, int z)
{
    // Here z counts from 0, while zoneCategory() is given z + 1. Zone z holds the numbers 8z + 1
    // to 8z + 8, so z = 2 is 17 to 24. The bounds lie in pairs of minimum and maximum, hence the
    // step of 2 from Zona1Min and Zona1Max.
    const Limiti& f = s.limitifiltri;
    return valueChart(name(zoneCategory(z + 1)) + ": schedine per quantità di numeri da " + plainForm(8 * z + 1) + " a "
                          + plainForm(8 * z + 8),
                      kSchedine, a.tabelle.distz[static_cast<std::size_t>(z)], 0, kColumnSize, f[Zona1Min + 2 * z],
                      f[Zona1Max + 2 * z], a.totsk);
}

// Equal or mirrored zones: the filter always rejects them.
ChartData alwaysRejected(const AnalisiArchivio& a, Category category, int count, const char* what)
{
    // The two bars split the archive, and only "NO" counts as let through: with 12 such coupons
    // out of 999, inside is 987. No panel setting is read, as the rule is fixed.
    ChartData d;
    d.title = name(category) + ": schedine con " + what;
    d.counted = kSchedine;
    d.hasBounds = true;
    d.setting = "senza " + std::string(what) + ", le sole che il filtro lascia passare";
    d.total = a.totsk;
    d.bars.push_back({std::string("SI'"), count, false});
    d.bars.push_back({std::string("NO"), a.totsk - count, true});
    d.inside = a.totsk - count;
    return d;
}

ChartData shapeChart(const AnalisiArchivio& a, const FilterSettings& s)
{
    // The first kShapes bars follow the panel's switches. The remaining ones have a fixed outcome,
    // so their inside mark does not depend on the settings.
    ChartData d;
    d.title = "FORME: schedine per forma dei numeri consecutivi";
    d.counted = kSchedine;
    d.hasBounds = true;
    d.total = a.totsk;
    std::string allowed;
    for (int v = 0; v < 13; ++v) {
        // The twelve classes come from one table and the last bar from a separate counter, because
        // a column that fits no class has no place in the table.
        const long long count = v < 12 ? a.tabelle.forma[static_cast<std::size_t>(v)] : a.tabelle.altre;
        // Classes 8..11 are always rejected, a column of no class always passes.
        const bool inside = v < kShapes ? s.formeammesse[static_cast<std::size_t>(v)] : v == 12;
        d.bars.push_back({kShapeBars[v], count, inside});
        if (inside) {
            d.inside += count;
            // Only shapes with a switch are named in the setting. "ALTRO" is inside without being
            // listed, so with every switch off the line says "nessuna forma ammessa" while
            // d.inside still holds the count of that bar.
            if (v < kShapes)
                allowed += (allowed.empty() ? "" : ", ") + std::string(kShapeBars[v]);
        }
    }
    d.setting = allowed.empty() ? "nessuna forma ammessa" : "forme ammesse " + allowed;
    return d;
}

ChartData sumChart(const AnalisiArchivio& a, std::span<const Column> coupons, const FilterSettings& s)
{
    // Bars and share are counted in two ways: the bars use the bands already tabulated, the share
    // goes back to each coupon's sum. The coupons must therefore be the ones the analysis was made
    // from, or inside and total would describe different archives.
    const int lo = s.limitifiltri[SommaMin];
    const int hi = s.limitifiltri[SommaMax];
    ChartData d;
    d.title = name(Somme) + ": schedine per fascia della somma";
    d.counted = kSchedine;
    d.hasBounds = true;
    d.setting = bounds(lo, hi);
    d.total = a.totsk;
    // The bands of the report, named by their lower edge; a band is inside
    // when all its sums are, the last band (every other sum) never.
    for (int b = 1; b <= 11; ++b) {
        // Band 1 covers the sums 60 to 69 and band 10 covers 150 to 159.
        const int from = 50 + 10 * b;
        // With bounds 95 to 130 the bands 100, 110 and 120 are inside. Band 90 starts too low and
        // band 130 ends at 139, so both are drawn outside, although sums such as 97 or 130 do
        // count in d.inside below.
        const bool inside = b <= 10 && lo <= from && from + 9 <= hi;
        d.bars.push_back({b <= 10 ? plainForm(from) : std::string("ALTRE"),
                          a.tabelle.distsomme[static_cast<std::size_t>(b)], inside});
    }
    // The share counts each sum against the bounds exactly.
    for (const Column& c : coupons) {
        const int sum = sommacol(c);
        d.inside += lo <= sum && sum <= hi;
    }
    return d;
}

ChartData quintineChart(std::span<const Column> coupons, const FilterSettings& s)
{
    // One slot for each possible result, 0 to 7 equal groups. The counts are made here from the
    // coupons, since the table in the analysis holds blocks of four and not these groups.
    std::array<long long, 8> count{};
    // Starts at 1 because the first coupon has none before it. An empty span and a single coupon
    // both skip the loop and leave all counts at 0.
    for (std::size_t k = 1; k < coupons.size(); ++k)
        ++count[static_cast<std::size_t>(quintinecp(coupons[k], coupons[k - 1]))];
    // The total is the number of neighbouring pairs, one less than the coupons. The empty case is
    // handled apart so that it gives 0 and not -1.
    ChartData d = valueChart(name(QuintinePrec) + ": gruppi di cinque numeri uguali a quelli della schedina precedente",
                             kConsecutive, count, 0, 7, s.limitifiltri[QuintineMin], s.limitifiltri[QuintineMax],
                             coupons.empty() ? 0 : static_cast<long long>(coupons.size()) - 1);
    d.explained = "I numeri da 1 a 29 formano 7 gruppi di cinque: 1-5, 5-9, 9-13, 13-17, 17-21, 21-25, 25-29 "
                  "(due gruppi vicini hanno in comune un numero; 30, 31 e 32 non sono in nessun gruppo). Un gruppo "
                  "è uguale quando ognuno dei suoi cinque numeri è in tutte e due le schedine o in nessuna delle "
                  "due. Ogni barra conta le schedine che hanno quel numero di gruppi uguali alla precedente; il "
                  "filtro conf.pr.qt. del pannello conta questi gruppi.";
    return d;
}

ChartData blockChart(const AnalisiArchivio& a)
{
    // hasBounds stays false because the panel has no setting for these blocks. For that reason
    // shareText() gives its sentence about missing bounds, and barsText() leaves out the inside
    // marks, which are false here without meaning anything.
    ChartData d;
    d.title = name(QuintinePrec) + ": blocchi di quattro numeri uguali a quelli della schedina precedente "
                                   "(come li conta il resoconto)";
    d.explained = "I numeri da 1 a 32 formano 8 blocchi di quattro, senza numeri in comune: 1-4, 5-8, 9-12, "
                  "13-16, 17-20, 21-24, 25-28, 29-32. Un blocco è uguale quando ognuno dei suoi quattro numeri è "
                  "in tutte e due le schedine o in nessuna delle due. Sono i blocchi che conta il resoconto della "
                  "categoria; il filtro del pannello conta invece i gruppi di cinque del grafico sopra.";
    d.counted = kConsecutive;
    d.total = a.totsk - 1;
    // There are 8 blocks, so 0 to 8 can be equal; kColumnSize is used as that upper end.
    for (int q = 0; q <= kColumnSize; ++q)
        d.bars.push_back({plainForm(q), a.tabelle.distblocchi[static_cast<std::size_t>(q)], false});
    return d;
}

ChartData gapChart(const AnalisiArchivio& a, const FilterSettings& s)
{
    const int lo = s.limitifiltri[VuotiMin];
    const int hi = s.limitifiltri[VuotiMax];
    const auto& vuoti = a.tabelle.vuoti;
    // The range starts crossed, with first at the end of the table and last at 0, so that the
    // first value with a count sets both.
    int first = static_cast<int>(vuoti.size()) - 1, last = 0;
    for (int g = 0; g < static_cast<int>(vuoti.size()); ++g) {
        if (vuoti[static_cast<std::size_t>(g)] != 0) {
            first = std::min(first, g);
            last = std::max(last, g);
        }
    }
    // The chart covers the values that occur and the panel's bounds together: gaps seen from 4 to
    // 13 with bounds 3 to 10 give bars 3 to 13. In this way the bounds stay visible even where no
    // coupon reaches them.
    first = std::clamp(std::min(first, lo), 0, 24);
    // The lower limit is first and not 0, so the range cannot turn round. It has to be computed
    // after first, which is by then no more than 24, as std::clamp needs its limits in order.
    last = std::clamp(std::max(last, hi), first, 24);
    return valueChart(name(MaxVuoti) + ": schedine per vuoto più lungo", kSchedine, vuoti, first, last, lo, hi,
                      a.totsk);
}

} // namespace

std::vector<ChartData> chartsOf(int category, const AnalisiArchivio& a, std::span<const Column> coupons,
                                const FilterSettings& s)
{
    const Limiti& f = s.limitifiltri;
    const auto& t = a.tabelle;
    switch (category) {
    // The category's own value is passed on as the zone index, so these four must keep the values
    // 0 to 3; renumbering them would draw the wrong zones and read the wrong bounds.
    case Zona1:
    case Zona2:
    case Zona3:
    case Zona4: return {zoneChart(a, s, category)};
    case ZoneEguali: return {alwaysRejected(a, ZoneEguali, t.eguali, "zone eguali")};
    case ZoneSpeculari: return {alwaysRejected(a, ZoneSpeculari, t.speculari, "zone speculari")};
    case IntSing:
        return {valueChart(name(IntSing) + ": schedine per interruzioni singole", kSchedine, t.distint[0], 0, 7,
                           f[IntsingMin], f[IntsingMax], a.totsk)};
    case IntDopp:
        return {valueChart(name(IntDopp) + ": schedine per interruzioni doppie", kSchedine, t.distint[1], 0, 7,
                           f[IntdoppMin], f[IntdoppMax], a.totsk)};
    case IntTripQuad:
        // The two kinds of interruption share a category but have separate bounds, so each gets
        // its own chart. The tables in distint follow the length of the interruption, with singles
        // at index 0 and quadruples at index 3.
        return {valueChart(name(IntTripQuad) + ": schedine per interruzioni triple", kSchedine, t.distint[2], 0, 7,
                           f[InttripMin], f[InttripMax], a.totsk),
                valueChart(name(IntTripQuad) + ": schedine per interruzioni quadruple", kSchedine, t.distint[3], 0, 7,
                           f[IntquadMin], f[IntquadMax], a.totsk)};
    case PariDispari: {
        ChartData d = valueChart(name(PariDispari) + ": schedine per numeri pari e dispari", kSchedine, t.distpari, 0,
                                 kColumnSize, f[PariMin], f[PariMax], a.totsk);
        // Each bar is found by its even count, which works because the chart starts at 0. Only the
        // label changes, to evens and odds together: 3 becomes "3-5".
        for (int e = 0; e <= kColumnSize; ++e)
            d.bars[static_cast<std::size_t>(e)].label = plainForm(e) + "-" + plainForm(kColumnSize - e);
        return {d};
    }
    case Somme: return {sumChart(a, coupons, s)};
    case ConfPrec:
        return {valueChart(name(ConfPrec) + ": numeri uguali a quelli della schedina precedente", kConsecutive, t.conprec, 0,
                           kColumnSize, f[ConfprecMin], f[ConfprecMax], a.totsk - 1)};
    case QuintinePrec: return {quintineChart(coupons, s), blockChart(a)};
    case ConfTotale:
        // This chart compares any two coupons, not just neighbours, so its total is the number of
        // pairs the analysis counted.
        return {valueChart(name(ConfTotale) + ": numeri uguali fra due schedine qualsiasi", "coppie di schedine",
                           t.contot, 0, kColumnSize, f[ComuniMin], f[ComuniMax], t.coppie)};
    case MaxVuoti: return {gapChart(a, s)};
    default:
        // All the shape categories lead to the same chart. The test relies on their values forming
        // one unbroken run from TutteSingole to AltreCombinazioni. Any other value gives an empty
        // list.
        if (category >= TutteSingole && category <= AltreCombinazioni)
            return {shapeChart(a, s)};
        return {};
    }
}

namespace {

// What a bar counts, in the singular for a count of one: "1 schedina",
// "1 coppia di schedine".
std::string counted(const ChartData& d, long long n)
{
    // Zero takes the plural too, so only a count of exactly 1 goes on to the replacement.
    if (n != 1)
        return d.counted;
    // Only the leading word is replaced and the rest is kept: "coppie di schedine" becomes "coppia
    // di schedine". A text starting with neither word comes back unchanged, so a new kind of count
    // needs its own pair here.
    for (const auto& [many, one] : {std::pair<std::string_view, std::string_view>{"schedine", "schedina"},
                                    std::pair<std::string_view, std::string_view>{"coppie", "coppia"}})
        if (d.counted.starts_with(many))
            return std::string(one) + d.counted.substr(many.size());
    return d.counted;
}

} // namespace

std::string shareText(const ChartData& d)
{
    // Must come first, because without bounds d.setting is empty and d.inside says nothing.
    if (!d.hasBounds)
        return "il pannello dei filtri non ha limiti per questo conteggio";
    return d.setting + ": " + plainForm(d.inside) + " " + counted(d, d.inside) + " su " + plainForm(d.total) + " ("
           + quota(d.inside, d.total) + ")";
}

std::string barsText(const ChartData& d)
{
    std::string text;
    for (const ChartBar& b : d.bars) {
        text += text.empty() ? "" : "; ";
        text += b.label + ": " + plainForm(b.count) + " " + counted(d, b.count);
        // A chart without bounds has every bar marked false, and reading that out as "fuori dai
        // limiti" would be wrong.
        if (d.hasBounds)
            text += b.inside ? ", entro i limiti" : ", fuori dai limiti";
    }
    return text + ". " + shareText(d) + ".";
}

} // namespace trelivo
