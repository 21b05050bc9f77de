// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/covertext.h"

#include "stats/chancetext.h"

namespace trelivo {

namespace {

// Turns the figures of a finished reduction into the Italian lines of its result box. The counts
// come from the result, while m, the budget and the fixed signs come from the summary; nothing is
// searched or checked again here. Whether the choice covers every distinct column decides the
// wording of the guarantee, of the lower bound and of the closing table. Singular and plural are
// chosen apart for each count.
std::string n(long long v) { return groupedNumber(v); }

std::string numbersText(const std::vector<int>& v)
{
    std::string s;
    // The text is empty only before the first number, so {3, 17} gives "3 17" with no blank at
    // either end.
    for (int x : v)
        s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

} // namespace

std::vector<std::string> coverSummaryLines(const CoverSummary& s, const CoverResult& r)
{
    std::vector<std::string> lines;
    const long long of = r.distinct;
    const long long k = static_cast<long long>(r.chosen.size());
    const std::string m = std::to_string(s.m);
    // A stem without its ending: each use adds "a" for one column or "e" for several.
    const std::string kind = s.listedOnly ? "elencat" : "accettat";
    lines.push_back(k == 1 ? "RIDUZIONE GARANTITA: 1 colonna scelta su " + n(of)
                           : "RIDUZIONE GARANTITA: " + n(k) + " colonne scelte su " + n(of));
    const std::string among = of == 1 ? "se la schedina vincente è la colonna " + kind + "a"
                                      : "se la schedina vincente è tra le " + n(of) + " colonne " + kind + "e";
    // Judged by the counts, not by the budget: a budgeted choice that still covers everything gets
    // the full guarantee.
    const bool all = r.covered == of;
    if (all) {
        lines.push_back(among + ", "
                        + (k == 1 ? "la colonna scelta ne indovina almeno " + m
                                  : "almeno una delle " + n(k) + " colonne scelte ne indovina almeno " + m));
    } else {
        lines.push_back((k == 1 ? "la colonna scelta copre " : "le " + n(k) + " colonne scelte coprono ") + n(r.covered)
                        + " delle " + n(of) + " colonne " + kind + "e con almeno " + m + " punti (" + shareText(r.covered, of)
                        + "); nessuna scelta di " + n(s.budget) + (s.budget == 1 ? " colonna" : " colonne")
                        + " ne copre più di " + n(r.budgetBound));
    }
    if (!s.fixed.empty())
        lines.push_back(std::string(s.fixed.size() == 1 ? "il segno fisso " : "i segni fissi ") + numbersText(s.fixed)
                        + (s.fixed.size() == 1 ? " sta" : " stanno") + " in ogni colonna: la garanzia vale quando la "
                        + "schedina vincente " + (s.fixed.size() == 1 ? "lo contiene" : "li contiene"));
    const std::string needed = "ne " + std::string(r.lowerBound == 1 ? "serve almeno 1" : "servono almeno " + n(r.lowerBound));
    if (!all)
        lines.push_back("per coprirle tutte " + needed);
    else if (k <= r.lowerBound)
        lines.push_back(n(k) + (k == 1 ? " colonna scelta: " : " colonne scelte: ") + "è il minimo possibile");
    else
        lines.push_back(n(k) + (k == 1 ? " colonna scelta; " : " colonne scelte; ") + needed);

    lines.push_back(of == 1 ? "se la schedina vincente è la colonna " + kind + "a, la migliore delle colonne scelte fa:"
                            : "se la schedina vincente è tra le colonne " + kind
                                  + "e, la migliore delle colonne scelte fa:");
    long long atLeast = 0;
    for (int h = kColumnSize; h >= s.m; --h) {
        // A running sum from the top hit down: best counts of 1, 20 and 300 print as 1, 21 and
        // 321.
        atLeast += r.best[static_cast<std::size_t>(h)];
        const std::string cases = atLeast == 1 ? "1 caso" : n(atLeast) + " casi";
        lines.push_back((h == kColumnSize ? "8 punti: " : "almeno " + std::to_string(h) + " punti: ") + cases + " su "
                        + n(of) + " (" + shareText(atLeast, of) + ")");
    }
    if (!all) {
        // After the loop atLeast holds the cases with m points or more, so the rest fall short.
        const long long below = of - atLeast;
        lines.push_back("meno di " + m + " punti: " + (below == 1 ? "1 caso" : n(below) + " casi") + " su " + n(of) + " ("
                        + shareText(below, of) + ")");
    }
    return lines;
}

} // namespace trelivo
