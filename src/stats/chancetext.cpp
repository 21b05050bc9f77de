// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/chancetext.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trelivo {

namespace {

// One decimal with a comma: 51.25 -> "51,3" (halves away from zero).
std::string oneDecimal(double v)
{
    // Rounding happens once, on the tenths as an integer, so a carry reaches the whole part by
    // itself: 9.96 gives 99.6, then 100, then "10,0".
    const long long tenths = std::llround(v * 10);
    const long long whole = tenths / 10;
    return std::to_string(whole) + ',' + std::to_string(std::llabs(tenths % 10));
}

std::string twoDecimals(double v)
{
    const long long hundredths = std::llround(v * 100);
    std::string frac = std::to_string(hundredths % 100);
    // The remainder loses its leading zero as a number, so 1.05 gives 105 hundredths, a remainder
    // of 5, and the text needs "05" to avoid reading "1,5".
    if (frac.size() < 2)
        frac.insert(0, "0");
    return std::to_string(hundredths / 100) + ',' + frac;
}

} // namespace

std::string groupedNumber(long long v)
{
    // Grouping works on the digits without the sign, which goes back on at the end; otherwise
    // "-123" would count as four characters and take a point after the minus.
    std::string digits = std::to_string(v < 0 ? -v : v);
    // Points go in from the right, so an insertion never shifts the places still to come. For
    // "10518300" i is 5 and then 2, giving "10518.300" and "10.518.300". Three digits or fewer
    // start at i = 0 or below and stay as they are.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ".");
    return v < 0 ? "-" + digits : digits;
}

std::string shareText(double fraction)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends here as "0%"
    // and never reaches the rounding below.
    if (!(fraction > 0))
        return "0%";
    if (fraction >= 1)
        return "100%";
    // Rounding alone could turn a share that is not exact into 0 or 100: 0.0002 rounds to 0,0 and
    // 0.99996 to 100,0. The clamp holds them at 0,1 and 99,9, and the two exact cases have already
    // returned.
    const double percent = std::clamp(std::round(fraction * 1000) / 10, 0.1, 99.9);
    return oneDecimal(percent) + "%";
}

std::string shareText(long long x, long long n)
{
    // This test has to come before the next one: with x and n both 0, x >= n would hold and an
    // empty count would read "100%".
    if (n <= 0 || x <= 0)
        return "0%";
    if (x >= n)
        return "100%";
    // The program's one rule for a share of counts.
    return quota(x, n);
}

std::string shareWithInterval(long long x, long long n)
{
    // The share itself comes from the two counts, while the interval's ends are fractions and go
    // through the other overload. Both ends therefore follow the 0,1% and 99,9% limits set there.
    const WilsonInterval w = wilsonInterval(x, n);
    return shareText(x, n) + " (da " + shareText(w.lo) + " a " + shareText(w.hi) + ")";
}

std::string oneIn(long long n, long long all)
{
    if (n <= 0)
        return "nessuna";
    // The division is done in floating point and then rounded to the nearest whole number: 4 out
    // of 10 gives 2.5 and so "1 su 3".
    return "1 su " + groupedNumber(std::llround(static_cast<double>(all) / static_cast<double>(n)));
}

std::string backtestSummaryText(const Backtest& b)
{
    // Without this return the text below would name a range "dalla 2ª alla 1ª" and a share of
    // nothing.
    if (b.judged == 0)
        return "nessuna schedina da verificare";
    // The first coupon has none before it to be compared with, so the judged ones start at the 2nd
    // and end at judged + 1: 998 judged are coupons 2 to 999.
    return "schedine verificate: " + groupedNumber(b.judged) + " (dalla 2ª alla " + std::to_string(b.judged + 1)
           + "ª, ciascuna confrontata con le precedenti)\nla schedina vincente sarebbe stata tra le colonne "
             "accettate "
           + groupedNumber(b.passed) + (b.passed == 1 ? " volta" : " volte") + " su " + groupedNumber(b.judged)
           + ": " + shareWithInterval(b.passed, b.judged) + ", intervallo di confidenza al 95%";
}

