// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chain's prepared tables and the judgement of one column, inline so
// that the run's loop and the chain share one body. Only chain.cpp, run.cpp
// and chancelevels.cpp include this.

#include "system/archivetest.h"
#include "system/chainbatch.h"
#include "system/chain.h"
#include "system/features.h"
#include "system/maskfeatures.h"
#include "system/steps.h"

#include <array>
#include <bit>
#include <cstdint>

namespace trelivo::detail {

// The run-shape counters packed into a table index; every counter fits
// (coppie <= 4, terne <= 2, quaterne <= 2, quintine <= 4).
inline int shapeIndex(const RunCounters& r)
{
    return r.coppie | (r.terne << 3) | (r.quaterne << 5) | (r.quintine << 7);
}

// Does a set of absent numbers hold a run of at least g of them? Built for
// one g: the run length doubles with each shift, the last shift tops it up.
struct GapTest {
    std::uint32_t orMask = 0;    // ~0 when every set holds such a run (g <= 0)
    std::uint32_t andMask = ~0u; // 0 when none does (g > 24)
    std::array<int, 5> shifts{};

    static GapTest atLeast(int g)
    {
        GapTest t;
        if (g <= 0) {
            t.orMask = ~0u;
            return t;
        }
        if (g > 24) {
            t.andMask = 0;
            return t;
        }
        int have = 1;
        for (int& s : t.shifts) {
            s = std::min(have, g - have);
            have += s;
        }
        return t;
    }

    bool holds(std::uint32_t gaps) const
    {
        std::uint32_t x = (gaps | orMask) & andMask;
        for (int s : shifts)
            x &= x >> s;
        return x != 0;
    }
};

// The absent numbers strictly between a column's lowest and highest number.
inline std::uint32_t innerGaps(std::uint32_t m)
{
    const std::uint32_t low = m & (~m + 1);
    const std::uint32_t high = 0x80000000u >> std::countl_zero(m);
    return ~m & (high - 1) & ~(low | (low - 1));
}

} // namespace trelivo::detail

namespace trelivo {

struct FilterChain::Tables {
    using GapTest = detail::GapTest;
    // Failure bit of each step for each value of its feature (0 when the
    // value passes).
    std::array<std::array<std::uint32_t, 9>, 4> zone{};
    std::array<std::uint32_t, 9> pari{};
    std::array<std::uint32_t, 9> confprec{};
    std::array<std::uint32_t, 8> quintine{};
    // Largest empty stretch: runs of at least lo and of at least hi + 1
    // absent numbers.
    GapTest vuotiAtLeastLo;
    GapTest vuotiAboveHi;
    std::array<std::uint32_t, 256> somma{};
    std::array<std::uint32_t, 8> intsing{};
    std::array<std::uint32_t, 8> intdopp{};
    std::array<std::uint32_t, 8> inttrip{};
    std::array<std::uint32_t, 8> intquad{};
    // Category of the shape step by packed counters, kAccepted when it passes.
    std::array<std::int8_t, 1024> forma{};
    std::uint32_t newest = 0;
    bool hasArchive = false;
    ArchiveTest archive;
    // The same column-only steps for many columns at once.
    detail::LaneBounds lanes;
    detail::TallyKernel laneKernel = nullptr;
    detail::LaneKernel everyStepKernel = nullptr; // the same steps, every one for every column
    detail::SettleKernel settleKernel = nullptr;
    VectorSet vectorSet = VectorSet::Portable; // the set of those kernels
};

namespace detail {

[[gnu::always_inline]] inline int judgeColumn(const FilterChain::Tables& t, std::uint32_t m)
{
    const int z1 = masks::count(m & masks::kZone1);
    const int z2 = masks::count(m & masks::kZone2);
    const int z3 = masks::count(m & masks::kZone3);
    std::uint32_t fail = t.zone[0][z1] | t.zone[1][z2] | t.zone[2][z3] | t.zone[3][8 - z1 - z2 - z3]
                         | t.pari[masks::pari(m)];
    fail |= std::uint32_t{masks::zoneeguali(m)} << StepEguali;
    fail |= std::uint32_t{masks::zonespeculari(m)} << StepSpeculari;
    fail |= t.confprec[masks::comuni(m, t.newest)] | t.quintine[masks::quintinecp(m, t.newest)];
    const std::uint32_t gaps = innerGaps(m);
    fail |= std::uint32_t{!t.vuotiAtLeastLo.holds(gaps) || t.vuotiAboveHi.holds(gaps)} << StepVuoti;
    const int forma = t.forma[shapeIndex(masks::contatoriforma(m))];
    fail |= std::uint32_t{forma != kAccepted} << StepForma;
    fail |= t.somma[masks::sommacol(m)];
    const Interruzioni in = masks::interruzioni(m);
    fail |= t.intsing[in.intsing] | t.intdopp[in.intdopp] | t.inttrip[in.inttrip] | t.intquad[in.intquad];
    if (fail != 0) {
        const int step = std::countr_zero(fail);
        return step == StepForma ? forma : kCategoryOfStep[step];
    }
    return t.archive.fails(m) ? kCategoryOfStep[StepArchivio] : kAccepted;
}

} // namespace detail

} // namespace trelivo
