// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/numberstats.h"

#include "common/splitmix.h"
#include "stats/chance.h"
#include "stats/moneytext.h"
#include "system/run.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

namespace trelivo {

namespace {

constexpr int kNumberPairs = kNumbers * (kNumbers - 1) / 2;          // 496
constexpr int kPairsPerCoupon = kColumnSize * (kColumnSize - 1) / 2; // 28
constexpr double kHit = double(kColumnSize) / kNumbers;              // 1/4
constexpr double kMiss = 1 - kHit;                                   // 3/4
// Simulated archives are made in blocks of this many, block b from the seed
// kSeed + b, so that any number of threads gives the same archives.
constexpr int kBlock = 100;
constexpr std::uint64_t kSeed = 20260325;

// Whole blocks must fill the result exactly; with a remainder the last archives would never be
// simulated and would stay at zero in the counts.
static_assert(kNumberSimulations % kBlock == 0);

// Gives every pair of different numbers, counted from 0, a place of its own from 0 to 495, the
// same in either order. The diagonal keeps its initial 0, which is also the place of the pair 0
// and 1, so it must not be looked up with the same number twice.
struct PairIndex {
    std::array<std::array<int, kNumbers>, kNumbers> of{};
    constexpr PairIndex()
    {
        // Pairs are numbered row by row: 0 and 1 get 0, 0 and 31 get 30, 1 and 2 get 31. The
        // symmetric entries let callers pass numbers in drawing order without sorting them.
        int k = 0;
        for (int a = 0; a < kNumbers; ++a)
            for (int b = a + 1; b < kNumbers; ++b) {
                of[std::size_t(a)][std::size_t(b)] = k;
                of[std::size_t(b)][std::size_t(a)] = k;
                ++k;
            }
    }
};
constexpr PairIndex kPairIndex;

// Fair coupons from splitmix64: small, fast and plenty.
class Random {
public:
    explicit Random(std::uint64_t seed) : mix_(seed) {}
    // 0 .. bound - 1 (the bias, under bound / 2^32, is far below what the
    // figures show).
    int below(int bound)
    {
        // Multiplying the upper 32 bits by bound and keeping the high half scales them to the
        // range without a division: half of 2^32 with a bound of 32 gives 16. The result stays
        // below bound because the 32-bit factor is below 2^32.
        return int((std::uint64_t(std::uint32_t(mix_.next() >> 32)) * std::uint64_t(bound)) >> 32);
    }

private:
    SplitMix mix_;
};

// What one simulated archive leaves: the longest delay of any number, and
// the counts of the most and least frequent pair.
struct SimulatedArchive {
    int longest = 0;
    int pairMax = 0;
    int pairMin = 0;
};

SimulatedArchive simulate(int n, Random& rng)
{
    // The pool is not put back in order between coupons. A partial shuffle gives a fair draw from
    // any starting order, so resetting it would only cost time.
    std::array<int, kNumbers> pool;
    for (int i = 0; i < kNumbers; ++i)
        pool[std::size_t(i)] = i;
    std::array<int, kNumbers> last;
    // -1 stands for a draw just before the first coupon, so a number first drawn at t = 5 gets a
    // delay of 5 - (-1) - 1 = 5, the five coupons it missed.
    last.fill(-1);
    std::array<int, kNumbers> longest{};
    std::array<int, kNumberPairs> pairs{};
    for (int t = 0; t < n; ++t) {
        // The first 8 places of a partial shuffle: 8 distinct numbers.
        for (int j = 0; j < kColumnSize; ++j)
            std::swap(pool[std::size_t(j)], pool[std::size_t(j + rng.below(kNumbers - j))]);
        for (int j = 0; j < kColumnSize; ++j) {
            const std::size_t x = std::size_t(pool[std::size_t(j)]);
            // Records the stretch that this draw closes, so it must run before last[x] is moved to
            // t.
            longest[x] = std::max(longest[x], t - last[x] - 1);
            last[x] = t;
            for (int k = j + 1; k < kColumnSize; ++k)
                ++pairs[std::size_t(kPairIndex.of[x][std::size_t(pool[std::size_t(k)])])];
        }
    }
    SimulatedArchive s;
    // The stretch still open at the end counts as well. A number never drawn has last at -1 and so
    // a delay of n, the whole archive.
    for (int x = 0; x < kNumbers; ++x)
        s.longest = std::max({s.longest, longest[std::size_t(x)], n - last[std::size_t(x)] - 1});
    const auto [low, high] = std::minmax_element(pairs.begin(), pairs.end());
    s.pairMin = *low;
    s.pairMax = *high;
    return s;
}

std::vector<SimulatedArchive> simulateAll(int n, int threads)
{
    // The vector has its full size before any thread starts, and each block writes only its own
    // 100 places, so the threads need no lock.
    std::vector<SimulatedArchive> out(static_cast<std::size_t>(kNumberSimulations));
    const int blocks = kNumberSimulations / kBlock;
    std::atomic<int> next{0};
    auto work = [&] {
        // The atomic counter hands each block to exactly one thread, and a thread that finishes
        // early simply takes the next.
        for (int b = next++; b < blocks; b = next++) {
            // The generator is made anew from the block number and not from the thread, which
            // keeps the results independent of who runs which block.
            Random rng{kSeed + std::uint64_t(b)};
            for (int i = 0; i < kBlock; ++i)
                out[std::size_t(b * kBlock + i)] = simulate(n, rng);
        }
    };
    // Zero or a negative count means as many threads as are available. More threads than blocks
    // would find nothing to do.
    const int count = std::clamp(threads > 0 ? threads : availableThreads(), 1, blocks);
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread does its share through work() below.
    for (int t = 1; t < count; ++t)
        helpers.emplace_back(work);
    work();
    // The helpers use the locals of this function by reference, so all of them must end before it
    // returns.
    for (std::thread& t : helpers)
        t.join();
    return out;
}

SimulatedChance wilson(int hits, int trials)
{
    const WilsonInterval w = wilsonInterval(hits, trials);
    return {double(hits) / trials, w.lo, w.hi};
}

// The regularised lower incomplete gamma function P(a, x), summed as a power series. Each term is
// the one before times x / (a + n), and the sum ends once a term no longer matters. It takes the
// logarithm of x, so x must be above 0; chiSquareTail() returns earlier for 0.
double lowerGammaSeries(double a, double x)
{
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n < 1000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-16)
            break;
    }
    // The factor is put together from logarithms, because x to the power a and the gamma function
    // could each overflow although their quotient is small.
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// The complement Q(a, x) = 1 - P(a, x), from its continued fraction by the modified Lentz method:
// c and d carry the ratios of successive numerators and denominators, and h is the running
// product.
double upperGammaFraction(double a, double x)
{
    const double tiny = 1e-300;
    double b = x + 1 - a;
    double c = 1 / tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        // A denominator at or near zero is replaced by a tiny number, so that the division a few
        // lines below stays finite; the same is done for c.
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1) < 1e-16)
            break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// A simulated share is never exact: never "0%" or "100%".