std::string chanceMethodText(const ChanceLevels& levels)
{
    if (levels.exact)
        return "esatto: giudicate tutte le " + groupedNumber(kAllCoupons) + " combinazioni possibili";
    // A margin that is small but not zero is raised to 0,1 so that an estimate does not look
    // exact: 0.0002 is 0.02%, which would print as "0,0". A margin of exactly 0 still prints as
    // "0,0%".
    return "stima su " + groupedNumber(levels.perLevel) + " combinazioni estratte a caso, margine ± "
           + oneDecimal(levels.margin * 100 < 0.1 && levels.margin > 0 ? 0.1 : levels.margin * 100) + "%";
}

std::string verdictText(const ChanceComparison& c, bool hindsight)
{
    // The verdict has already been reached in c; this function only words it. Each outcome quotes
    // the figure that decides it: the low end of the interval for better, the high end for worse,
    // the number judged for too short.
    std::string v;
    switch (c.verdict) {
    case ChanceVerdict::TooShort:
        v = "archivio troppo corto per un giudizio: servono almeno " + std::to_string(kVerdictMinimum)
            + " schedine verificate, qui sono " + std::to_string(c.judged) + ".";
        break;
    case ChanceVerdict::Better:
        v = "meglio del caso: anche l'estremo più basso dell'intervallo (" + shareText(c.wilson.lo)
            + ") supera quanto dà il puro caso.";
        break;
    case ChanceVerdict::Worse:
        v = "peggio del caso: anche l'estremo più alto dell'intervallo (" + shareText(c.wilson.hi)
            + ") resta sotto quanto dà il puro caso.";
        break;
    case ChanceVerdict::Same:
        v = "i filtri non si distinguono dal caso: l'intervallo comprende quanto dà il puro caso, quindi i filtri "
            "riducono le colonne da giocare e le probabilità di vincere nella stessa misura.";
        break;
    }
    // The caution applies only when the bounds may come from the same archive they are tested on.
    // walkForwardText() passes false, since there each proposal sees earlier coupons only.
    if (!hindsight)
        return v;
    return v + "\nSe hai scelto i limiti guardando questo stesso archivio, il confronto è ottimistico: la cifra di "
               "cui fidarti è la verifica progressiva di PROPONI LIMITI, che sceglie i limiti solo dalle schedine "
               "precedenti.";
}

std::string chanceText(const ChanceComparison& c)
{
    std::string t = "per puro caso: " + shareText(c.chance.expected)
                    + " (la quota media di tutte le combinazioni che i filtri accettano, sulle "
                    + groupedNumber(c.chance.levels) + " schedine; " + chanceMethodText(c.chance) + ")";
    // The ratio is optional and is read only when present; otherwise the line says that it cannot
    // be computed.
    t += "\nrendimento rispetto al caso: " + (c.ratio ? twoDecimals(*c.ratio) : std::string("non calcolabile"));
    // The verdict is asked for with its default second argument, so the caution about hindsight is
    // part of this text.
    return t + "\n" + verdictText(c);
}

namespace {

std::string passedText(const Backtest& b)
{
    return groupedNumber(b.passed) + (b.passed == 1 ? " volta" : " volte") + " su " + groupedNumber(b.judged) + ": "
           + shareWithInterval(b.passed, b.judged);
}

} // namespace

std::string proposalSummaryText(int share, const Backtest& currentTest, const Backtest& proposedTest)
{
    return "per ogni filtro l'intervallo più stretto che comprende almeno il " + std::to_string(share)
           + "% delle schedine dell'archivio\nlimiti scelti da tutto l'archivio e provati sullo stesso archivio "
             "(un confronto ottimistico):\ncon i filtri attuali la schedina vincente sarebbe stata tra le colonne "
             "accettate "
           + passedText(currentTest) + "\ncon i filtri proposti, tutti insieme: " + passedText(proposedTest);
}

