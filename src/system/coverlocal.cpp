// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/coverlocal.h"

#include "common/bitcount.h"
#include "common/splitmix.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <queue>
#include <system_error>
#include <thread>

namespace trelivo::detail {

// The search is a local search with row weights, in four steps:
//  1. greedy: take the column with the most uncovered neighbours (the lowest
//     place on a tie) until every column is covered, or the budget is spent;
//  2. redundancy: drop each chosen column that covers nothing alone;
//  3. weighted swaps: once everything is covered, the chosen column whose
//     loss is least is dropped, and from then on each step swaps one chosen
//     column out (the one whose columns covered by it alone weigh least)
//     for one that covers an uncovered column (the one that covers the
//     most uncovered weight); every column left uncovered after a step
//     gains weight, so that columns hard to cover draw the choice to them.
//     A column just taken is not dropped at once, nor one just dropped
//     taken again before something around it changed, and the oldest move
//     wins a tie. Each smaller cover met is kept (with a budget: each
//     choice that leaves fewer columns uncovered);
//  4. eight such searches with different seeds, on as many threads as
//     there are; the best result wins, the first seed on a tie.
// The work of each search is counted in neighbours visited, not in time,
// so that the result is the same on every machine and with any number of
// threads; the search also ends at the lower bound.

namespace {

constexpr int kSearches = 8;

// Neighbour lists are kept when they hold no more than this many entries
// in all (4 bytes each).
constexpr long long kKeptEntries = 40'000'000;

// What one thread needs to list neighbours found through the index.
struct Scratch {
    explicit Scratch(int n) : stamp(static_cast<std::size_t>(n), 0) {}
    std::vector<std::uint32_t> stamp;
    std::uint32_t now = 0;
    std::vector<int> list;
    long long visits = 0;
};

// Runs f(begin, end, scratch) over 0..n in blocks on up to `threads`
// threads, each with its own scratch.
template <class F>
void inParallel(int n, int threads, int scratchSize, F&& f)
{
    std::atomic<int> next{0};
    constexpr int kBlock = 512;
    auto work = [&] {
        Scratch s(scratchSize);
        for (;;) {
            const int begin = next.fetch_add(kBlock);
            if (begin >= n)
                return;
            f(begin, std::min(n, begin + kBlock), s);
        }
    };
    std::vector<std::thread> crew;
    for (int t = 1; t < threads && t * kBlock < n; ++t) {
        try {
            crew.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no thread to give: the others do the work
        }
    }
    work();
    for (std::thread& t : crew)
        t.join();
}

class CoverGraph {
public:
    CoverGraph(std::span<const std::uint32_t> masks, int m, int threads)
        : n_(static_cast<int>(masks.size())), threads_(threads)
    {
        std::uint32_t common = ~std::uint32_t{0};
        for (std::uint32_t x : masks)
            common &= x;
        const int t = m - bitCount(common);
        const int k = bitCount(masks.empty() ? 0 : masks[0] & ~common);
        // The t-subsets of each column's own numbers, as keys.
        std::vector<std::uint64_t> pairs;
        for (int i = 0; i < n_; ++i) {
            int at[32];
            int bitsOf = 0;
            for (std::uint32_t r = masks[static_cast<std::size_t>(i)] & ~common; r != 0; r &= r - 1)
                at[bitsOf++] = std::countr_zero(r);
            int pick[32];
            for (int j = 0; j < t; ++j)
                pick[j] = j;
            for (;;) {
                std::uint32_t key = 0;
                for (int j = 0; j < t; ++j)
                    key |= std::uint32_t{1} << at[pick[j]];
                pairs.push_back(std::uint64_t{key} << 32 | static_cast<std::uint32_t>(i));
                int j = t - 1;
                while (j >= 0 && pick[j] == bitsOf - t + j)
                    --j;
                if (j < 0)
                    break;
                ++pick[j];
                for (int l = j + 1; l < t; ++l)
                    pick[l] = pick[l - 1] + 1;
            }
        }
        perColumn_ = n_ > 0 ? static_cast<int>(pairs.size() / static_cast<std::size_t>(n_)) : 0;
        (void)k;
        std::sort(pairs.begin(), pairs.end());
        members_.resize(pairs.size());
        keys_.resize(pairs.size());
        std::vector<int> filled(static_cast<std::size_t>(n_), 0);
        int key = -1;
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            if (p == 0 || (pairs[p] >> 32) != (pairs[p - 1] >> 32)) {
                ++key;
                keyStart_.push_back(static_cast<int>(p));
            }
            const int i = static_cast<int>(pairs[p] & 0xffffffffu);
            members_[p] = i;
            keys_[static_cast<std::size_t>(i) * perColumn_ + filled[static_cast<std::size_t>(i)]++] = key;
        }
        keyStart_.push_back(static_cast<int>(pairs.size()));
        pairs = {};

