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

// Calls fn(positions) for every combination of k of the nsv positions, in
// run order; fn returns false to end the enumeration early. Returns how
// many combinations were taken (the one that ended it included).
// k = 0 takes one combination, the empty one; k < 0 or k > nsv takes none.
// nsv may be up to 32.
template <class Fn>
std::int64_t forEachCombination(int nsv, int k, Fn&& fn)
{
    if (k < 0 || k > nsv || nsv > 32)
        return 0;
    if (k == 0) {
        fn(std::uint64_t{0});
        return 1;
    }
    std::int64_t taken = 0;
    for (int lead = 0; lead <= nsv - k; ++lead) {
        const std::uint64_t leadBit = std::uint64_t{1} << lead;
        if (k == 1) {
            ++taken;
            if (!fn(leadBit))
                return taken;
            continue;
        }
        // The tail, counted from the position above the lead: packed at the
        // bottom, then its numeric successors with the same number of bits
        // (Gosper's step) until it leaves the positions.
        const std::uint64_t end = std::uint64_t{1} << (nsv - lead - 1);
        std::uint64_t tail = (std::uint64_t{1} << (k - 1)) - 1;
        do {
            ++taken;
            if (!fn(leadBit | (tail << (lead + 1))))
                return taken;
            const std::uint64_t t = tail | (tail - 1);
            tail = (t + 1) | (((~t & (t + 1)) - 1) >> (std::countr_zero(tail) + 1));
        } while (tail < end);
    }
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

private:
    std::uint32_t fixed_ = 0;
    std::array<std::array<std::uint32_t, 256>, 4> bytes_{};
};

// componicolonna: the ascending column of the fixed signs and the variable
// signs at the chosen positions, cut at eight numbers.
Column componicolonna(const SystemSigns& signs, std::uint64_t positions);

} // namespace trelivo
