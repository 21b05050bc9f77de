// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/cover.h"

#include "system/covertext.h"
#include "system/enumeration.h"
#include "system/run.h"
#include "column_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <bitset>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace trelivo {
namespace {

// ---- Plain references ------------------------------------------------------

int common(const Column& a, const Column& b)
{
    // Neither column repeats a number, so each x adds 0 or 1 and the sum is the size of the
    // intersection: 8 for a column with itself.
    int n = 0;
    for (int x : a)
        n += static_cast<int>(std::count(b.begin(), b.end(), x));
    return n;
}

// The guarantee, by brute force over the columns' numbers: the choice is a
// set of distinct places, ascending, and every column shares at least m
// numbers with a chosen one.
::testing::AssertionResult keepsTheGuarantee(const std::vector<Column>& columns, const std::vector<int>& chosen, int m)
{
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        if (chosen[k] < 0 || chosen[k] >= static_cast<int>(columns.size()))
            return ::testing::AssertionFailure() << "place " << chosen[k] << " out of range";
        // Requiring each place to be greater than the one before rules out repeats as well as
        // disorder.
        if (k > 0 && chosen[k] <= chosen[k - 1])
            return ::testing::AssertionFailure() << "places not ascending at " << k;
    }
    // The places were checked above, so they can index the columns here. No columns with an empty
    // choice passes; any column with an empty choice fails.
    for (const Column& c : columns) {
        bool covered = false;
        for (int i : chosen)
            covered = covered || common(c, columns[static_cast<std::size_t>(i)]) >= m;
        if (!covered)
            return ::testing::AssertionFailure()
                   << "column " << testing::text(c) << "has no chosen column with " << m << " of its numbers";
    }
    return ::testing::AssertionSuccess();
}

// The true minimum by branch and bound: branch on the uncovered column with
// the fewest neighbours (one of them must be chosen). The bound gives each
// uncovered column the weight 1 / (the most uncovered columns any of its
// neighbours covers); a chosen column covers at most weight 1, so the
// weights' sum is a lower bound on the columns still needed. When every
// column looks alike (a whole system: any column maps onto any other by
// renaming signs), the first column can be taken as chosen. Up to 512
// columns; `upper` is a size known to be reachable.
class ExactCover {
public:
    using Set = std::bitset<512>;

    // adj_[i] holds the columns that i covers, itself included for m up to 8. The relation is
    // symmetric, so the same set lists the columns that can cover i. bitset::set throws past 512
    // columns; the largest system used here, 12 variable signs, has 495.
    ExactCover(const std::vector<Column>& columns, int m) : n_(static_cast<int>(columns.size())), adj_(n_)
    {
        for (int i = 0; i < n_; ++i)
            for (int j = 0; j < n_; ++j)
                if (common(columns[i], columns[j]) >= m)
                    adj_[i].set(j);
    }

