// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/cover.h"

#include "common/bitcount.h"
#include "common/splitmix.h"
#include "system/coverlocal.h"
#include "system/run.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <system_error>
#include <thread>

namespace trelivo {

// The columns form a graph: two columns are neighbours when they share at
// least m numbers, and each column is its own neighbour. A choice keeps the
// guarantee when every column has a chosen neighbour, so the reduction is a
// smallest dominating set of that graph. The weighted local search of
// coverlocal.cpp finds it on sets of any size; on sets of up to
// kSmallSearch distinct columns the bit-set search below runs beside it (it
// costs some milliseconds there, and proved the smallest often), and the
// smaller choice wins. The bit-set search goes in four steps:
//  1. greedy: take the column with the most neighbours not yet covered
//     (the lowest place on a tie) until every column is covered;
//  2. redundancy: drop each chosen column whose neighbours all have another
//     chosen neighbour, latest taken first;
//  3. two for one: replace two chosen columns by one column that covers
//     everything only they covered, as long as such a pair exists;
//  4. local search: drop two or three chosen columns at random, cover the
//     rest again greedily (random among equal gains), drop the redundant
//     ones and apply step 3; the new choice replaces the old one when it is
//     no larger, so the search also walks across choices of equal size. The
//     smallest choice met is kept. A fixed seed and a fixed number of rounds
//     make the result the same on every run and machine. The search stops
//     early when the choice reaches a lower bound (columns whose neighbour
//     sets are pairwise disjoint each need a chosen column of their own),
//     or after 200 + 20 K rounds without a smaller choice (K its size):
//     on sample systems a search without that stop seldom found a smaller
//     choice, never by more than one column, at four times the cost.
// Rows of the neighbour relation are bit sets of 64-bit words, so covering
// tests are word-wide ANDs.

namespace {

using Word = std::uint64_t;

// Bits set in a word.
inline int bits(Word x) { return bitCount(x); }

class CoverSearch {
public:
    CoverSearch(std::span<const Column> columns, int m)
        : n_(static_cast<int>(columns.size())), w_((n_ + 63) / 64), adj_(static_cast<std::size_t>(n_) * w_, 0),
          count_(n_, 0), chosen_(n_, 0), standsFor_(n_), rng_(0x7E1170u)
    {
        std::vector<std::uint32_t> masks(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i)
            masks[i] = columnMask(columns[i]);
        for (int i = 0; i < n_; ++i)
            for (int j = i; j < n_; ++j)
                if (bits(masks[i] & masks[j]) >= m) {
                    row(i)[j / 64] |= Word{1} << (j % 64);
                    row(j)[i / 64] |= Word{1} << (i % 64);
                }
    }

    std::vector<int> solve()
    {
        dropRedundant(greedy(false));
        improve();
        std::vector<int> best = choice();

        const std::size_t floor = packingBound();
        const int rounds = 60 + 3 * n_;
        int lastGain = 0; // the round that last found a smaller choice
        for (int round = 0; round < rounds && best.size() > floor; ++round) {
            if (round - lastGain > 200 + 20 * static_cast<int>(best.size()))
                break;
            const std::vector<int> before = choice();
            const int drop = std::min<int>(2 + rng_.below(2), static_cast<int>(before.size()));
            std::vector<int> kept = before;
            for (int k = 0; k < drop; ++k) {
                const int at = rng_.below(static_cast<int>(kept.size()));
                remove(kept[at]);
                kept.erase(kept.begin() + at);
            }
            std::vector<int> added = greedy(true);
            kept.insert(kept.end(), added.begin(), added.end());
            shuffle(kept);
            dropRedundant(kept);
            improve();
            const std::vector<int> after = choice();
            if (after.size() > before.size())
                restore(before);
            else if (after.size() < best.size()) {
                best = after;
                lastGain = round;
            }
        }
        return best;
    }

private:
    Word* row(int i) { return adj_.data() + static_cast<std::size_t>(i) * w_; }
    const Word* row(int i) const { return adj_.data() + static_cast<std::size_t>(i) * w_; }

    template <class F>
    static void forEachBit(const Word* set, int words, F&& f)
    {
        for (int k = 0; k < words; ++k)
            for (Word b = set[k]; b != 0; b &= b - 1)
                f(k * 64 + std::countr_zero(b));
    }