std::string simulatedShare(double p) { return shareText(std::clamp(p, 1e-9, 1 - 1e-9)); }

std::string chanceWithMargin(const SimulatedChance& c)
{
    return simulatedShare(c.p) + " (" + simulatedShare(c.low) + "–" + simulatedShare(c.high) + ")";
}

// Width in characters, not bytes: "≥" and accented letters take more.
std::size_t textWidth(const std::string& s)
{
    std::size_t chars = 0;
    for (unsigned char c : s)
        chars += (c & 0xC0) != 0x80;
    return chars;
}

std::string padRight(const std::string& s, std::size_t width)
{
    const std::size_t chars = textWidth(s);
    // A text that is already wide enough is returned whole, never cut, so a long figure pushes its
    // line out but keeps its digits.
    return chars >= width ? s : s + std::string(width - chars, ' ');
}

std::string pValueText(double p)
{
    // Three decimals would show 0.0004 as "0,000", which reads as impossible.
    if (p < 0.001)
        return "meno di 0,001";
    return decimalText(p, 3);
}

std::string volte(int n) { return groupedNumber(n) + (n == 1 ? " volta" : " volte"); }

} // namespace

double longestDelayChance(int n, int longest)
{
    if (longest <= 0)
        return 1;
    // A stretch longer than the archive cannot occur, and this return also keeps the index longest
    // within b below.
    if (longest > n)
        return 0;
    // b[m]: the chance that some stretch of `longest` misses running ends
    // by coupon m. The first such stretch ends at m either at the very start
    // (m = longest) or after a hit at m - longest, with none before it.
    const double stretch = std::pow(kMiss, longest);
    std::vector<double> b(std::size_t(n) + 1, 0.0);
    b[std::size_t(longest)] = stretch;
    // The entry at m - longest - 1 covers the coupons before the hit that opens the stretch. With
    // longest = 1 and n = 2, b[1] is 0.75 and b[2] is 0.75 + 0.25 × 0.75 × (1 - 0) = 0.9375, which
    // is 1 - 1/16, the chance of at least one miss in two coupons.
    for (int m = longest + 1; m <= n; ++m)
        b[std::size_t(m)] = b[std::size_t(m - 1)] + kHit * stretch * (1 - b[std::size_t(m - longest - 1)]);
    return std::min(1.0, b[std::size_t(n)]);
}

