// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/playvalue.h"

#include "stats/moneytext.h"
#include "system/run.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <thread>
#include <unordered_set>

namespace trelivo {

namespace {

// Counts exactly, over every possible draw of 8 numbers from 32, the best score a set of columns
// reaches, then sets money and chance beside it as Italian text. valuePlay marks in bitmaps the
// subsets of 4 to 8 numbers that some column holds; threads then share out the draws and look
// their subsets up in those bitmaps, which nobody writes any more. The binomial table serves the
// subset ranks, the progress steps and the closed-form chances alike. Money is worked out
// afterwards from the finished result, and a price or prizes not given yield no value rather than
// zero. The text functions come last and take these results as input.
struct BinomialTable {
    std::array<std::array<long long, kNumbers + 1>, kNumbers + 1> c{};
    constexpr BinomialTable()
    {
        for (int n = 0; n <= kNumbers; ++n) {
            c[n][0] = 1;
            // Pascal's rule. For n = 0 this loop has no turn, so the row before the first is never
            // read.
            for (int k = 1; k <= n; ++k)
                c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
        }
    }
};
constexpr BinomialTable kBinomial;

// Ties the table to the constant used as the number of draws: the chances below divide by
// kAllDraws while their numerators come from the table.
static_assert(kBinomial.c[32][8] == kAllDraws);

// The places (0..7) of each h-subset of a column or a draw, for h = 4..8.
struct PlaceSubsets {
    // Indexed by h. Entries under kLowLevel stay empty; the others hold 70, 56, 28, 8 and 1
    // subsets for h = 4 to 8.
    std::array<std::vector<std::array<int, kColumnSize>>, kColumnSize + 1> of;
    PlaceSubsets()
    {
        for (unsigned m = 0; m < (1u << kColumnSize); ++m) {
            const int h = std::popcount(m);
            if (h < kLowLevel)
                continue;
            // Only the first h places are filled, the rest stay 0, so readers must stop at h.
            std::array<int, kColumnSize> places{};
            int j = 0;
            // Walking p upwards leaves the places ascending. The rank of a subset depends on this
            // order: applied to an ascending column or draw, the places give ascending numbers.
            for (int p = 0; p < kColumnSize; ++p)
                if (m & (1u << p))
                    places[std::size_t(j++)] = p;
            of[std::size_t(h)].push_back(places);
        }
    }
};

const PlaceSubsets& placeSubsets()
{
    // Built once, at the first call. Within valuePlay that is while the marks are made, before the
    // helper threads start.
    static const PlaceSubsets s;
    return s;
}

// One bit per h-subset of 1..32, for each level h: the subsets some column
// holds. A subset a0 < a1 < .. (numbers less one) has the rank
// C(a0, 1) + C(a1, 2) + .., which runs over 0 .. C(32, h) - 1.
struct SubsetMarks {
    std::array<std::vector<std::uint64_t>, kColumnSize + 1> bits;