    void add(int v)
    {
        chosen_[v] = 1;
        forEachBit(row(v), w_, [&](int e) { ++count_[e]; });
    }
    void remove(int v)
    {
        chosen_[v] = 0;
        forEachBit(row(v), w_, [&](int e) { --count_[e]; });
    }

    std::vector<int> choice() const
    {
        std::vector<int> c;
        for (int i = 0; i < n_; ++i)
            if (chosen_[i])
                c.push_back(i);
        return c;
    }

    void restore(const std::vector<int>& c)
    {
        for (int i = 0; i < n_; ++i)
            if (chosen_[i])
                remove(i);
        for (int v : c)
            add(v);
    }

    // A lower bound on any cover: a packing of columns with pairwise
    // disjoint neighbour sets, taken greedily, fewest neighbours first.
    std::size_t packingBound() const
    {
        std::vector<int> order(n_);
        std::vector<int> degree(n_, 0);
        for (int v = 0; v < n_; ++v) {
            order[v] = v;
            for (int k = 0; k < w_; ++k)
                degree[v] += bits(row(v)[k]);
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return degree[a] < degree[b]; });
        std::vector<Word> claimed(w_, 0);
        std::size_t packed = 0;
        for (int v : order) {
            const Word* r = row(v);
            bool free = true;
            for (int k = 0; k < w_ && free; ++k)
                free = (r[k] & claimed[k]) == 0;
            if (!free)
                continue;
            ++packed;
            for (int k = 0; k < w_; ++k)
                claimed[k] |= r[k];
        }
        return packed;
    }

    // The columns whose count equals `k`, as a bit set.
    std::vector<Word> withCount(int k) const
    {
        std::vector<Word> s(w_, 0);
        for (int e = 0; e < n_; ++e)
            if (count_[e] == k)
                s[e / 64] |= Word{1} << (e % 64);
        return s;
    }

    // Covers what is uncovered, one column of largest gain at a time; the
    // lowest place wins a tie, or a random one of the tied when `randomTies`.
    std::vector<int> greedy(bool randomTies)
    {
        std::vector<int> taken;
        std::vector<Word> open = withCount(0);
        int left = 0;
        for (Word x : open)
            left += bits(x);
        std::vector<int> tied;
        while (left > 0) {
            int bestGain = 0;
            tied.clear();
            for (int v = 0; v < n_; ++v) {
                if (chosen_[v])
                    continue;
                const Word* r = row(v);
                int gain = 0;
                for (int k = 0; k < w_; ++k)
                    gain += bits(r[k] & open[k]);
                if (gain > bestGain) {
                    bestGain = gain;
                    tied.assign(1, v);
                } else if (gain == bestGain && gain > 0 && randomTies) {
                    tied.push_back(v);
                }
            }
            const int v = tied[randomTies ? rng_.below(static_cast<int>(tied.size())) : 0];
            add(v);
            taken.push_back(v);
            const Word* r = row(v);
            for (int k = 0; k < w_; ++k)
                open[k] &= ~r[k];
            left -= bestGain;
        }
        return taken;
    }

    // Drops, in reverse order of `order`, every chosen column that is not
    // needed: each of its neighbours has another chosen neighbour.
    void dropRedundant(std::vector<int> order)
    {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const int v = *it;
            if (!chosen_[v])
                continue;
            bool needed = false;
            forEachBit(row(v), w_, [&](int e) { needed = needed || count_[e] < 2; });
            if (!needed)
                remove(v);
        }
    }

    // Step 3, with the columns a replacement made redundant dropped each time.
    void improve()
    {
        while (twoForOne())
            dropRedundant(choice());
    }