double chiSquareTail(double x, int df)
{
    if (x <= 0)
        return 1;
    const double a = df / 2.0;
    const double half = x / 2;
    // Each method converges quickly on its own side of a + 1. With 31 degrees of freedom a is
    // 15.5, so the series serves values of x below 33 and the fraction the rest. The max() removes
    // a tiny negative result of the subtraction.
    if (half < a + 1)
        return std::max(0.0, 1 - lowerGammaSeries(a, half));
    return upperGammaFraction(a, half);
}

// One pass over the coupons collects draws, delays and pair counts; the simulation then gives the
// chances that have no simple formula, and the rows, delay table, pair lists and frequency test
// are filled from both. The coupons must be in drawing order, since every delay depends on it.
NumberStats numberStats(std::span<const Column> coupons, int threads)
{
    NumberStats s;
    const int n = int(coupons.size());
    s.coupons = n;
    std::array<int, kNumbers> last;
    last.fill(-1);
    std::array<int, kNumberPairs> pairs{};
    for (int x = 0; x < kNumbers; ++x)
        s.numbers[std::size_t(x)].number = x + 1;
    for (int t = 0; t < n; ++t) {
        const Column& c = coupons[std::size_t(t)];
        for (int j = 0; j < kColumnSize; ++j) {
            // Coupons hold the numbers 1 to 32, while the arrays count from 0. A value outside
            // that range would index past the arrays, so the coupons must be valid before they get
            // here.
            const std::size_t x = std::size_t(c[std::size_t(j)] - 1);
            NumberRow& r = s.numbers[x];
            ++r.drawn;
            r.longestDelay = std::max(r.longestDelay, t - last[x] - 1);
            last[x] = t;
            for (int k = j + 1; k < kColumnSize; ++k)
                ++pairs[std::size_t(kPairIndex.of[x][std::size_t(c[std::size_t(k)] - 1)])];
        }
    }
    // An empty archive skips the simulation; the chances taken from it are then left at their
    // initial values, and the tests on n below keep the empty vector and a division by zero out of
    // play.
    const std::vector<SimulatedArchive> simulated = n > 0 ? simulateAll(n, threads) : std::vector<SimulatedArchive>{};
    for (NumberRow& r : s.numbers) {
        const std::size_t x = std::size_t(r.number - 1);
        // The coupons since the last draw: 0 if the number is in the latest coupon, n if it was
        // never drawn, because last is then -1.
        r.delay = n - last[x] - 1;
        r.neverDrawn = last[x] < 0;
        // The pass above records a stretch only when a draw closes it, so the one still running is
        // added here. It must precede the two chances that use longestDelay.
        r.longestDelay = std::max(r.longestDelay, r.delay);
        r.share = n > 0 ? double(r.drawn) / n : 0;
        r.expected = double(n) * kColumnSize / kNumbers;
        // The chance that a given number is missing from a given run of that many coupons: a delay
        // of 5 gives 0.75^5, about 0.237.
        r.delayChance = std::pow(kMiss, r.delay);
        r.longestChance = longestDelayChance(n, r.longestDelay);
        if (n > 0) {
            // Each simulated archive keeps the longest delay among all 32 numbers, so the share of
            // archives reaching this row's value is the chance that at least one number does so.
            // This is why it differs from longestChance, which concerns one number only.
            const int hits = int(std::count_if(simulated.begin(), simulated.end(),
                                               [&](const SimulatedArchive& a) { return a.longest >= r.longestDelay; }));
            r.anyLongestChance = wilson(hits, kNumberSimulations);
        }
    }

    int deepest = 0;
    for (const NumberRow& r : s.numbers)
        deepest = std::max(deepest, r.delay);
    // The table runs to the deepest current delay, but to 10 at least and never past the archive:
    // a deepest delay of 7 in 999 coupons gives 10 rows, and an archive of 4 coupons gives 4.
    for (int d = 1; d <= std::min(n, std::max(deepest, 10)); ++d) {
        // The rows are cumulative, counting numbers with a delay of d or more. The average
        // expected is 32 × 0.75^d, about 1.8 numbers for d = 10.
        DelayRow row{d, 0, kNumbers * std::pow(kMiss, d)};
        for (const NumberRow& r : s.numbers)
            row.numbers += r.delay >= d;
        s.delays.push_back(row);
    }

    s.pairExpected = double(n) * kPairsPerCoupon / kNumberPairs;
    std::vector<PairRow> all;
    // Every pair is listed, those never drawn included, so the least frequent list can show counts
    // of 0.
    for (int a = 0; a < kNumbers; ++a)
        for (int b = a + 1; b < kNumbers; ++b)
            all.push_back({a + 1, b + 1, pairs[std::size_t(kPairIndex.of[std::size_t(a)][std::size_t(b)])]});
    // The copy is sorted downwards and the original upwards, both from number order. With a stable
    // sort, ties stay in number order in both lists; reading one list backwards would turn them
    // round.
    std::vector<PairRow> byCount = all;
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const PairRow& x, const PairRow& y) { return x.count > y.count; });
    s.most.assign(byCount.begin(), byCount.begin() + kPairsShown);
    std::stable_sort(all.begin(), all.end(), [](const PairRow& x, const PairRow& y) { return x.count < y.count; });
    s.least.assign(all.begin(), all.begin() + kPairsShown);
    if (n > 0) {
        const int most = s.most.front().count;
        const int least = s.least.front().count;
        // The most frequent pair is unusual when it is high and the least frequent when it is low,
        // so the first test counts maxima at or above the value found, the second minima at or
        // below it.
        s.mostChance = wilson(int(std::count_if(simulated.begin(), simulated.end(),
                                                [&](const SimulatedArchive& a) { return a.pairMax >= most; })),
                              kNumberSimulations);
        s.leastChance = wilson(int(std::count_if(simulated.begin(), simulated.end(),
                                                 [&](const SimulatedArchive& a) { return a.pairMin <= least; })),
                               kNumberSimulations);
    }

    if (n >= kChiSquareMinCoupons) {
        const double expected = double(n) * kColumnSize / kNumbers;
        double plain = 0;
        for (const NumberRow& r : s.numbers)
            plain += (r.drawn - expected) * (r.drawn - expected) / expected;
        // The 8 numbers of a coupon are all different, so counts vary less than in independent
        // draws: each term averages 3/4 and the plain sum 32 × 3/4 = 24. Multiplying by 31 / 24
        // brings the average to 31, the degrees of freedom used for the tail.
        s.chiSquare = plain * (kNumbers - 1) / (kNumbers * kMiss);
        s.pValue = chiSquareTail(*s.chiSquare, kNumbers - 1);
    }
    return s;
}