        degree_.assign(static_cast<std::size_t>(n_), 0);
        inParallel(n_, threads_, n_, [&](int begin, int end, Scratch& s) {
            for (int i = begin; i < end; ++i)
                degree_[static_cast<std::size_t>(i)] = static_cast<int>(listed(i, s).size());
        });
        long long total = 0;
        for (int d : degree_)
            total += d;
        if (total <= kKeptEntries) {
            start_.assign(static_cast<std::size_t>(n_) + 1, 0);
            for (int i = 0; i < n_; ++i)
                start_[static_cast<std::size_t>(i) + 1] = start_[static_cast<std::size_t>(i)] + degree_[i];
            kept_.resize(static_cast<std::size_t>(total));
            inParallel(n_, threads_, n_, [&](int begin, int end, Scratch& s) {
                for (int i = begin; i < end; ++i) {
                    std::vector<int>& l = listed(i, s);
                    std::sort(l.begin(), l.end());
                    std::copy(l.begin(), l.end(), kept_.begin() + start_[static_cast<std::size_t>(i)]);
                }
            });
            members_ = {};
            keys_ = {};
            keyStart_ = {};
        }
    }

    int size() const { return n_; }
    int threads() const { return threads_; }
    int degree(int i) const { return degree_[static_cast<std::size_t>(i)]; }
    bool kept() const { return !start_.empty(); }

    // The neighbours of i (i among them), valid until s lists again.
    std::span<const int> neighbours(int i, Scratch& s) const
    {
        if (kept()) {
            const long long b = start_[static_cast<std::size_t>(i)];
            const long long e = start_[static_cast<std::size_t>(i) + 1];
            s.visits += e - b;
            return std::span<const int>(kept_.data() + b, static_cast<std::size_t>(e - b));
        }
        return listed(i, s);
    }

private:
    std::vector<int>& listed(int i, Scratch& s) const
    {
        if (++s.now == 0) {
            std::fill(s.stamp.begin(), s.stamp.end(), 0);
            s.now = 1;
        }
        s.list.clear();
        const int* key = keys_.data() + static_cast<std::size_t>(i) * perColumn_;
        for (int p = 0; p < perColumn_; ++p) {
            const int b = keyStart_[static_cast<std::size_t>(key[p])];
            const int e = keyStart_[static_cast<std::size_t>(key[p]) + 1];
            s.visits += e - b;
            for (int q = b; q < e; ++q) {
                const int j = members_[static_cast<std::size_t>(q)];
                if (s.stamp[static_cast<std::size_t>(j)] != s.now) {
                    s.stamp[static_cast<std::size_t>(j)] = s.now;
                    s.list.push_back(j);
                }
            }
        }
        return s.list;
    }

