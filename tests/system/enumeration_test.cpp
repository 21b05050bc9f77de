// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/enumeration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trelivo {
namespace {

// Positions 1..9 as digits, the way combinations are written: "134".
std::vector<std::string> order(int nsv, int k)
{
    // Bit p of the mask stands for position p + 1, so the mask 0b1101 comes out as "134". One
    // character per position works for nsv up to 9.
    std::vector<std::string> out;
    forEachCombination(nsv, k, [&](std::uint64_t bits) {
        std::string s;
        for (int p = 0; p < nsv; ++p)
            if ((bits >> p) & 1)
                s += static_cast<char>('1' + p);
        out.push_back(s);
        return true;
    });
    return out;
}

TEST(Enumeration, LeadAscendingThenTailColexicographic)
{
    struct Case {
        int nsv;
        int k;
        std::vector<std::string> expected;
    };
    // In the 3 of 5 list "134" stands before "125": under the same lead the tails are compared
    // from their highest position, and 34 ends lower than 25. A list with one empty string means
    // one visit with no bit set; an empty list means no visit at all.
    const Case cases[] = {
        {4, 2, {"12", "13", "14", "23", "24", "34"}},
        {5, 3, {"123", "124", "134", "125", "135", "145", "234", "235", "245", "345"}},
        {6,
         4,
         {"1234", "1235", "1245", "1345", "1236", "1246", "1346", "1256", "1356", "1456", "2345", "2346", "2356",
          "2456", "3456"}},
        {3, 1, {"1", "2", "3"}},
        {3, 2, {"12", "13", "23"}},
        {2, 0, {""}}, // eight fixed signs: one column, no variable sign
        {0, 0, {""}},
        {3, 4, {}},  // fewer variable signs than a column needs
        {5, -1, {}}, // more than eight fixed signs
        {3, 3, {"123"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(order(c.nsv, c.k), c.expected) << c.k << " of " << c.nsv;
}

// The flag successor as the grid program steps it, on selvar[1..nsv].
bool flagSuccessor(std::vector<int>& selvar, int nsv, int k)
{
    // The search has no bound, so at least one flag must be set on entry.
    int lead = 1;
    while (!selvar[lead])
        ++lead;
    // The tail is the k - 1 flags above the lead, packed when they fill nsv - k + 2 to nsv. For k
    // = 1 that range is empty and the flag stays true, so each step just moves the lead.
    bool exhausted = true; // tail empty or packed at the top
    for (int p = nsv - k + 2; p <= nsv; ++p)
        exhausted = exhausted && selvar[p];
    if (exhausted) {
        if (lead == nsv - k + 1)
            return false;
        // The lead moves up by one and the tail restarts right behind it: 145 of 5 becomes 234.
        std::fill(selvar.begin(), selvar.end(), 0);
        for (int p = lead + 1; p <= lead + k; ++p)
            selvar[p] = 1;
        return true;
    }
    int s = lead + 1;
    while (!selvar[s])
        ++s;
    // The lowest unbroken block of the tail is s to h. Its top flag moves up by one and the h - s
    // flags below it drop back to just after the lead. From 134 of 5, s = 3 and h = 4: flag 5 is
    // set, 3 and 4 are cleared, 2 is set, giving 125. As the tail is not packed at the top here, h
    // + 1 is at most nsv.
    int h = s;
    while (h + 1 <= nsv && selvar[h + 1])
        ++h;
    selvar[h + 1] = 1;
    selvar[h] = 0;
    for (int p = s; p < h; ++p)
        selvar[p] = 0;
    for (int i = 0; i < h - s; ++i)
        selvar[lead + 1 + i] = 1;
    return true;
}

TEST(Enumeration, MatchesTheFlagSuccessorAndTheSystemSize)
{
    for (int nsv = 1; nsv <= 32; ++nsv) {
        for (int k = 1; k <= std::min(nsv, 8); ++k) {
            if (coltot(nsv, k) > 3000000)
                continue; // the largest systems are checked by count below
            std::vector<int> selvar(nsv + 2, 0);
            for (int p = 1; p <= k; ++p)
                selvar[p] = 1;
            bool more = true;
            bool same = true;
            const std::int64_t taken = forEachCombination(nsv, k, [&](std::uint64_t bits) {
                std::uint64_t flags = 0;
                for (int p = 1; p <= nsv; ++p)
                    flags |= std::uint64_t(selvar[p]) << (p - 1);
                // The flags hold the combination due now, so they are compared before they are
                // stepped. A visit after the last combination fails too, because the step before
                // it left more false.
                same = more && flags == bits;
                more = flagSuccessor(selvar, nsv, k);
                return same;
            });
            // This has to hold first: a mismatch ends the enumeration early, and the two checks
            // below would then fail as a consequence.
            ASSERT_TRUE(same) << k << " of " << nsv << " differs at combination " << taken;
            EXPECT_FALSE(more) << k << " of " << nsv << ": the flags go on";
            EXPECT_EQ(taken, coltot(nsv, k)) << k << " of " << nsv;
        }
    }
}

TEST(Enumeration, LargestSystemsTakeEveryCombinationOnce)
{
    for (const auto& size : {std::pair{31, 8}, std::pair{32, 8}, std::pair{32, 1}}) {
        const int nsv = size.first;
        const int k = size.second;
        std::uint64_t last = 0;
        std::uint64_t lastLead = 0;
        bool ordered = true;
        const std::int64_t taken = forEachCombination(nsv, k, [&](std::uint64_t bits) {
            // Isolates the lowest set bit, the lead: 0b10100 gives 0b100.
            const std::uint64_t lead = bits & (~bits + 1);
            // Lead and then mask must strictly rise, which rules out duplicates. With k bits each,
            // all below nsv, a total equal to coltot then leaves no combination out. The shift is
            // done in 64 bits because nsv reaches 32.
            ordered = ordered && std::popcount(bits) == k && bits < (std::uint64_t{1} << nsv)
                      && (lead > lastLead || (lead == lastLead && bits > last));
            last = bits;
            lastLead = lead;
            return true;
        });
        EXPECT_TRUE(ordered) << k << " of " << nsv;
        EXPECT_EQ(taken, coltot(nsv, k)) << k << " of " << nsv;
    }
}

TEST(Enumeration, EndsWhenAskedAndCountsTheLastTaken)
{
    int seen = 0;
    // The seventh call returns false and is still counted, so the result is 7 and not 6.
    EXPECT_EQ(forEachCombination(10, 3, [&](std::uint64_t) { return ++seen < 7; }), 7);
    EXPECT_EQ(seen, 7);
}

// The pieces a threaded run hands out, put back together, are the run order:
// each combination once, in place, and no piece larger than asked where it
// can be cut.
TEST(Enumeration, PiecesInOrderMakeTheRunOrder)
{
    struct Case {
        int nsv;
        int k;
        long long target;
    };
    const Case cases[] = {
        {12, 5, 1}, {12, 5, 7}, {12, 5, 100}, {12, 5, 1000000}, {20, 8, 300},   {20, 8, 4096},
        {9, 2, 3},  {6, 6, 1},  {7, 1, 2},    {10, 3, 4},       {31, 8, 50000},
    };
    for (const Case& c : cases) {
        std::vector<std::uint64_t> whole;
        forEachCombination(c.nsv, c.k, [&](std::uint64_t bits) {
            whole.push_back(bits);
            return true;
        });
        std::vector<std::uint64_t> joined;
        bool fits = true;
        for (const EnumerationPiece& piece : splitEnumeration(c.nsv, c.k, c.target)) {
            long long inPiece = 0;
            // A sweep is a fixed base plus one more position running from first to last, both
            // included: 3 to 5 stands for three combinations.
            forEachSweepInPiece(PositionSets{}, piece, [&](std::uint64_t base, int first, int last) {
                for (int p = first; p <= last; ++p)
                    joined.push_back(base | (std::uint64_t{1} << p));
                inPiece += last - first + 1;
                return true;
            });
            // The size a piece reports must match what it delivers. Only a piece whose rest is 1
            // may exceed the target.
            fits = fits && inPiece == piece.size() && (inPiece <= c.target || piece.rest == 1);
        }
        EXPECT_TRUE(joined == whole) << c.k << " of " << c.nsv << " in pieces of " << c.target;
        EXPECT_TRUE(fits) << c.k << " of " << c.nsv << " in pieces of " << c.target;
    }
    EXPECT_TRUE(splitEnumeration(3, 4, 10).empty());
    // With k = 0 there are no pieces, although forEachCombination still makes its one visit with
    // an empty mask.
    EXPECT_TRUE(splitEnumeration(5, 0, 10).empty());
}

TEST(Coltot, BinomialWithTheSpecialSizes)
{
    struct Case {
        int nsv;
        int k;
        long long expected;
    };
    // A negative k counts as one column here, while forEachCombination visits nothing for it, so
    // the two totals agree only from k = 0 up.
    const Case cases[] = {
        {5, 3, 10}, {31, 8, 7888725}, {32, 8, 10518300}, {3, 1, 3},   {2, 0, 1}, {0, 0, 1},
        {3, 4, 0},  {0, 8, 0},        {4, -1, 1},        {0, -24, 1}, {8, 8, 1}, {24, 2, 276},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coltot(c.nsv, c.k), c.expected) << c.k << " of " << c.nsv;
}

TEST(Componicolonna, FixedAndChosenVariableSignsAscending)
{
    const SystemSigns signs{{1, 5, 11, 22, 30}, {3, 9, 14, 20, 27}};
    std::vector<Column> first;
    forEachCombination(5, 3, [&](std::uint64_t bits) {
        first.push_back(componicolonna(signs, bits));
        return first.size() < 3;
    });
    // Bits index the variable signs, not the numbers themselves: the third combination, 134, picks
    // 3, 14 and 20, which are merged in order with the five fixed signs.
    const std::vector<Column> expected{{1, 3, 5, 9, 11, 14, 22, 30},
                                       {1, 3, 5, 9, 11, 20, 22, 30},
                                       {1, 3, 5, 11, 14, 20, 22, 30}};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(coltot(5, 3), 10);
}

TEST(Componicolonna, AssemblerMaskMatchesTheGridWalk)
{
    struct Case {
        SystemSigns signs;
    };
    std::vector<int> all;
    for (int n = 1; n <= 32; ++n)
        all.push_back(n);
    const Case cases[] = {
        {{{}, all}},                                  // 32 variable signs
        {{{2, 4, 6, 8, 10, 12, 14, 16}, {1, 3, 32}}}, // k = 0
        {{{32}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 31}}},
        {{{7, 19}, {1, 4, 9, 10, 16, 17, 23, 25, 26, 29, 31}}},
    };
    for (const Case& c : cases) {
        const ColumnAssembler assembler(c.signs);
        const int nsv = static_cast<int>(c.signs.variable.size());
        const int k = kColumnSize - static_cast<int>(c.signs.fixed.size());
        int faults = 0;
        forEachCombination(nsv, k, [&](std::uint64_t bits) {
            const Column expected = componicolonna(c.signs, bits);
            // The column from the mask is held against the one composed sign by sign, and that
            // reference must itself be valid, so agreeing on a bad column also counts as a fault.
            // The first fault ends the walk.
            if (columnFromMask(assembler.mask(bits)) != expected || !isValidColumn(expected))
                ++faults;
            return faults == 0;
        });
        EXPECT_EQ(faults, 0) << "system of " << nsv << " variable signs";
    }
}

} // namespace
} // namespace trelivo
