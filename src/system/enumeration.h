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

// The combinations of k >= 1 of nsv positions in run order, given in sweeps:
// sweep(base, first, last) stands for the combinations base + position p for
// p = first..last, in that order, and returns false to end the enumeration.
// Within one lead the tail's lowest position changes fastest, then the next
// lowest: a tail is its top positions R (in colexicographic order), a second
// position y climbing below the lowest of R, and the sweeping position below
// y. `domain` says what a set of positions stands for: domain.mask(positions)
// and domain.sign(p) give the values that make base (combined with |), such
// as the positions themselves (PositionSets) or the column's numbers
// (ColumnAssembler).
template <class Domain, class Sweep>
void forEachSweepIn(const Domain& domain, int nsv, int k, Sweep&& sweep)
{
    if (k < 1 || k > nsv || nsv > 32)
        return;
    if (k == 1) {
        sweep(domain.mask(0), 0, nsv - 1);
        return;
    }
    for (int lead = 0; lead <= nsv - k; ++lead) {
        const std::uint64_t leadBit = std::uint64_t{1} << lead;
        if (k == 2) {
            if (!sweep(domain.mask(leadBit), lead + 1, nsv - 1))
                return;
            continue;
        }
        if (k == 3) {
            const auto base = domain.mask(leadBit);
            for (int y = lead + 2; y < nsv; ++y)
                if (!sweep(base | domain.sign(y), lead + 1, y - 1))
                    return;
            continue;
        }
        // R counted from the position above the lead, leaving its two lowest
        // places to y and the sweeping position: packed at 2..k - 2, then its
        // numeric successors with as many bits (Gosper's step) until it
        // leaves the positions.
        const std::uint64_t end = std::uint64_t{1} << (nsv - lead - 1);
        std::uint64_t r = ((std::uint64_t{1} << (k - 3)) - 1) << 2;
        do {
            const auto base = domain.mask(leadBit | (r << (lead + 1)));
            const int below = std::countr_zero(r);
            for (int y = 1; y < below; ++y)
                if (!sweep(base | domain.sign(lead + 1 + y), lead + 1, lead + y))
                    return;
            const std::uint64_t t = r | (r - 1);
            r = (t + 1) | (((~t & (t + 1)) - 1) >> (std::countr_zero(r) + 1));
        } while (r < end);
    }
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

private:
    std::uint32_t fixed_ = 0;
    std::array<std::array<std::uint32_t, 256>, 4> bytes_{};
    std::array<std::uint32_t, 32> signs_{};
};

// componicolonna: the ascending column of the fixed signs and the variable
// signs at the chosen positions, cut at eight numbers.
Column componicolonna(const SystemSigns& signs, std::uint64_t positions);

} // namespace trelivo