std::vector<std::string> numberHeadings()
{
    // The order must match numberCells(), because numberStatsLines() sets headings and cells in
    // columns by position alone.
    return {"numero",
            "uscite",
            "quota",
            "attese",
            "ritardo",
            "prob. del ritardo",
            "ritardo massimo",
            "prob. per il numero",
            "prob. per uno dei 32"};
}

std::vector<std::string> numberCells(const NumberRow& r, int coupons)
{
    (void)coupons;
    // A number never drawn gets "≥" because its delay may have begun before the archive. A delay
    // of 0 gets a dash, since its chance of 1 would read "sempre" and say nothing.
    return {
        std::to_string(r.number),
        groupedNumber(r.drawn),
        shareText(r.share),
        decimalText(r.expected, 1),
        (r.neverDrawn ? "≥ " : "") + groupedNumber(r.delay),
        r.delay == 0 ? std::string("—") : chanceText(r.delayChance),
        groupedNumber(r.longestDelay),
        shareText(r.longestChance),
        chanceWithMargin(r.anyLongestChance),
    };
}

std::string chiSquareSentence(const NumberStats& s)
{
    // numberStats() sets chiSquare and pValue together, so this one test also covers the reading
    // of pValue below.
    if (!s.chiSquare)
        return "Test delle frequenze: con meno di " + std::to_string(kChiSquareMinCoupons) + " schedine non si fa.";
    const double p = *s.pValue;
    std::string out = "Test delle frequenze (chi quadrato dei 32 numeri scalato per 31/24, perché ogni schedina ha 8 "
                      "numeri diversi; 31 gradi di libertà): "
                      + decimalText(*s.chiSquare, 1) + ", p = " + pValueText(p) + ". ";
    // Three levels of wording: from 0,05 up the frequencies are ordinary, down to 0,001 they may
    // be chance or a mistake, and below that the reader is told to check the archive.
    if (p >= 0.05)
        out += "Le frequenze sono in linea con estrazioni regolari: scarti come questi o più grandi capitano per caso "
               "nel "
               + shareText(p) + " degli archivi.";
    else if (p >= 0.001)
        out += "Le frequenze si scostano più del solito (per caso capita con probabilità " + shareText(p)
               + "): può essere il caso, o un errore nell'archivio.";
    else
        out += "Le frequenze si scostano molto più di quanto il caso faccia di solito: controlla l'archivio "
               "(una colonna spostata, un numero mai scritto).";
    return out;
}