std::string heldText(long long held, long long base, int share)
{
    std::string t = groupedNumber(held) + " su " + groupedNumber(base) + " (" + shareText(held, base) + ")";
    // The comparison uses whole numbers, so it does not depend on how the printed share is
    // rounded. For 812 of 998 and a share of 90 it compares 81200 with 89820 and adds the remark.
    // With a base of 0 both sides are 0 and nothing is added.
    if (held * 100 < static_cast<long long>(share) * base)
        t += ", sotto il " + std::to_string(share) + "%";
    return t;
}

std::string walkForwardText(const WalkForward& w, bool withChance)
{
    // A proposal needs kWalkForwardStart coupons behind it, so the first one that can be judged is
    // the next; a shorter archive gets this explanation in place of figures.
    if (w.judged == 0)
        return "verifica progressiva: servono almeno " + std::to_string(kWalkForwardStart + 1)
               + " schedine, perché ogni proposta si basa su almeno " + std::to_string(kWalkForwardStart)
               + " schedine precedenti";
    std::string t = "verifica progressiva, senza il senno di poi: per ognuna delle " + groupedNumber(w.judged)
                    + " schedine dalla " + std::to_string(kWalkForwardStart + 1) + "ª alla "
                    + std::to_string(kWalkForwardStart + w.judged)
                    + "ª, i limiti proposti dalle sole schedine precedenti; la vincente sarebbe stata accettata "
                    + groupedNumber(w.passed) + (w.passed == 1 ? " volta" : " volte") + " su "
                    + groupedNumber(w.judged) + ": " + shareWithInterval(w.passed, w.judged);
    // Up to here w.chance has not been read, so a caller can show the result before the chance
    // levels are ready and ask again later with withChance set.
    if (!withChance)
        return t;
    // The comparison is made here from the walk-forward's own counts, because its chance level
    // belongs to proposals that change from coupon to coupon.
    const ChanceComparison c = compareWithChance(w.passed, w.judged, w.chance);
    t += "\nper puro caso: " + shareText(w.chance.expected)
         + " (la quota media di tutte le combinazioni che ogni proposta accetta con il suo archivio; "
         + chanceMethodText(w.chance) + ")";
    t += "\nrendimento rispetto al caso: " + (c.ratio ? twoDecimals(*c.ratio) : std::string("non calcolabile"));
    return t + "\n" + verdictText(c, false)
           + "\nÈ questa la cifra da aspettarsi dalla proposta sulle prossime estrazioni.";
}

std::string columnsChanceText(std::int64_t n)
{
    return groupedNumber(n) + " su " + groupedNumber(kAllCoupons) + " = " + oneIn(n, kAllCoupons);
}

std::string nextWinnerText(std::int64_t n)
{
    const std::string head = "probabilità che la prossima vincente sia tra queste colonne: ";
    // Zero columns are worded here because columnsChanceText() would end in "= nessuna", which
    // does not read well after this heading.
    if (n <= 0)
        return head + "nessuna (0 su " + groupedNumber(kAllCoupons) + ")";
    return head + columnsChanceText(n);
}

std::string panelLevelText(std::int64_t accepted)
{
    return "i filtri lasciano passare il " + shareText(accepted, kAllCoupons) + " di tutte le combinazioni";
}

std::string costText(const std::string& which, std::optional<std::int64_t> systemColumns, std::int64_t accepted)
{
    std::string t = which + ": ";
    // An absent value means that no system is marked and drops the phrase; a system with 0
    // accepted columns has a value and is still reported.
    if (systemColumns)
        t += "il sistema segnato avrebbe " + groupedNumber(*systemColumns)
             + (*systemColumns == 1 ? " colonna accettata" : " colonne accettate") + "; ";
    return t + "i filtri lasciano passare " + groupedNumber(accepted) + " combinazioni su "
           + groupedNumber(kAllCoupons) + " (" + shareText(accepted, kAllCoupons) + ")";
}

} // namespace trelivo