    // One replacement of two chosen columns by a single column, if any.
    // A column v can stand in for chosen a when it covers everything only a
    // covers; it replaces a and b together when it also covers what only
    // the two of them cover. So the candidates of each chosen column are
    // gathered first, and pairs are tried only among a candidate's columns.
    bool twoForOne()
    {
        const std::vector<int> c = choice();
        if (c.size() < 2)
            return false;
        const std::vector<Word> once = withCount(1);
        const std::vector<Word> twice = withCount(2);
        for (std::vector<int>& a : standsFor_)
            a.clear();
        std::vector<Word> own(w_), reach(w_);
        for (std::size_t a = 0; a < c.size(); ++a) {
            const Word* ra = row(c[a]);
            bool any = false;
            for (int k = 0; k < w_; ++k) {
                own[k] = ra[k] & once[k];
                any = any || own[k] != 0;
                reach[k] = k + 1 < w_ || n_ % 64 == 0 ? ~Word{0} : (Word{1} << (n_ % 64)) - 1;
            }
            if (!any)
                continue; // redundant: dropping it alone is the redundancy step's
            forEachBit(own.data(), w_, [&](int e) {
                const Word* re = row(e);
                for (int k = 0; k < w_; ++k)
                    reach[k] &= re[k];
            });
            forEachBit(reach.data(), w_, [&](int v) {
                if (!chosen_[v])
                    standsFor_[v].push_back(static_cast<int>(a));
            });
        }
        for (int v = 0; v < n_; ++v) {
            const std::vector<int>& list = standsFor_[v];
            const Word* rv = row(v);
            for (std::size_t i = 0; i < list.size(); ++i)
                for (std::size_t j = i + 1; j < list.size(); ++j) {
                    const Word* ra = row(c[list[i]]);
                    const Word* rb = row(c[list[j]]);
                    bool fits = true;
                    for (int k = 0; k < w_ && fits; ++k)
                        fits = (ra[k] & rb[k] & twice[k] & ~rv[k]) == 0;
                    if (fits) {
                        remove(c[list[i]]);
                        remove(c[list[j]]);
                        add(v);
                        return true;
                    }
                }
        }
        return false;
    }

    void shuffle(std::vector<int>& v)
    {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
            std::swap(v[i], v[rng_.below(i + 1)]);
    }

    int n_;
    int w_;
    std::vector<Word> adj_;
    std::vector<int> count_;
    std::vector<char> chosen_;
    std::vector<std::vector<int>> standsFor_; // twoForOne: chosen columns each column can stand in for
    SplitMix rng_;
};

} // namespace

namespace {

// Up to this many distinct columns the bit-set search runs too.
constexpr int kSmallSearch = 600;

int threadsFor(int threads) { return threads > 0 ? threads : availableThreads(); }

CoverResult reduce(std::span<const Column> columns, int m, const CoverOptions& options, bool limited)
{
    CoverResult r;
    // The distinct columns, each at the place where it first stands.
    std::vector<std::pair<std::uint32_t, int>> byMask;
    byMask.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        byMask.push_back({columnMask(columns[i]), static_cast<int>(i)});
    std::sort(byMask.begin(), byMask.end());
    std::vector<int> places;
    for (std::size_t i = 0; i < byMask.size(); ++i)
        if (i == 0 || byMask[i].first != byMask[i - 1].first)
            places.push_back(byMask[i].second);
    std::sort(places.begin(), places.end());
    std::vector<std::uint32_t> masks;
    std::vector<Column> distinct;
    for (int p : places) {
        masks.push_back(columnMask(columns[static_cast<std::size_t>(p)]));
        distinct.push_back(columns[static_cast<std::size_t>(p)]);
    }
    const int n = static_cast<int>(masks.size());
    r.distinct = n;
    if (n == 0)
        return r;
    m = std::clamp(m, 0, kColumnSize);
    if (limited && n > coverLimit(m)) {
        r.tooMany = true;
        return r;
    }
    const int threads = threadsFor(options.threads);
    const int budget = std::max(0, options.budget);

    std::uint32_t common = ~std::uint32_t{0};
    for (std::uint32_t x : masks)
        common &= x;
    std::vector<int> chosen; // among the distinct columns
    if (m >= kColumnSize) {
        for (int i = 0; i < n && (budget == 0 || i < budget); ++i)
            chosen.push_back(i);
        r.lowerBound = n;
        r.widest = 1;
    } else if (m - bitCount(common) <= 0) {
        // The numbers every column holds are guarantee enough: one column.
        chosen.push_back(0);
        r.lowerBound = 1;
        r.widest = n;
    } else {
        detail::LocalCoverInput in;
        in.masks = masks;
        in.m = m;
        in.budget = budget;
        in.threads = threads;
        in.small = n <= kSmallSearch;
        in.cancel = options.cancel;
        in.progress = options.progress;
        detail::LocalCoverOutput out = detail::localCover(in);
        if (!out.cancelled && n <= kSmallSearch && (budget == 0 || !out.coversAll)) {
            std::vector<int> small = CoverSearch(distinct, m).solve();
            if (budget == 0 ? small.size() <= out.chosen.size() : static_cast<int>(small.size()) <= budget)
                out.chosen = std::move(small);
        }
        if (out.cancelled) {
            r.cancelled = true;
            return r;
        }
        chosen = std::move(out.chosen);
        r.lowerBound = out.lowerBound;
        r.widest = out.widest;
        r.budgetBound = out.budgetBound;
    }
    if (budget > 0 && r.budgetBound == 0)
        r.budgetBound = std::min<long long>(n, static_cast<long long>(budget) * r.widest);

    r.best = bestHits(distinct, chosen, threads);
    for (int h = m; h <= kColumnSize; ++h)
        r.covered += r.best[static_cast<std::size_t>(h)];
    // Every result is checked column by column before it is given: should
    // the search ever break its promise, every distinct column is kept.
    if (budget == 0 && r.covered < n) {
        chosen.clear();
        for (int i = 0; i < n; ++i)
            chosen.push_back(i);
        r.best = bestHits(distinct, chosen, threads);
        r.covered = n;
    }
    for (int i : chosen)
        r.chosen.push_back(places[static_cast<std::size_t>(i)]);
    return r;
}

} // namespace