    int minimum(int upper, bool transitive = false)
    {
        // Only covers smaller than this are searched for, so the starting value comes back when
        // there is none. It must be the size of a real cover, or the result would be too low.
        best_ = upper;
        // Takes column 0 as chosen, which loses no solution only if every column can be mapped
        // onto every other. On a filtered list it could give too high a minimum.
        if (transitive)
            search(adj_[0], 1);
        else
            search(Set{}, 0);
        return best_;
    }

private:
    void search(const Set& covered, int used)
    {
        if (covered.count() == static_cast<std::size_t>(n_)) {
            best_ = std::min(best_, used);
            return;
        }
        // Something is still uncovered, so at least one more column is needed. With best_ at 4 and
        // 3 used, this branch can at most equal the best.
        if (used + 1 >= best_)
            return;
        // gain[v] is how many of the still uncovered columns v would cover, so it shrinks as the
        // search goes deeper.
        std::vector<int> gain(n_);
        for (int v = 0; v < n_; ++v)
            gain[v] = static_cast<int>((adj_[v] & ~covered).count());
        double bound = 0;
        int pick = -1;
        // Larger than any count a 512-bit set can give, so the first uncovered column always
        // replaces it and pick is valid after the loop.
        std::size_t fewest = 1u << 20;
        for (int e = 0; e < n_; ++e) {
            if (covered[e])
                continue;
            // Ends at 1 or more, because the uncovered column e is its own neighbour; the division
            // below needs that.
            int widest = 0;
            for (int v = 0; v < n_; ++v)
                if (adj_[e][v])
                    widest = std::max(widest, gain[v]);
            // If v covers g uncovered columns, each of them has widest at least g and so weighs at
            // most 1 / g, which is why v takes away at most 1 in all. Seven uncovered columns with
            // widest 3 weigh 7/3, so three more are needed.
            bound += 1.0 / widest;
            // Counts all the neighbours, covered ones too, since a column already covered may
            // still be chosen to cover this one.
            if (adj_[e].count() < fewest) {
                fewest = adj_[e].count();
                pick = e;
            }
        }
        // Sums of fractions can land just above a whole number, and ceil would then ask for one
        // column too many and cut off a valid branch. Taking off 1e-9 first prevents that and can
        // only weaken the bound.
        if (used + static_cast<int>(std::ceil(bound - 1e-9)) >= best_)
            return;
        std::vector<std::pair<int, int>> order;
        // The negated gain makes the ascending sort put the widest column first, with ties in
        // order of place. Good covers found early lower best_ and cut more of the later branches.
        for (int v = 0; v < n_; ++v)
            if (adj_[pick][v])
                order.push_back({-gain[v], v});
        std::sort(order.begin(), order.end());
        // Each call gets its own union of the sets, so nothing has to be undone when it returns.
        for (const auto& g : order)
            search(covered | adj_[g.second], used + 1);
    }

    // Must stay declared before adj_, whose initialiser takes its size from it: members are
    // initialised in order of declaration.
    int n_;
    std::vector<Set> adj_;
    int best_ = 0;
};

// Every column of a system: the fixed signs with each combination of the
// variable ones.
std::vector<Column> systemColumns(const std::vector<int>& fixed, const std::vector<int>& variable)
{
    // The variable signs each column still needs: 6 when 2 are fixed.
    const int k = kColumnSize - static_cast<int>(fixed.size());
    const int nsv = static_cast<int>(variable.size());
    std::vector<Column> cols;
    // Goes through every subset of the variable signs and keeps those with k members. The shift
    // needs fewer than 32 signs; 16 signs mean 65,536 subsets, of which 12,870 have 8 members.
    for (std::uint32_t pick = 0; pick < (1u << nsv); ++pick) {
        if (std::popcount(pick) != k)
            continue;
        std::uint32_t mask = 0;
        for (int n : fixed)
            mask |= numberBit(n);
        // Bit p of pick is a position in the list, not a sign: with variable signs 3 to 11, bit 0
        // stands for sign 3.
        for (int p = 0; p < nsv; ++p)
            if (pick & (1u << p))
                mask |= numberBit(variable[static_cast<std::size_t>(p)]);
        cols.push_back(columnFromMask(mask));
    }
    return cols;
}

std::vector<int> range(int from, int to)
{
    std::vector<int> v;
    for (int n = from; n <= to; ++n)
        v.push_back(n);
    return v;
}