    int n_;
    int threads_;
    int perColumn_ = 0;
    std::vector<int> members_;  // the columns of each key, key by key
    std::vector<int> keyStart_; // where each key's columns begin in members_
    std::vector<int> keys_;     // the keys of each column, perColumn_ each
    std::vector<int> degree_;
    std::vector<long long> start_; // kept lists: where each begins in kept_
    std::vector<int> kept_;
};

// The lower bound on a choice that covers every column. A chosen column c
// covers at most degree(c) columns; give each column e the weight
// 1 / (the largest degree among its neighbours): every chosen column then
// covers weight at most 1, so the weights' sum bounds the choice. Where
// degrees differ a packing may do better: columns whose neighbour sets are
// pairwise disjoint each need a chosen column of their own.
int lowerBound(const CoverGraph& g)
{
    const int n = g.size();
    std::vector<double> part(static_cast<std::size_t>(n), 0);
    inParallel(n, g.threads(), g.kept() ? 0 : n, [&](int begin, int end, Scratch& s) {
        for (int e = begin; e < end; ++e) {
            int widest = 1;
            for (int u : g.neighbours(e, s))
                widest = std::max(widest, g.degree(u));
            part[static_cast<std::size_t>(e)] = 1.0 / widest;
        }
    });
    double sum = 0;
    for (double p : part)
        sum += p;
    // Rounding can only lose a column of the bound, never add one.
    int bound = std::max(1, static_cast<int>(std::ceil(sum - 1e-6)));

    int least = n;
    int most = 0;
    for (int i = 0; i < n; ++i) {
        least = std::min(least, g.degree(i));
        most = std::max(most, g.degree(i));
    }
    if (least == most)
        return bound; // a packing of equal sets cannot beat the weights
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return g.degree(a) < g.degree(b); });
    std::vector<char> claimed(static_cast<std::size_t>(n), 0);
    Scratch s(g.kept() ? 0 : n);
    int packed = 0;
    for (int v : order) {
        const std::span<const int> nv = g.neighbours(v, s);
        if (std::any_of(nv.begin(), nv.end(), [&](int u) { return claimed[static_cast<std::size_t>(u)] != 0; }))
            continue;
        ++packed;
        for (int u : nv)
            claimed[static_cast<std::size_t>(u)] = 1;
    }
    return std::max(bound, packed);
}

class Search {
public:
    Search(const CoverGraph& g, std::uint64_t seed)
        : g_(g), n_(g.size()), rng_(seed), outer_(g.kept() ? 0 : n_), inner_(g.kept() ? 0 : n_),
          chosen_(static_cast<std::size_t>(n_), 0), canAdd_(static_cast<std::size_t>(n_), 1),
          count_(static_cast<std::size_t>(n_), 0), sole_(static_cast<std::size_t>(n_), 0),
          age_(static_cast<std::size_t>(n_), 0), weight_(static_cast<std::size_t>(n_), 1),
          score_(static_cast<std::size_t>(n_), 0), openAt_(static_cast<std::size_t>(n_), 0),
          chosenAt_(static_cast<std::size_t>(n_), -1)
    {
        for (int i = 0; i < n_; ++i) {
            score_[static_cast<std::size_t>(i)] = g.degree(i);
            openAt_[static_cast<std::size_t>(i)] = i;
            open_.push_back(i);
        }
    }

    // The best choice found, and how many columns it leaves uncovered.
    struct Result {
        std::vector<int> chosen;
        int uncovered = 0;
    };

    // `visits` bounds the work; `floor` is the lower bound (the search
    // ends there). A start that covers everything is made smaller; one
    // that does not (a budget spent) is made to cover more at its size.
    // `done` is raised by the visits made, now and then.
    // The greedy choice and its redundant columns dropped: the same for
    // every search, so made once and copied. False when cancelled.
    bool start(int budget, const std::atomic<bool>* cancel)
    {
        if (!greedy(budget, cancel))
            return false;
        dropRedundant();
        return true;
    }

    void reseed(std::uint64_t seed) { rng_ = SplitMix(seed); }