CoverResult reduceColumns(std::span<const Column> columns, int m, const CoverOptions& options)
{
    return reduce(columns, m, options, true);
}

std::array<long long, kColumnSize + 1> bestHits(std::span<const Column> columns, std::span<const int> chosen,
                                                int threads)
{
    std::vector<std::uint32_t> picked;
    for (int i : chosen)
        if (i >= 0 && static_cast<std::size_t>(i) < columns.size())
            picked.push_back(columnMask(columns[static_cast<std::size_t>(i)]));
    const std::size_t n = columns.size();
    const int crewSize = std::clamp<int>(static_cast<int>(n * picked.size() / 4'000'000), 1, threadsFor(threads));
    std::vector<std::array<long long, kColumnSize + 1>> parts(static_cast<std::size_t>(crewSize));
    auto work = [&](int t) {
        auto& out = parts[static_cast<std::size_t>(t)];
        out.fill(0);
        for (std::size_t i = static_cast<std::size_t>(t); i < n; i += static_cast<std::size_t>(crewSize)) {
            const std::uint32_t mask = columnMask(columns[i]);
            int best = 0;
            for (std::uint32_t p : picked) {
                best = std::max(best, bitCount(mask & p));
                if (best == kColumnSize)
                    break;
            }
            ++out[static_cast<std::size_t>(best)];
        }
    };
    std::vector<std::thread> crew;
    for (int t = 1; t < crewSize; ++t) {
        try {
            crew.emplace_back(work, t);
        } catch (const std::system_error&) {
            parts[static_cast<std::size_t>(t)].fill(0);
            work(t); // no thread to give: this one does the share
        }
    }
    work(0);
    for (std::thread& t : crew)
        t.join();
    std::array<long long, kColumnSize + 1> total{};
    for (const auto& p : parts)
        for (std::size_t h = 0; h < total.size(); ++h)
            total[h] += p[h];
    return total;
}

std::vector<int> guaranteedCover(std::span<const Column> columns, int m)
{
    if (m <= 0)
        return columns.empty() ? std::vector<int>{} : std::vector<int>{0};
    return reduce(columns, m, {}, false).chosen;
}

bool coversAll(std::span<const Column> columns, std::span<const int> chosen, int m)
{
    std::vector<std::uint32_t> picked;
    for (int i : chosen)
        if (i >= 0 && static_cast<std::size_t>(i) < columns.size())
            picked.push_back(columnMask(columns[static_cast<std::size_t>(i)]));
    for (const Column& c : columns) {
        const std::uint32_t mask = columnMask(c);
        if (std::none_of(picked.begin(), picked.end(), [&](std::uint32_t p) { return bitCount(mask & p) >= m; }))
            return false;
    }
    return true;
}

} // namespace trelivo