// Accepted columns of a random system under random filters.
class Systems {
public:
    // A fixed seed makes a test repeatable. All draws come from this one engine, so an added or
    // moved call to below() or accepted() changes every system drawn after it.
    explicit Systems(unsigned seed) : rng_(seed) {}
    // Gives 0 to n - 1; n must be positive.
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // `every`: all the accepted columns, not only those up to the stop.
    std::vector<Column> accepted(bool every = false)
    {
        std::vector<int> numbers = range(1, kNumbers);
        std::shuffle(numbers.begin(), numbers.end(), rng_);
        const int nsf = below(4);
        // Always one to six signs more than a column holds: with 2 fixed there are 7 to 12
        // variable ones. In total 9 to 14 signs are drawn, and the two groups are separate slices
        // of one shuffle, so they never overlap.
        const int nsv = 8 - nsf + 1 + below(6);
        SystemSigns s;
        s.fixed.assign(numbers.begin(), numbers.begin() + nsf);
        s.variable.assign(numbers.begin() + nsf, numbers.begin() + nsf + nsv);
        std::sort(s.fixed.begin(), s.fixed.end());
        std::sort(s.variable.begin(), s.variable.end());
        // Open bounds, a few of them at their initial value, most shapes
        // allowed: filters that keep some columns of a small system.
        FilterSettings f;
        const Limiti open = {0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 32, 999, 0};
        // Goes by pairs, so two neighbouring bounds are opened together or both keep their initial
        // value. Two pairs in three are opened on average.
        for (int i = 0; i < kBounds; i += 2)
            if (below(3) != 0) {
                f.limitifiltri[i] = open[i];
                f.limitifiltri[i + 1] = open[i + 1];
            }
        for (int j = 0; j < kShapes; ++j)
            f.formeammesse[j] = below(5) != 0;
        std::vector<Column> archive;
        for (int k = 0; k < 20; ++k) {
            // Reshuffling the same numbers is fine here because the signs were already copied into
            // s. The first eight after a shuffle are distinct, and sorting them gives an ascending
            // column.
            std::shuffle(numbers.begin(), numbers.end(), rng_);
            Column c;
            std::copy(numbers.begin(), numbers.begin() + kColumnSize, c.begin());
            std::sort(c.begin(), c.end());
            archive.push_back(c);
        }
        if (every)
            return runSystem(s, archive, f, RunOptions{.everyColumn = true, .keepEvery = true}).colris;
        std::vector<Column> cols = runSystem(s, archive, f).colris;
        // Keeps the lists short enough for the references that compare every column with every
        // chosen one.
        if (cols.size() > 500)
            cols.resize(500);
        return cols;
    }

private:
    std::mt19937 rng_;
};

// ---- The guarantee ------------------------------------------------------------

TEST(GuaranteedCover, KeepsTheGuaranteeOnRandomSystemsAndFilters)
{
    Systems g(17);
    int tried = 0;
    for (int i = 0; i < 120; ++i) {
        const std::vector<Column> cols = g.accepted();
        // Some random filters reject the whole system. Those draws are passed over here, and the
        // count of the others is checked after the loop.
        if (cols.empty())
            continue;
        ++tried;
        for (int m = kCoverMinGuarantee; m <= kCoverMaxGuarantee; ++m) {
            const std::vector<int> chosen = guaranteedCover(cols, m);
            ASSERT_TRUE(keepsTheGuarantee(cols, chosen, m)) << cols.size() << " columns, m = " << m;
            EXPECT_TRUE(coversAll(cols, chosen, m));
            // Repeats the search at one guarantee only, to show that the choice is deterministic
            // without doubling the time of the test.
            if (m == 6) {
                EXPECT_EQ(chosen, guaranteedCover(cols, m)) << "the same columns give the same choice";
            }
        }
    }
    EXPECT_GT(tried, 60) << "the random systems accepted too few columns to test anything";
}

TEST(GuaranteedCover, EdgeCases)
{
    const Column a{1, 2, 3, 4, 5, 6, 7, 8};
    const Column b{1, 2, 3, 4, 5, 6, 7, 9}; // 7 in common with a
    const Column c{20, 21, 22, 23, 24, 25, 26, 27};
    struct Case {
        std::vector<Column> columns;
        int m;
        std::vector<int> expected;
    };
    // With equal merit the lowest place is expected: at 7, a and b cover each other and place 0 is
    // chosen. At 8 a column covers only its equals, so the second a needs no place of its own.
    const Case cases[] = {
        {{}, 6, {}},
        {{c}, 7, {0}},
        {{a, b}, 7, {0}},       // one covers the other
        {{a, b}, 8, {0, 1}},    // 8 keeps every column
        {{a, c}, 4, {0, 1}},    // nothing in common: both
        {{a, a, b}, 8, {0, 2}}, // a repeated column counts once
        {{a, b, c}, 0, {0}},    // no guarantee: one column
    };
    for (const Case& k : cases) {
        const std::vector<int> chosen = guaranteedCover(k.columns, k.m);
        EXPECT_EQ(chosen, k.expected) << k.columns.size() << " columns, m = " << k.m;
        EXPECT_TRUE(keepsTheGuarantee(k.columns, chosen, k.m));
    }
}