    Result run(long long visits, int floor, const std::atomic<bool>* cancel,
               std::atomic<long long>& done)
    {
        Result best{set_, static_cast<int>(open_.size())};
        const bool minimise = open_.empty();
        long long reported = 0;
        int tabu = -1;
        for (long long step = 1;; ++step) {
            const long long spent = outer_.visits + inner_.visits;
            if ((step & 255) == 0) {
                done.fetch_add(spent - reported, std::memory_order_relaxed);
                reported = spent;
                if (cancel && cancel->load(std::memory_order_relaxed))
                    break;
            }
            if (spent >= visits)
                break;
            if (minimise) {
                bool atFloor = false;
                while (open_.empty()) {
                    if (set_.size() < best.chosen.size())
                        best.chosen = set_;
                    if (static_cast<int>(set_.size()) <= floor || set_.size() <= 1) {
                        atFloor = true;
                        break;
                    }
                    remove(dropChoice(-1), step);
                }
                if (atFloor)
                    break;
            } else if (open_.empty()) {
                best = {set_, 0};
                break;
            }
            if (set_.empty())
                break;
            remove(dropChoice(tabu), step);
            const int e = open_[static_cast<std::size_t>(rng_.below(static_cast<int>(open_.size())))];
            const int u = addChoice(e);
            add(u, step);
            tabu = u;
            for (int o : open_) {
                ++weight_[static_cast<std::size_t>(o)];
                for (int v : g_.neighbours(o, inner_))
                    ++score_[static_cast<std::size_t>(v)];
            }
            if (!minimise && static_cast<int>(open_.size()) < best.uncovered)
                best = {set_, static_cast<int>(open_.size())};
        }
        done.fetch_add(outer_.visits + inner_.visits - reported, std::memory_order_relaxed);
        std::sort(best.chosen.begin(), best.chosen.end());
        return best;
    }

private:
    std::size_t at(int i) const { return static_cast<std::size_t>(i); }

    void add(int s, long long step)
    {
        chosen_[at(s)] = 1;
        age_[at(s)] = step;
        chosenAt_[at(s)] = static_cast<int>(set_.size());
        set_.push_back(s);
        score_[at(s)] = -score_[at(s)];
        for (int e : g_.neighbours(s, outer_)) {
            int& c = count_[at(e)];
            if (c == 0) {
                const long long w = weight_[at(e)];
                for (int u : g_.neighbours(e, inner_)) {
                    if (u != s)
                        score_[at(u)] -= w;
                    canAdd_[at(u)] = 1;
                }
                closeOpen(e);
            } else if (c == 1) {
                score_[at(sole_[at(e)])] += weight_[at(e)];
            }
            ++c;
            sole_[at(e)] ^= s;
        }
    }

    void remove(int s, long long step)
    {
        chosen_[at(s)] = 0;
        canAdd_[at(s)] = 0;
        age_[at(s)] = step;
        const int place = chosenAt_[at(s)];
        set_[static_cast<std::size_t>(place)] = set_.back();
        chosenAt_[at(set_.back())] = place;
        set_.pop_back();
        chosenAt_[at(s)] = -1;
        score_[at(s)] = -score_[at(s)];
        for (int e : g_.neighbours(s, outer_)) {
            int& c = count_[at(e)];
            --c;
            sole_[at(e)] ^= s;
            if (c == 0) {
                const long long w = weight_[at(e)];
                for (int u : g_.neighbours(e, inner_)) {
                    if (u != s)
                        score_[at(u)] += w;
                    if (u != s)
                        canAdd_[at(u)] = 1;
                }
                openAt_[at(e)] = static_cast<int>(open_.size());
                open_.push_back(e);
            } else if (c == 1) {
                score_[at(sole_[at(e)])] -= weight_[at(e)];
            }
        }
    }