std::vector<std::string> numberStatsIntro(const NumberStats& s)
{
    const std::string n = groupedNumber(s.coupons);
    return {"STATISTICHE NUMERI: " + n + (s.coupons == 1 ? " schedina" : " schedine"),
            "In un'estrazione regolare ogni numero esce con probabilità 1 su 4: atteso " + n
                + " × 8 / 32 = " + decimalText(double(s.coupons) / 4, 1) + " volte."};
}

std::vector<std::string> numberStatsNotes(const NumberStats& s)
{
    std::vector<std::string> out;
    const std::string n = groupedNumber(s.coupons);
    out.push_back(
        "ritardo: schedine dall'ultima uscita (≥ per un numero mai uscito); prob. del ritardo: (3/4) alla "
        "ritardo, per un numero dato in un tratto dato; ritardo massimo: il tratto più lungo senza il numero;");
    out.push_back("prob. per il numero: che un archivio regolare di " + n
                  + " schedine dia a quel numero un ritardo massimo almeno così lungo (esatta); prob. per uno dei 32: "
                    "che lo dia ad almeno uno dei 32 numeri (simulazione di "
                  + groupedNumber(kNumberSimulations) + " archivi, tra parentesi l'intervallo al 95%).");
    if (s.coupons > 0) {
        // The comparison is strict, so among equal delays the lowest number is the one named.
        const NumberRow* top = &s.numbers[0];
        for (const NumberRow& r : s.numbers)
            if (r.longestDelay > top->longestDelay)
                top = &r;
        out.push_back("Il ritardo massimo più lungo è del numero " + std::to_string(top->number) + ": "
                      + groupedNumber(top->longestDelay) + " schedine. In un tratto dato ha probabilità "
                      + oneInChance(std::pow(kMiss, top->longestDelay)) + ", ma in " + n
                      + " schedine di un archivio regolare capita a quel numero con probabilità "
                      + shareText(top->longestChance) + " e ad almeno uno dei 32 numeri con probabilità "
                      + simulatedShare(top->anyLongestChance.p) + ".");
    }
    out.emplace_back();

    out.push_back("NUMERI PER RITARDO ATTUALE");
    out.push_back("ritardo almeno   nell'archivio   il caso, in media");
    // The widths 17 and 16 are those of the first two headings in the line above with their
    // blanks, so changing that text means changing them too.
    for (const DelayRow& d : s.delays)
        out.push_back(padRight(groupedNumber(d.delay), 17) + padRight(groupedNumber(d.numbers), 16)
                      + decimalText(d.expected, 1));
    out.emplace_back();

    out.push_back("COPPIE (attese " + decimalText(s.pairExpected, 1) + " volte ciascuna: " + n + " × 28 / 496)");
    auto pairs = [&](const std::vector<PairRow>& list) {
        std::string line;
        // Five pairs go on a line, and the line is written out after the fifth or at the end of
        // the list, so a shorter last line is not lost.
        for (std::size_t i = 0; i < list.size(); ++i) {
            line += (i % 5 == 0 ? "" : "   ") + std::to_string(list[i].first) + "-" + std::to_string(list[i].second)
                    + ": " + groupedNumber(list[i].count);
            if (i % 5 == 4 || i + 1 == list.size()) {
                out.push_back("  " + line);
                line.clear();
            }
        }
    };
    out.push_back("le 20 più frequenti:");
    pairs(s.most);
    out.push_back("le 20 meno frequenti:");
    pairs(s.least);
    // For an empty archive the two simulated chances were never computed, so the sentence is left
    // out.
    if (s.coupons > 0 && !s.most.empty()) {
        out.push_back("In un archivio regolare di " + n + " schedine la coppia più frequente esce almeno "
                      + volte(s.most.front().count) + " con probabilità " + chanceWithMargin(s.mostChance)
                      + ", la meno frequente al massimo " + volte(s.least.front().count) + " con probabilità "
                      + chanceWithMargin(s.leastChance) + " (simulazione di " + groupedNumber(kNumberSimulations)
                      + " archivi).");
    }
    out.emplace_back();
    out.push_back(chiSquareSentence(s));
    out.push_back("Errori grossi, come una colonna spostata o un numero mai scritto, si vedono qui; pochi errori di "
                  "battitura no.");
    return out;
}

std::vector<std::string> numberStatsLines(const NumberStats& s)
{
    std::vector<std::string> out = numberStatsIntro(s);
    out.emplace_back();
    const std::vector<std::string> headings = numberHeadings();
    // The headings are the first row of the table, so they take part in the column widths and are
    // padded like the rest.
    std::vector<std::vector<std::string>> rows{headings};
    for (const NumberRow& r : s.numbers)
        rows.push_back(numberCells(r, s.coupons));
    std::vector<std::size_t> width(headings.size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            width[i] = std::max(width[i], textWidth(row[i]));
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i)
            line += padRight(row[i], width[i] + 2);
        // Padding also fills the last column, and these blanks are removed so that no line ends in
        // spaces.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out.push_back(line);
    }
    // The notes are a temporary list that lives until the loop ends, so their texts can be moved
    // and not copied.
    for (std::string& l : numberStatsNotes(s))
        out.push_back(std::move(l));
    return out;
}

} // namespace trelivo