// ---- The size against the true minimum -------------------------------------------

struct Sized {
    std::string what;
    std::vector<Column> columns;
    int m;
    // To be set only for complete systems, where the exact search may fix its first column.
    // Filtered lists must leave it false.
    bool wholeSystem = false;
};

void expectNearTheMinimum(const Sized& s)
{
    const std::vector<int> chosen = guaranteedCover(s.columns, s.m);
    // Checked before the exact search because the size of the choice is passed to it as a
    // reachable size, which is true only if the choice really covers everything.
    ASSERT_TRUE(keepsTheGuarantee(s.columns, chosen, s.m)) << s.what;
    const int minimum = ExactCover(s.columns, s.m).minimum(static_cast<int>(chosen.size()), s.wholeSystem);
    // One column above the minimum is allowed: the choice need not be optimal, but it may not
    // drift further.
    EXPECT_LE(static_cast<int>(chosen.size()), minimum + 1)
        << s.what << ", m = " << s.m << ": " << chosen.size() << " chosen, minimum " << minimum;
}

// Whole systems where the exact search ends in well under a second (with
// m = 7, 11 variable signs or 4 fixed and 9 variable are already out of its
// reach).
TEST(GuaranteedCover, ReachesTheMinimumOrComesWithinOneOnWholeSystems)
{
    const std::vector<Sized> cases = {
        {"9 variable", systemColumns({}, range(1, 9)), 7, true},
        {"9 variable", systemColumns({}, range(1, 9)), 6, true},
        {"10 variable", systemColumns({}, range(1, 10)), 7, true},
        {"10 variable", systemColumns({}, range(1, 10)), 6, true},
        {"11 variable", systemColumns({}, range(1, 11)), 6, true},
        {"11 variable", systemColumns({}, range(1, 11)), 5, true},
        {"12 variable", systemColumns({}, range(1, 12)), 6, true},
        {"2 fixed, 9 variable", systemColumns({1, 2}, range(3, 11)), 7, true},
        {"2 fixed, 9 variable", systemColumns({1, 2}, range(3, 11)), 6, true},
        {"4 fixed, 9 variable", systemColumns({1, 2, 3, 4}, range(5, 13)), 6, true},
    };
    for (const Sized& s : cases)
        expectNearTheMinimum(s);
}

TEST(GuaranteedCover, ReachesTheMinimumOrComesWithinOneOnFilteredSystems)
{
    Systems g(5);
    int tried = 0;
    // Stops at 40 usable systems, or after 400 draws if too many are small; the check after the
    // loop then fails instead of passing on fewer cases.
    for (int i = 0; tried < 40 && i < 400; ++i) {
        std::vector<Column> cols = g.accepted();
        if (cols.size() < 8)
            continue;
        // Keeps the exact search, whose time can grow exponentially, within reach. The shortened
        // list is a valid problem in itself, as choice and minimum are both worked out on it.
        if (cols.size() > 60)
            cols.resize(60);
        ++tried;
        const int m = kCoverMinGuarantee + g.below(4);
        expectNearTheMinimum({"filtered system " + std::to_string(i), cols, m});
    }
    EXPECT_EQ(tried, 40);
}

// ---- Every accepted column: the figures beside the choice ---------------------

// For each column, the most numbers it shares with a chosen one: counts by
// that best, by brute force.
std::array<long long, kColumnSize + 1> plainBest(const std::vector<Column>& columns, const std::vector<int>& chosen)
{
    // Nine slots, for 0 to 8 numbers in common. With an empty choice every column would count in
    // slot 0.
    std::array<long long, kColumnSize + 1> out{};
    for (const Column& c : columns) {
        int best = 0;
        for (int i : chosen)
            best = std::max(best, common(c, columns[static_cast<std::size_t>(i)]));
        ++out[static_cast<std::size_t>(best)];
    }
    return out;
}

long long plainCovered(const std::vector<Column>& columns, const std::vector<int>& chosen, int m)
{
    const std::array<long long, kColumnSize + 1> best = plainBest(columns, chosen);
    long long n = 0;
    // A column is covered when its best is at least m. With 9,000 at 6, 810 at 7 and 2 at 8, the
    // covered count for m = 6 is 9,812.
    for (int h = m; h <= kColumnSize; ++h)
        n += best[static_cast<std::size_t>(h)];
    return n;
}