    void closeOpen(int e)
    {
        const int place = openAt_[at(e)];
        open_[static_cast<std::size_t>(place)] = open_.back();
        openAt_[at(open_.back())] = place;
        open_.pop_back();
    }

    // The chosen column whose loss weighs least, the oldest on a tie.
    int dropChoice(int tabu) const
    {
        int pick = -1;
        for (int s : set_) {
            if (s == tabu && set_.size() > 1)
                continue;
            if (pick < 0 || better(s, pick))
                pick = s;
        }
        return pick;
    }

    // Of the columns that cover e, the one that covers the most uncovered
    // weight, among those free to be taken if any is.
    int addChoice(int e)
    {
        int pick = -1;
        int anyPick = -1;
        for (int u : g_.neighbours(e, outer_)) {
            if (anyPick < 0 || better(u, anyPick))
                anyPick = u;
            if (canAdd_[at(u)] && (pick < 0 || better(u, pick)))
                pick = u;
        }
        return pick >= 0 ? pick : anyPick;
    }

    bool better(int a, int b) const
    {
        if (score_[at(a)] != score_[at(b)])
            return score_[at(a)] > score_[at(b)];
        if (age_[at(a)] != age_[at(b)])
            return age_[at(a)] < age_[at(b)];
        return a < b;
    }

    bool greedy(int budget, const std::atomic<bool>* cancel)
    {
        // Scores only fall while columns are added: an entry whose score
        // is out of date is put back with the right one.
        std::priority_queue<std::pair<long long, int>> heap;
        for (int i = 0; i < n_; ++i)
            heap.push({score_[at(i)], -i});
        while (!open_.empty() && (budget == 0 || static_cast<int>(set_.size()) < budget) && !heap.empty()) {
            const auto [stored, negative] = heap.top();
            heap.pop();
            const int i = -negative;
            if (chosen_[at(i)])
                continue;
            if (stored != score_[at(i)]) {
                heap.push({score_[at(i)], negative});
                continue;
            }
            add(i, 0);
            if ((set_.size() & 15) == 0 && cancel && cancel->load(std::memory_order_relaxed))
                return false;
        }
        return true;
    }

    void dropRedundant()
    {
        for (std::size_t k = set_.size(); k-- > 0;) {
            if (k >= set_.size())
                continue;
            const int s = set_[k];
            if (score_[at(s)] == 0)
                remove(s, 0);
        }
    }

    const CoverGraph& g_;
    int n_;
    SplitMix rng_;
    Scratch outer_;
    Scratch inner_;
    std::vector<char> chosen_;
    std::vector<char> canAdd_;
    std::vector<int> count_; // chosen columns that cover each column
    std::vector<int> sole_;  // the xor of those: the one, where there is one
    std::vector<long long> age_;
    std::vector<long long> weight_;
    std::vector<long long> score_; // gain of taking (or minus the loss of dropping)
    std::vector<int> open_;        // the uncovered columns
    std::vector<int> openAt_;
    std::vector<int> set_; // the chosen columns
    std::vector<int> chosenAt_;
};

// The work of one search, in neighbours visited: in proportion to the
// neighbours in all, more of it where each step costs little (at guarantee
// 7 a column has some tens of neighbours, at 6 some hundreds), bounded so
// that 200,000 columns stay within a minute or two. Where the lists are
// found again each time, a step costs so much that the search past the
// greedy choice gains little: its share is smaller.
// Small sets (the bit-set search runs beside) get a short search.
long long searchVisits(const CoverGraph& g, int m, bool small)
{
    long long total = 0;
    for (int i = 0; i < g.size(); ++i)
        total += g.degree(i);
    if (small)
        return 20 * total;
    const long long perNeighbour = m >= 7 ? 1200 : m == 6 ? 120 : 20;
    const long long most = g.kept() ? 3'000'000'000LL : 1'000'000'000LL;
    return std::clamp(perNeighbour * total, 1'000'000LL, most);
}

} // namespace