    explicit SubsetMarks(std::span<const Column> columns)
    {
        // One bit for each possible subset of the level: C(32, 4) = 35960 bits need 35960 / 64 + 1
        // = 562 words. The + 1 covers the last, partly used word.
        for (int h = kLowLevel; h <= kTopLevel; ++h)
            bits[std::size_t(h)].assign(std::size_t(kBinomial.c[kNumbers][h] / 64 + 1), 0);
        for (const Column& c : columns)
            for (int h = kLowLevel; h <= kTopLevel; ++h)
                for (const auto& places : placeSubsets().of[std::size_t(h)]) {
                    // The column's numbers must be ascending, or the rank would name another
                    // subset than the one looked up for a draw. The lowest four, 1 2 3 4, give 0 +
                    // 0 + 0 + 0 = 0; the highest, 29 30 31 32, give 28 + 406 + 4060 + 31465 =
                    // 35959, the last bit of level 4.
                    long long r = 0;
                    for (int j = 0; j < h; ++j)
                        r += kBinomial.c[c[std::size_t(places[std::size_t(j)])] - 1][j + 1];
                    // Subsets shared by several columns, or repeated columns, set the same bit
                    // again, so the marks tell whether a subset is held and not by how many
                    // columns.
                    bits[std::size_t(h)][std::size_t(r >> 6)] |= std::uint64_t{1} << (r & 63);
                }
    }
};

// The best level (3 standing for 3 or fewer) of the columns on one draw,
// its numbers less one in `v`. Levels are tried upwards: a level that some
// subset reaches is found at its first such subset, so a draw costs little
// more than the one level it fails.
int bestLevel(const SubsetMarks& marks, const std::array<int, kColumnSize>& v)
{
    // ranks[p][j]: what the number at place p adds when it is the (j + 1)-th
    // of a subset.
    std::array<std::array<long long, kColumnSize>, kColumnSize> ranks;
    // Worked out once for each draw, so that the subset loops below only add. `v` must be
    // ascending, as the columns are when they are marked.
    for (int p = 0; p < kColumnSize; ++p)
        for (int j = 0; j < kColumnSize; ++j)
            ranks[std::size_t(p)][std::size_t(j)] = kBinomial.c[v[std::size_t(p)]][j + 1];
    // The answer when not even level 4 is found: 3, which the counts keep as a slot of its own.
    int best = kLowLevel - 1;
    for (int h = kLowLevel; h <= kTopLevel; ++h) {
        const std::uint64_t* bits = marks.bits[std::size_t(h)].data();
        bool found = false;
        for (const auto& places : placeSubsets().of[std::size_t(h)]) {
            long long r = 0;
            for (int j = 0; j < h; ++j)
                r += ranks[std::size_t(places[std::size_t(j)])][std::size_t(j)];
            if (bits[r >> 6] >> (r & 63) & 1) {
                found = true;
                break;
            }
        }
        // A column that holds h of the draw's numbers also holds h - 1 of them, so once a level
        // fails all higher ones must fail too.
        if (!found)
            break;
        best = h;
    }
    return best;
}

using LevelCounts = std::array<long long, kColumnSize + 1>;

// Every draw whose two lowest numbers (less one) are a and b.
bool countPiece(const SubsetMarks& marks, int a, int b, LevelCounts& counts, const std::atomic<bool>* cancel)
{
    std::array<int, kColumnSize> v{a, b};
    // The upper limits leave room for the numbers still to choose: v[2] stops at 26, so that 27 to
    // 31 remain for the last five. Each draw is thus met once, in ascending order, as bestLevel
    // needs.
    for (v[2] = b + 1; v[2] < kNumbers - 5; ++v[2]) {
        // Looked at once for each value of the third number, not for each draw, to keep the inner
        // loops free of it. On a stop `counts` holds part of the piece, so the caller must throw
        // the counts away.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        for (v[3] = v[2] + 1; v[3] < kNumbers - 4; ++v[3])
            for (v[4] = v[3] + 1; v[4] < kNumbers - 3; ++v[4])
                for (v[5] = v[4] + 1; v[5] < kNumbers - 2; ++v[5])
                    for (v[6] = v[5] + 1; v[6] < kNumbers - 1; ++v[6])
                        for (v[7] = v[6] + 1; v[7] < kNumbers; ++v[7])
                            ++counts[std::size_t(bestLevel(marks, v))];
    }
    return true;
}

} // namespace

long long binomial(int n, int k)
{
    // Arguments outside the table give 0 instead of a read out of bounds, so the sums and products
    // below need no range checks of their own.
    if (n < 0 || k < 0 || k > n || n > kNumbers)
        return 0;
    return kBinomial.c[n][k];
}

// The columns that share at least h numbers with a given draw: choose s of its 8 and the others
// from the 24 left out. For h = 7 that is 8 × 24 + 1 = 193.
long long columnsWithin(int h)
{
    long long n = 0;
    for (int s = h; s <= kColumnSize; ++s)
        n += binomial(kColumnSize, s) * binomial(kNumbers - kColumnSize, kColumnSize - s);
    return n;
}

// The chance that one column scores exactly h, not at least h: for h = 7 it is 192 over 10518300.
double exactHitChance(int h)
{
    return static_cast<double>(binomial(kColumnSize, h) * binomial(kNumbers - kColumnSize, kColumnSize - h))
           / static_cast<double>(kAllDraws);
}

// The chance that at least one of k different columns, taken at random without repeats, scores h
// or more: one less the chance that all k miss. It takes k steps. For h = 8 the product shrinks to
// (N - k) / N, so the result is k / N.
double randomAtLeastChance(int h, long long k)
{
    const long long n = kAllDraws;
    const long long within = columnsWithin(h);
    if (k <= 0)
        return 0;
    // With more columns than there are missing ones, some column must score h. The test also keeps
    // each factor of the product above zero.
    if (k > n - within)
        return 1;
    // C(N - n_h, K) / C(N, K) = prod over i < K of (N - n_h - i) / (N - i).
    long double missed = 1;
    for (long long i = 0; i < k; ++i)
        missed *= static_cast<long double>(n - within - i) / static_cast<long double>(n - i);
    // Short of certain, however near: never rounded up to certainty.
    return std::min(static_cast<double>(1 - missed), std::nextafter(1.0, 0.0));
}

std::optional<PlayValue> valuePlay(std::span<const Column> columns, const PlayValueOptions& options)
{
    PlayValue v;
    v.columns = static_cast<int>(columns.size());
    // Columns are compared as sets of numbers through their masks, to tell repeats from different
    // columns.
    std::unordered_set<std::uint32_t> masks;
    for (const Column& c : columns)
        masks.insert(columnMask(c));
    v.distinct = static_cast<int>(masks.size());
    for (int h = kLowLevel; h <= kTopLevel; ++h) {
        // Repeats count here, since each played column adds its own chance, while the comparison
        // with chance uses the different columns only: a repeat cannot improve the best result.
        v.expectedColumns[std::size_t(h)] = v.columns * exactHitChance(h);
        v.randomAtLeast[std::size_t(h)] = randomAtLeastChance(h, v.distinct);
    }
    // With no columns there is nothing to count. Progress still jumps to the full total, so a
    // caller waiting for it sees the end.
    if (columns.empty()) {
        if (options.progress)
            options.progress->store(kAllDraws);
        return v;
    }

    const SubsetMarks marks(columns);
    // Pieces by the two lowest numbers, the largest first, taken in turn by
    // the threads; the counts are sums, the same on any number of threads.
    std::vector<std::pair<int, int>> pieces;
    // Numbers less one: a goes up to 24 and b up to 25, leaving six higher numbers for the rest of
    // the draw. That makes 325 pieces, which together hold each draw once.
    for (int a = 0; a < kNumbers - 7; ++a)
        for (int b = a + 1; b < kNumbers - 6; ++b)
            pieces.emplace_back(a, b);
    // A thread count of 0 or less asks for the processors available. At least one thread runs, and
    // no more than there are pieces.
    const int threads = std::clamp(options.threads > 0 ? options.threads : availableThreads(), 1,
                                   static_cast<int>(pieces.size()));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    // One set of counts for each thread, so the counting needs no lock; they are added up after
    // the join.
    std::vector<LevelCounts> counts(static_cast<std::size_t>(threads), LevelCounts{});
    auto work = [&](std::size_t t) {
        // The atomic step hands each piece to one thread only. Reading past the end simply ends
        // that thread's loop.
        for (std::size_t i = next++; i < pieces.size(); i = next++) {
            const auto [a, b] = pieces[i];
            if (!countPiece(marks, a, b, counts[t], options.cancel)) {
                // Ends this thread alone; the others meet the same cancel flag in their own
                // pieces.
                stopped = true;
                return;
            }
            // The draws in the finished piece: six numbers out of the 31 - b above b, so C(30, 6)
            // = 593775 for b = 1. Over all pieces these add up to kAllDraws.
            if (options.progress)
                options.progress->fetch_add(binomial(kNumbers - 1 - b, kColumnSize - 2));
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, static_cast<std::size_t>(t));
    // The calling thread works too, as number 0, so one fewer helper is started.
    work(0);
    // The helpers use this function's locals by reference, so they must all end before any return
    // below.
    for (std::thread& t : helpers)
        t.join();
    // The flag is read once more, so a cancel that arrives after the last piece still gives no
    // result.
    if (stopped || (options.cancel && options.cancel->load()))
        return std::nullopt;

    LevelCounts byBest{};
    for (const LevelCounts& c : counts)
        for (std::size_t h = 0; h < c.size(); ++h)
            byBest[h] += c[h];
    long long above = 0;
    // From the top down, so the running sum turns "best is exactly h" into "at least h". A single
    // column has 1 draw at 8 and 192 at 7, hence 193 at 7 or more. The slot for 3 or fewer is left
    // out.
    for (int h = kTopLevel; h >= kLowLevel; --h) {
        v.exactly[std::size_t(h)] = byBest[std::size_t(h)];
        above += byBest[std::size_t(h)];
        v.atLeast[std::size_t(h)] = above;
    }
    return v;
}

// ---- Money ---------------------------------------------------------------

bool PlayMoney::hasPrizes() const
{
    return std::any_of(prizes.begin(), prizes.end(), [](const auto& p) { return p.has_value(); });
}

// Repeated columns are paid for each time, so this uses all the columns and not just the different
// ones.
std::optional<double> playCost(const PlayValue& v, const PlayMoney& money)
{
    if (!money.price)
        return std::nullopt;
    return static_cast<double>(*money.price) * v.columns;
}

// The sum of prize times expected columns, in cents. It needs no count over the draws, because
// averages add up even when columns overlap. A level without a prize adds nothing; with no prize
// at all there is no value, which is not the same as a return of 0.
std::optional<double> expectedReturn(const PlayValue& v, const PlayMoney& money)
{
    if (!money.hasPrizes())
        return std::nullopt;
    double sum = 0;
    for (int h = kLowLevel; h <= kTopLevel; ++h)
        if (money.prizes[std::size_t(h)])
            sum += static_cast<double>(*money.prizes[std::size_t(h)]) * v.expectedColumns[std::size_t(h)];
    return sum;
}

// Reads pairs "level=amount" parted by commas. One bad pair rejects the whole text, as do an empty
// text, a level outside 4 to 8 and a level given twice.
std::optional<std::array<std::optional<long long>, kColumnSize + 1>> parsePrizes(std::string_view text)
{
    std::array<std::optional<long long>, kColumnSize + 1> prizes{};
    if (text.empty())
        return std::nullopt;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        // A comma ends a pair only where a level follows ("8=1,50,7=2").
        for (;; ++end) {
            if (end >= text.size())
                break;
            // In "8=1,50,7=2" the first comma is followed by "50", so it stays in the amount; the
            // second is followed by "7=", so it ends the pair. Any digit counts as a level here,
            // so "8=1,9=2" is split too and then rejected for its level 9.
            if (text[end] == ',' && end + 2 < text.size() && text[end + 1] >= '0' && text[end + 1] <= '9'
                && text[end + 2] == '=')
                break;
        }
        const std::string_view pair = text.substr(start, end - start);
        // The size is tested first, so the two characters read after it exist and the amount has
        // at least one character.
        if (pair.size() < 3 || pair[1] != '=' || pair[0] < '0' + kLowLevel || pair[0] > '0' + kTopLevel)
            return std::nullopt;
        const std::size_t level = static_cast<std::size_t>(pair[0] - '0');
        const std::optional<long long> cents = parseEuroCents(pair.substr(2));
        if (!cents || prizes[level])
            return std::nullopt;
        prizes[level] = cents;
        if (end >= text.size())
            break;
        start = end + 1;
    }
    return prizes;
}

// ---- The tables as text ---------------------------------------------------

namespace {

std::string padLeft(const std::string& s, std::size_t width)
{
    // Width in characters, not bytes: "€" and accented letters take more.
    std::size_t chars = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "€" has three
    // bytes and counts once. Text already wide enough is returned whole, never cut.
    for (unsigned char c : s)
        chars += (c & 0xC0) != 0x80;
    return chars >= width ? s : std::string(width - chars, ' ') + s;
}

std::string padRight(const std::string& s, std::size_t width)
{
    std::size_t chars = 0;
    for (unsigned char c : s)
        chars += (c & 0xC0) != 0x80;
    return chars >= width ? s : s + std::string(width - chars, ' ');
}

std::string colonne(long long n) { return groupedNumber(n) + (n == 1 ? " colonna" : " colonne"); }

// A small expected count with four significant figures: "0,0007338".
std::string expectedText(double x)
{
    if (x <= 0)
        return "0";
    // The decimals that leave four significant figures: 0.0007338 has a logarithm of about -3.1,
    // floored to -4, hence 3 + 4 = 7 decimals. From 1000 upwards there are none, and 12 is the
    // most shown.
    const int digits = std::max(0, 3 - static_cast<int>(std::floor(std::log10(x))));
    return decimalText(x, std::min(digits, 12));
}

// Which way the player's columns go against chance, for a count of draws
// against an expected one.
std::string againstChance(long long mine, double chance)
{
    const double diff = static_cast<double>(mine) - chance;
    // Less than half a draw apart counts as equal, since the chance side is a rounded
    // floating-point figure while the other is a whole count.
    if (std::fabs(diff) < 0.5)
        return "come il caso";
    return diff > 0 ? "più spesso del caso" : "meno spesso del caso";
}

} // namespace

// ---- Money over the archive ------------------------------------------------

std::optional<ArchiveMoney> archiveMoney(std::span<const std::uint32_t> columns, std::span<const std::uint32_t> draws,
                                         const PlayMoney& money)
{
    if (!money.price || !money.hasPrizes())
        return std::nullopt;
    ArchiveMoney m;
    m.draws = static_cast<long long>(draws.size());
    // Each column is scored against each draw by the numbers their masks share. The score is used
    // as an index, so a mask must hold no more than 8 numbers.
    for (std::uint32_t d : draws)
        for (std::uint32_t c : columns)
            ++m.winningPlays[std::size_t(std::popcount(c & d))];
    // Scores under 4 were counted only to keep the loop above simple; they are cleared so that the
    // result holds just the levels that can have a prize.
    for (int h = 0; h < kLowLevel; ++h)
        m.winningPlays[std::size_t(h)] = 0;
    m.cost = static_cast<double>(*money.price) * static_cast<double>(columns.size()) * static_cast<double>(m.draws);
    for (int h = kLowLevel; h <= kTopLevel; ++h)
        if (money.prizes[std::size_t(h)])
            m.won += static_cast<double>(*money.prizes[std::size_t(h)])
                     * static_cast<double>(m.winningPlays[std::size_t(h)]);
    return m;
}

// Needs a price in `money`, which is read without a test; archiveMoney gives a result only when
// there is one. `columns` must be the number of columns passed there, or the product shown would
// not match the cost.
std::vector<std::string> archiveMoneyLines(const ArchiveMoney& m, const PlayMoney& money, int columns)
{
    std::vector<std::string> out;
    out.push_back("CON IL TUO PREZZO E I TUOI PREMI (i premi sono la tua stima: il montepremi si divide tra i "
                  "vincitori)");
    out.push_back("costo: " + colonne(columns) + " × " + groupedNumber(m.draws)
                  + (m.draws == 1 ? " schedina" : " schedine") + " × " + euroText(static_cast<double>(*money.price))
                  + " = " + euroText(m.cost));
    std::string won = "vincite:";
    for (int h = kTopLevel; h >= kLowLevel; --h) {
        const long long n = m.winningPlays[std::size_t(h)];
        const auto& prize = money.prizes[std::size_t(h)];
        won += " " + std::to_string(h) + " punti " + groupedNumber(n) + (n == 1 ? " volta" : " volte")
               + (prize ? " a " + euroText(static_cast<double>(*prize)) : std::string(" senza premio"))
               + (h > kLowLevel ? ";" : "");
    }
    out.push_back(won + " = " + euroText(m.won));
    std::string balance = "saldo: " + std::string(m.balance() > 0 ? "+" : "") + euroText(m.balance());
    // Without draws, or at a price of 0, the cost is 0 and the percentage would divide by it.
    if (m.cost > 0)
        balance += " (le vincite sono il " + decimalText(m.won / m.cost * 100, 1) + "% del costo)";
    out.push_back(balance);
    out.push_back("Sono le schedine già uscite: non dicono nulla di quelle che verranno.");
    return out;
}

std::vector<std::string> playValueLines(const PlayValue& v, const PlayMoney& money, const std::string& source)
{
    std::vector<std::string> out;
    out.push_back("VALUTA GIOCATA: " + source);
    std::string played = "colonne giocate: " + groupedNumber(v.columns);
    // Repeats are the played columns beyond the different ones: 10 played with 8 different make 2
    // repeats.
    if (v.distinct < v.columns) {
        const int repeats = v.columns - v.distinct;
        played += " (" + groupedNumber(v.distinct) + " diverse; " + groupedNumber(repeats)
                  + (repeats == 1 ? " è una ripetizione" : " sono ripetizioni") + ")";
    }
    out.push_back(played);
    out.push_back("conti esatti su tutte le " + groupedNumber(kAllDraws) + " estrazioni possibili");
    out.emplace_back();

    out.push_back("IL MIGLIOR RISULTATO DELLE TUE COLONNE IN UN'ESTRAZIONE");
    out.push_back("punti   almeno: estrazioni   probabilità            esattamente: estrazioni");
    for (int h = kTopLevel; h >= kLowLevel; --h) {
        const std::size_t i = std::size_t(h);
        out.push_back(padLeft(std::to_string(h), 5) + "   " + padLeft(groupedNumber(v.atLeast[i]), 18) + "   "
                      + padRight(chanceText(double(v.atLeast[i]) / double(kAllDraws)), 20) + "   "
                      + padLeft(groupedNumber(v.exactly[i]), 23));
    }
    out.push_back("(su " + groupedNumber(kAllDraws) + " estrazioni; in tutte le altre nessuna colonna fa "
                  + std::to_string(kLowLevel) + " punti)");
    out.emplace_back();

    out.push_back("COLONNE CHE FANNO ESATTAMENTE QUEI PUNTI, IN MEDIA IN UN'ESTRAZIONE");
    out.push_back("punti   ogni colonna      colonne attese");
    for (int h = kTopLevel; h >= kLowLevel; --h) {
        const std::size_t i = std::size_t(h);
        out.push_back(padLeft(std::to_string(h), 5) + "   " + padRight(oneInChance(exactHitChance(h)), 15) + "   "
                      + expectedText(v.expectedColumns[i]));
    }
    out.push_back("Le colonne attese sono la somma delle probabilità delle singole colonne: sono le stesse per "
                  "qualsiasi scelta di "
                  + colonne(v.columns) + ".");
    out.emplace_back();

    const std::string k = groupedNumber(v.distinct);
    out.push_back("LE TUE COLONNE E " + k + (v.distinct == 1 ? " COLONNA PRESA" : " COLONNE DIVERSE PRESE")
                  + " A CASO (probabilità esatte)");
    out.push_back("almeno   a caso                 le tue                 le tue rispetto al caso");
    for (int h = kTopLevel; h >= kLowLevel; --h) {
        const std::size_t i = std::size_t(h);
        const double p = v.randomAtLeast[i];
        // The chance is scaled back to a number of draws, so that it can be set against the
        // player's whole count at the same level. At 8 points both come to the number of different
        // columns, so the verdict there is "come il caso".
        out.push_back(padLeft(std::to_string(h), 6) + "   " + padRight(chanceText(p), 20) + "   "
                      + padRight(chanceText(double(v.atLeast[i]) / double(kAllDraws)), 20) + "   "
                      + againstChance(v.atLeast[i], p * static_cast<double>(kAllDraws)));
    }
    out.push_back("Per 8 punti la probabilità è la stessa per qualsiasi scelta di " + k
                  + " colonne diverse; per 7, 6, 5 e 4 punti una riduzione o una scelta attenta può fare meglio "
                    "o peggio del caso, e la colonna a destra dice come vanno le tue.");
    out.emplace_back();

    const std::optional<double> cost = playCost(v, money);
    out.push_back("COSTO DI UNA GIOCATA");
    if (cost)
        out.push_back(colonne(v.columns) + " a " + euroText(static_cast<double>(*money.price)) + ": "
                      + euroText(*cost));
    else
        out.push_back("nessun costo: il prezzo di una colonna non è impostato");
    // The prizes and the return appear only if some prize is set, even when there is no price; the
    // percentage of the cost needs both, and a cost above 0.
    const std::optional<double> ret = expectedReturn(v, money);
    if (ret) {
        out.emplace_back();
        out.push_back("PREMI PER COLONNA (la tua stima: il montepremi si divide tra i vincitori)");
        for (int h = kTopLevel; h >= kLowLevel; --h) {
            const auto& prize = money.prizes[std::size_t(h)];
            out.push_back(padLeft(std::to_string(h), 5) + " punti: "
                          + (prize ? euroText(static_cast<double>(*prize)) : std::string("nessun premio")));
        }
        std::string line = "RITORNO ATTESO DI UNA GIOCATA: " + euroText(*ret);
        if (cost && *cost > 0)
            line += " (" + decimalText(*ret / *cost * 100, 1) + "% del costo)";
        out.push_back(line);
        out.push_back("Il ritorno atteso è lo stesso per qualsiasi scelta di " + colonne(v.columns)
                      + ": una scelta di colonne cambia solo quanto spesso si vince qualcosa.");
    }
    return out;
}

} // namespace trelivo