// Every accepted column of a random system, past the 500 a run lists.
std::vector<Column> everyAccepted(Systems& g, int atLeast)
{
    // Draws until a system is large enough. A draw yields at most 3,003 columns, from 14 variable
    // signs and none fixed, so a higher atLeast would never return.
    for (;;) {
        std::vector<Column> cols = g.accepted(true);
        if (static_cast<int>(cols.size()) >= atLeast)
            return cols;
    }
}

TEST(ReduceColumns, KeepsTheGuaranteeAndGivesTrueFiguresOnLargeSystems)
{
    Systems g(41);
    for (int i = 0; i < 6; ++i) {
        const std::vector<Column> cols = everyAccepted(g, 700);
        for (int m = kCoverMinGuarantee; m <= kCoverMaxGuarantee; ++m) {
            const CoverResult r = reduceColumns(cols, m);
            const std::string what = std::to_string(cols.size()) + " columns, m = " + std::to_string(m);
            ASSERT_TRUE(keepsTheGuarantee(cols, r.chosen, m)) << what;
            // A run gives each column once, so none is lost as a repeat; with the guarantee kept,
            // the covered count equals the same number.
            EXPECT_EQ(r.distinct, static_cast<int>(cols.size())) << what;
            EXPECT_EQ(r.covered, static_cast<long long>(cols.size())) << what;
            EXPECT_EQ(r.best, plainBest(cols, r.chosen)) << what;
            EXPECT_GE(r.lowerBound, 1) << what;
            EXPECT_LE(r.lowerBound, static_cast<int>(r.chosen.size())) << what;
            // One chosen column covers at most `widest` columns, so at least the quotient rounded
            // up is needed: 700 columns with widest 50 need 14. The reported bound may be better
            // than this but not worse.
            EXPECT_GE(r.lowerBound, static_cast<int>((cols.size() + r.widest - 1) / r.widest)) << what;
            EXPECT_FALSE(r.cancelled || r.tooMany) << what;
        }
    }
}

// The figures at the edges: one column, columns sharing every number but
// the guarantee's, a repeated column.
TEST(ReduceColumns, EdgeCases)
{
    const Column a{1, 2, 3, 4, 5, 6, 7, 8};
    const Column b{1, 2, 3, 4, 5, 6, 7, 9};
    const Column c{1, 2, 3, 4, 5, 6, 10, 11};
    struct Case {
        std::vector<Column> columns;
        int m;
        std::vector<int> chosen;
        int lowerBound;
        int distinct;
    };
    // At 7, a and b cover each other while c shares only 6 numbers with each and needs a place of
    // its own, so both the choice and the bound are 2. In the last case the repeated a leaves 2
    // distinct columns.
    const Case cases[] = {
        {{a}, 7, {0}, 1, 1},
        {{a, b, c}, 6, {0}, 1, 3},    // six numbers in every column: any one column
        {{a, b, c}, 7, {0, 2}, 2, 3}, // c shares 6 with a and b
        {{a, a, b}, 7, {0}, 1, 2},
    };
    for (const Case& k : cases) {
        const CoverResult r = reduceColumns(k.columns, k.m);
        EXPECT_EQ(r.chosen, k.chosen) << k.columns.size() << " columns, m = " << k.m;
        EXPECT_EQ(r.lowerBound, k.lowerBound) << k.columns.size() << " columns, m = " << k.m;
        EXPECT_EQ(r.distinct, k.distinct) << k.columns.size() << " columns, m = " << k.m;
    }
    EXPECT_TRUE(reduceColumns({}, 6).chosen.empty());
}