LocalCoverOutput localCover(const LocalCoverInput& in)
{
    LocalCoverOutput out;
    if (in.cancel && in.cancel->load())
        return out.cancelled = true, out;
    const int threads = std::max(1, in.threads);
    const CoverGraph g(in.masks, in.m, threads);
    const int n = g.size();
    if (n == 0)
        return out;
    for (int i = 0; i < n; ++i)
        out.widest = std::max<long long>(out.widest, g.degree(i));
    if (in.budget > 0) {
        std::vector<int> degrees;
        for (int i = 0; i < n; ++i)
            degrees.push_back(g.degree(i));
        const int b = std::min(in.budget, n);
        std::partial_sort(degrees.begin(), degrees.begin() + b, degrees.end(), std::greater<>());
        long long sum = 0;
        for (int i = 0; i < b; ++i)
            sum += degrees[static_cast<std::size_t>(i)];
        out.budgetBound = std::min<long long>(sum, n);
    }
    out.lowerBound = lowerBound(g);
    if (in.cancel && in.cancel->load())
        return out.cancelled = true, out;

    const long long visits = searchVisits(g, in.m, in.small);
    // The eight searches from one start, with their work reported.
    auto searchAll = [&](int budget, int floor) -> std::optional<Search::Result> {
        Search first(g, 0x7E1170u);
        if (!first.start(budget, in.cancel))
            return std::nullopt;
        std::vector<Search::Result> results(kSearches);
        std::atomic<int> next{0};
        std::atomic<long long> done{0};
        std::mutex mutex;
        std::condition_variable ended;
        int finished = 0;
        auto work = [&] {
            for (;;) {
                const int k = next.fetch_add(1);
                if (k >= kSearches)
                    return;
                Search search = first;
                search.reseed(0x7E1170u + 7919u * static_cast<unsigned>(k));
                results[static_cast<std::size_t>(k)] = search.run(visits, floor, in.cancel, done);
                const std::lock_guard<std::mutex> lock(mutex);
                ++finished;
                ended.notify_all();
            }
        };
        // With progress to report, the calling thread reports while the
        // others search; otherwise it searches too.
        const int helpers = std::min(threads, kSearches) - (in.progress ? 0 : 1);
        std::vector<std::thread> crew;
        for (int t = 0; t < helpers; ++t) {
            try {
                crew.emplace_back(work);
            } catch (const std::system_error&) {
                break;
            }
        }
        if (in.progress && !crew.empty()) {
            const double whole = static_cast<double>(visits) * kSearches;
            std::unique_lock<std::mutex> lock(mutex);
            while (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished == kSearches; })) {
                lock.unlock();
                in.progress(std::min(1.0, static_cast<double>(done.load()) / whole));
                lock.lock();
            }
        } else {
            work();
        }
        for (std::thread& t : crew)
            t.join();
        if (in.cancel && in.cancel->load())
            return std::nullopt;
        std::size_t best = 0;
        for (std::size_t k = 1; k < results.size(); ++k) {
            const Search::Result& r = results[k];
            const Search::Result& b = results[best];
            if (r.uncovered < b.uncovered || (r.uncovered == b.uncovered && r.chosen.size() < b.chosen.size()))
                best = k;
        }
        return std::move(results[best]);
    };

    // With a budget the lower bound does not rule out, the whole
    // reduction is tried first: when it fits, it covers every column.
    std::optional<Search::Result> found;
    if (in.budget == 0 || in.budget >= out.lowerBound) {
        found = searchAll(0, out.lowerBound);
        if (found && in.budget > 0 && static_cast<int>(found->chosen.size()) > in.budget)
            found = searchAll(in.budget, 0);
    } else {
        found = searchAll(in.budget, 0);
    }
    if (!found)
        return out.cancelled = true, out;
    out.chosen = std::move(found->chosen);
    out.coversAll = found->uncovered == 0;
    return out;
}

} // namespace trelivo::detail
