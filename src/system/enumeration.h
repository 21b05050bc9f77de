// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The combinations of a system and the columns they make.
//
// The variable signs are numbered by position 1..nsv in ascending order of
// their numbers; a combination of k positions is held as a set of bits, bit
// p - 1 for position p. The run takes the combinations ordered first by the
// lowest chosen position (the lead), ascending, and for one lead by the
// other positions (the tail) in colexicographic order, which is plain
// numeric order of their bit sets.

#include "common/numbers.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace trelivo {

// The signs of a system, each list ascending; no number in both lists.
struct SystemSigns {
    std::vector<int> fixed;
    std::vector<int> variable;
};

// Size of a system: C(nsv, nsv8); 0 when nsv8 > nsv, 1 when nsv8 < 0 (the
// empty product over no factors). A whole number, never negative.
long long coltot(int nsv, int nsv8);

// A piece of the run order: the combinations made of the positions `fixed`
// (bit p for position p + 1) and `rest` more positions among from..below - 1,
// taken in colexicographic order of those. For k >= 2 the whole run order is
// the pieces {lead}, lead + 1..nsv - 1, k - 1 for lead = 0, 1, ...; a piece
// is cut into consecutive pieces by the top one of its free positions, t
// ascending: {fixed + t}, from..t - 1, rest - 1; those of t below some b
// together are fixed, from..b - 1, rest.
struct EnumerationPiece {
    std::uint64_t fixed = 0;
    int from = 0;
    int below = 0;
    int rest = 0;

    long long size() const;
};

// The run order of k of nsv positions (1 <= k <= nsv <= 32) cut into
// consecutive pieces, in order, each of at most `target` combinations where
// one can be cut that fine (a piece of a single sweep never is). Empty when
// there is no such combination, or for k < 1.
std::vector<EnumerationPiece> splitEnumeration(int nsv, int k, long long target);

// The combinations of a piece in run order, given in sweeps:
// sweep(base, first, last) stands for the combinations base + position p for
// p = first..last, in that order, and returns false to end the enumeration;
// then this returns false too. The piece's lowest free position changes
// fastest, then the next lowest: its top free positions R (in
// colexicographic order), a second position y climbing below the lowest of
// R, and the sweeping position below y. `domain` says what a set of
// positions stands for: domain.mask(positions) and domain.sign(p) give the
// values that make base (combined with |), such as the positions themselves
// (PositionSets) or the column's numbers (ColumnAssembler).
template <class Domain, class Sweep>
bool forEachSweepInPiece(const Domain& domain, const EnumerationPiece& piece, Sweep&& sweep)
{
    const int m = piece.rest;
    const int from = piece.from;
    const int below = piece.below;
    if (m < 1 || below - from < m || below > 32 || from < 0)
        return true;
    const auto fixed = domain.mask(piece.fixed);
    if (m == 1)
        return sweep(fixed, from, below - 1);
    if (m == 2) {
        for (int y = from + 1; y < below; ++y)
            if (!sweep(fixed | domain.sign(y), from, y - 1))
                return false;
        return true;
    }
    // R counted from `from`, leaving its two lowest places to y and the
    // sweeping position: packed at 2..m - 1, then its numeric successors
    // with as many bits (Gosper's step) until it leaves the positions.
    const std::uint64_t end = std::uint64_t{1} << (below - from);
    std::uint64_t r = ((std::uint64_t{1} << (m - 2)) - 1) << 2;
    do {
        const auto base = fixed | domain.mask(r << from);
        const int low = std::countr_zero(r);
        for (int y = 1; y < low; ++y)
            if (!sweep(base | domain.sign(from + y), from, from + y - 1))
                return false;
        const std::uint64_t t = r | (r - 1);
        r = (t + 1) | (((~t & (t + 1)) - 1) >> (std::countr_zero(r) + 1));
    } while (r < end);
    return true;
}

// The combinations of k >= 1 of nsv positions in run order, given in sweeps
// as forEachSweepInPiece gives them, lead after lead.
template <class Domain, class Sweep>
void forEachSweepIn(const Domain& domain, int nsv, int k, Sweep&& sweep)
{
    if (k < 1 || k > nsv || nsv > 32)
        return;
    if (k == 1) {
        forEachSweepInPiece(domain, EnumerationPiece{0, 0, nsv, 1}, sweep);
        return;
    }
    for (int lead = 0; lead <= nsv - k; ++lead)
        if (!forEachSweepInPiece(domain, EnumerationPiece{std::uint64_t{1} << lead, lead + 1, nsv, k - 1}, sweep))
            return;
}

// The domain of plain position sets: bit p - 1 for position p.
struct PositionSets {
    std::uint64_t mask(std::uint64_t positions) const { return positions; }
    std::uint64_t sign(int p) const { return std::uint64_t{1} << p; }
};

template <class Sweep>
void forEachSweep(int nsv, int k, Sweep&& sweep)
{
    forEachSweepIn(PositionSets{}, nsv, k, sweep);
}

// Calls fn(positions) for every combination of k of the nsv positions, in
// run order; fn returns false to end the enumeration early. Returns how
// many combinations were taken (the one that ended it included).
// k = 0 takes one combination, the empty one; k < 0 or k > nsv takes none.
// nsv may be up to 32.
template <class Fn>
std::int64_t forEachCombination(int nsv, int k, Fn&& fn)
{
    if (k == 0 && nsv >= 0 && nsv <= 32) {
        fn(std::uint64_t{0});
        return 1;
    }
    std::int64_t taken = 0;
    forEachSweep(nsv, k, [&](std::uint64_t base, int first, int last) {
        for (int p = first; p <= last; ++p) {
            ++taken;
            if (!fn(base | (std::uint64_t{1} << p)))
                return false;
        }
        return true;
    });
    return taken;
}

// Turns a combination of positions into the column's number set (bit n - 1
// for number n): the fixed signs plus the variable sign of every chosen
// position. Built once per run; one call costs four table look-ups.
class ColumnAssembler {
public:
    explicit ColumnAssembler(const SystemSigns& signs);

    std::uint32_t mask(std::uint64_t positions) const
    {
        return fixed_ | bytes_[0][positions & 0xFF] | bytes_[1][(positions >> 8) & 0xFF]
               | bytes_[2][(positions >> 16) & 0xFF] | bytes_[3][(positions >> 24) & 0xFF];
    }

    // The number bit of the variable sign at position p + 1 (0 past the last).
    std::uint32_t sign(int p) const { return signs_[p]; }

    // The same for every position, and kSignSlack zeros past the 32nd, so
    // that a sweep can read its signs a vector at a time.
    static constexpr int kSignSlack = 16;
    const std::uint32_t* signs() const { return signs_.data(); }

private:
    std::uint32_t fixed_ = 0;
    std::array<std::array<std::uint32_t, 256>, 4> bytes_{};
    std::array<std::uint32_t, 32 + kSignSlack> signs_{};
};

// componicolonna: the ascending column of the fixed signs and the variable
// signs at the chosen positions, cut at eight numbers.
Column componicolonna(const SystemSigns& signs, std::uint64_t positions);

} // namespace trelivo