// The lower bound is a true one: never above the exact minimum.
TEST(ReduceColumns, LowerBoundNeverAboveTheMinimum)
{
    std::vector<Sized> cases = {
        {"9 variable", systemColumns({}, range(1, 9)), 7, true},
        {"10 variable", systemColumns({}, range(1, 10)), 7, true},
        {"10 variable", systemColumns({}, range(1, 10)), 6, true},
        {"11 variable", systemColumns({}, range(1, 11)), 5, true},
        {"12 variable", systemColumns({}, range(1, 12)), 6, true},
        {"2 fixed, 9 variable", systemColumns({1, 2}, range(3, 11)), 7, true},
        {"4 fixed, 9 variable", systemColumns({1, 2, 3, 4}, range(5, 13)), 6, true},
    };
    Systems g(8);
    // Adds filtered systems to the seven whole ones until there are 30 cases, with at most 400
    // draws.
    for (int i = 0; cases.size() < 30 && i < 400; ++i) {
        std::vector<Column> cols = g.accepted();
        if (cols.size() < 8)
            continue;
        if (cols.size() > 60)
            cols.resize(60);
        cases.push_back({"filtered system " + std::to_string(i), cols, kCoverMinGuarantee + g.below(4)});
    }
    for (const Sized& s : cases) {
        const CoverResult r = reduceColumns(s.columns, s.m);
        // The exact search starts from the size of the choice, which covers everything and is
        // therefore reachable.
        const int minimum =
            ExactCover(s.columns, s.m).minimum(static_cast<int>(r.chosen.size()), s.wholeSystem);
        EXPECT_LE(r.lowerBound, minimum) << s.what << ", m = " << s.m;
        EXPECT_LE(minimum, static_cast<int>(r.chosen.size())) << s.what << ", m = " << s.m;
    }
}

// With a budget: no more columns than it allows, the covered count true,
// no more than the bound, and everything when the budget is enough.
TEST(ReduceColumns, BudgetCoversAsManyAsItSaysAndNoMoreThanItsBound)
{
    Systems g(63);
    for (int i = 0; i < 6; ++i) {
        // Three systems past the usual 500 columns, then three within it.
        const std::vector<Column> cols = i < 3 ? everyAccepted(g, 600) : g.accepted();
        if (cols.size() < 20)
            continue;
        for (int m = kCoverMinGuarantee; m <= kCoverMaxGuarantee; ++m) {
            // The choice without a budget; its size serves below as a budget known to be enough.
            const std::vector<int> whole = reduceColumns(cols, m).chosen;
            for (const int budget : {1, 2, 5, static_cast<int>(whole.size())}) {
                CoverOptions o;
                o.budget = budget;
                const CoverResult r = reduceColumns(cols, m, o);
                const std::string what = std::to_string(cols.size()) + " columns, m = " + std::to_string(m)
                                         + ", budget " + std::to_string(budget);
                EXPECT_LE(static_cast<int>(r.chosen.size()), budget) << what;
                EXPECT_FALSE(r.chosen.empty()) << what;
                EXPECT_TRUE(std::is_sorted(r.chosen.begin(), r.chosen.end())) << what;
                EXPECT_EQ(r.covered, plainCovered(cols, r.chosen, m)) << what;
                EXPECT_EQ(r.best, plainBest(cols, r.chosen)) << what;
                EXPECT_LE(r.covered, r.budgetBound) << what;
                // Each chosen column covers at most `widest`, so the bound may not exceed budget
                // times that, nor the number of columns. With widest 50, a budget of 5 allows at
                // most 250.
                EXPECT_LE(r.budgetBound, std::min<long long>(static_cast<long long>(cols.size()), budget * r.widest))
                    << what;
                // Also true for the budgets 2 and 5 when the full cover is that small.
                if (budget >= static_cast<int>(whole.size())) {
                    EXPECT_EQ(r.covered, static_cast<long long>(cols.size())) << what;
                }
                if (budget == 1) {
                    EXPECT_EQ(r.covered, r.widest) << what << ": one column covers at best the widest";
                }
            }
        }
    }
}

TEST(ReduceColumns, SameChoiceOnAnyNumberOfThreads)
{
    const std::vector<Column> cols = systemColumns({}, range(3, 15)); // 3003 columns
    for (const int m : {7, 6}) {
        // The single thread gives the reference. The places must match exactly, not just their
        // number, so the result may not depend on which thread finishes first.
        CoverOptions one;
        one.threads = 1;
        CoverOptions eight;
        eight.threads = 8;
        const CoverResult a = reduceColumns(cols, m, one);
        const CoverResult b = reduceColumns(cols, m, eight);
        EXPECT_EQ(a.chosen, b.chosen) << m;
        EXPECT_TRUE(keepsTheGuarantee(cols, a.chosen, m)) << m;
    }
}

TEST(ReduceColumns, CancelledGivesNothing)
{
    const std::vector<Column> cols = systemColumns({}, range(1, 14));
    std::atomic<bool> cancel{true};
    CoverOptions o;
    o.cancel = &cancel;
    // Budget 0 asks for the full cover and 10 for a limited one; both searches must heed the flag.
    for (const int budget : {0, 10}) {
        o.budget = budget;
        const CoverResult r = reduceColumns(cols, 7, o);
        EXPECT_TRUE(r.cancelled) << budget;
        EXPECT_TRUE(r.chosen.empty()) << budget;
    }
    // Cancelled while it searches, from the progress it reports.
    cancel = false;
    o.budget = 0;
    o.threads = 2;
    // Outside the valid range of 0 to 1, so the checks below fail if progress is never reported.
    double reported = -1;
    o.progress = [&](double share) {
        reported = share;
        // Cancels at the first report. The search must notice it afterwards, so it runs on 16
        // signs, 12,870 columns, to have work left at that point.
        cancel = true;
    };
    const CoverResult r = reduceColumns(systemColumns({}, range(1, 16)), 7, o);
    EXPECT_GE(reported, 0.0);
    EXPECT_LE(reported, 1.0);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.chosen.empty());
}

// The limits, both sides: the search is not started (cancelled at once
// here) up to the limit, refused past it.
TEST(ReduceColumns, RefusesMoreColumnsThanTheLimit)
{
    std::vector<Column> cols;
    // The condition uses <=, so the loop ends with one column more than the highest limit, which
    // the refusal test needs. Masks with eight bits set are taken in rising order, each giving a
    // different column.
    for (std::uint32_t p = 0; cols.size() <= static_cast<std::size_t>(kCoverLimitHigh); ++p)
        if (std::popcount(p) == kColumnSize)
            cols.push_back(columnFromMask(p));
    std::atomic<bool> cancel{true};
    CoverOptions o;
    o.cancel = &cancel;
    for (int m = kCoverMinGuarantee; m <= kCoverMaxGuarantee; ++m) {
        const int limit = coverLimit(m);
        EXPECT_EQ(limit, m >= 6 ? 250000 : 25000);
        const std::span<const Column> all(cols);
        // The view copies nothing, so both sides of the limit use the same list. At the limit only
        // tooMany is checked, since the cancelled search gives no choice anyway.
        const CoverResult at = reduceColumns(all.first(static_cast<std::size_t>(limit)), m, o);
        EXPECT_FALSE(at.tooMany) << m;
        const CoverResult past = reduceColumns(all.first(static_cast<std::size_t>(limit) + 1), m, o);
        EXPECT_TRUE(past.tooMany) << m;
        EXPECT_TRUE(past.chosen.empty()) << m;
    }
}

TEST(BestHits, CountsTheBestChosenColumnOfEachColumn)
{
    Systems g(12);
    for (int i = 0; i < 10; ++i) {
        const std::vector<Column> cols = g.accepted();
        if (cols.empty())
            continue;
        std::vector<int> chosen;
        // The limit is drawn again at each pass, but it is at least 1, so the choice is never
        // empty. Places may repeat and come in any order, which doesn't alter a column's best.
        for (int k = 0; k < 1 + g.below(5); ++k)
            chosen.push_back(g.below(static_cast<int>(cols.size())));
        EXPECT_EQ(bestHits(cols, chosen), plainBest(cols, chosen));
        // The third argument must leave the counts unchanged.
        EXPECT_EQ(bestHits(cols, chosen, 3), plainBest(cols, chosen));
    }
}

// The result's lines: full cover or budget, fixed signs or none, at the
// lower bound or above it, singular and plural.
TEST(CoverSummaryLines, SayWhatTheChoiceKeeps)
{
    CoverResult full;
    full.chosen = {0, 4, 9};
    full.distinct = 1200;
    full.covered = 1200;
    full.lowerBound = 2;
    // Indexed by numbers in common: 1,000 columns at 6, 196 at 7 and 4 at 8, 1,200 in all. The
    // lines for 7 and 6 are cumulative, hence 196 + 4 = 200 cases, 16,7%.
    full.best = {0, 0, 0, 0, 0, 0, 1000, 196, 4};
    // The braces give the guarantee, whether the text says "elencate" instead of "accettate", the
    // fixed signs, and the budget, with 0 for none.
    const std::vector<std::string> a = coverSummaryLines({6, false, {1, 5}, 0}, full);
    const std::vector<std::string> expectedA = {
        "RIDUZIONE GARANTITA: 3 colonne scelte su 1.200",
        "se la schedina vincente è tra le 1.200 colonne accettate, almeno una delle 3 colonne scelte ne indovina "
        "almeno 6",
        "i segni fissi 1 5 stanno in ogni colonna: la garanzia vale quando la schedina vincente li contiene",
        "3 colonne scelte; ne servono almeno 2",
        "se la schedina vincente è tra le colonne accettate, la migliore delle colonne scelte fa:",
        "8 punti: 4 casi su 1.200 (0,3%)",
        "almeno 7 punti: 200 casi su 1.200 (16,7%)",
        "almeno 6 punti: 1.200 casi su 1.200 (100%)",
    };
    EXPECT_EQ(a, expectedA);

    CoverResult one;
    one.chosen = {2};
    one.distinct = 40;
    one.covered = 40;
    one.lowerBound = 1;
    one.best = {0, 0, 0, 0, 39, 0, 0, 0, 1};
    const std::vector<std::string> b = coverSummaryLines({4, true, {7}, 0}, one);
    // One chosen column, one fixed sign and one case call for the singular in each of these lines.
    EXPECT_EQ(b[0], "RIDUZIONE GARANTITA: 1 colonna scelta su 40");
    EXPECT_EQ(b[1], "se la schedina vincente è tra le 40 colonne elencate, la colonna scelta ne indovina almeno 4");
    EXPECT_EQ(b[2], "il segno fisso 7 sta in ogni colonna: la garanzia vale quando la schedina vincente lo contiene");
    // The choice is as small as the lower bound, so the line can state that it is the minimum; the
    // first result, 3 against a bound of 2, could not.
    EXPECT_EQ(b[3], "1 colonna scelta: è il minimo possibile");
    // Index 4 is the line that introduces the figures, so the first of them is at 5.
    EXPECT_EQ(b[5], "8 punti: 1 caso su 40 (2,5%)");

    // A partial cover: 9,812 covered and 3,058 left over make up the 12,870. It brings the lines
    // on the bound and on the columns below 6, and having no fixed signs removes theirs.
    CoverResult budget;
    budget.chosen = {1, 2};
    budget.distinct = 12870;
    budget.covered = 9812;
    budget.budgetBound = 12000;
    budget.lowerBound = 16;
    budget.best = {0, 0, 0, 0, 0, 3058, 9000, 810, 2};
    const std::vector<std::string> c = coverSummaryLines({6, false, {}, 2}, budget);
    // Shares have one decimal, but 2 cases in 12,870, about 0.016%, are expected as 0,1%, so a
    // case that can happen is not shown as zero.
    const std::vector<std::string> expectedC = {
        "RIDUZIONE GARANTITA: 2 colonne scelte su 12.870",
        "le 2 colonne scelte coprono 9.812 delle 12.870 colonne accettate con almeno 6 punti (76,2%); nessuna "
        "scelta di 2 colonne ne copre più di 12.000",
        "per coprirle tutte ne servono almeno 16",
        "se la schedina vincente è tra le colonne accettate, la migliore delle colonne scelte fa:",
        "8 punti: 2 casi su 12.870 (0,1%)",
        "almeno 7 punti: 812 casi su 12.870 (6,3%)",
        "almeno 6 punti: 9.812 casi su 12.870 (76,2%)",
        "meno di 6 punti: 3.058 casi su 12.870 (23,8%)",
    };
    EXPECT_EQ(c, expectedC);
}

} // namespace
} // namespace trelivo
