#pragma once

// A whole system run: every combination of the variable signs, assembled
// with the fixed signs into a column and sent through the filter chain,
// until the last combination or the 501st accepted column.
//
// The stages of a run, and where their code lives:
//   1. walk: the combinations, swept as runs of one climbing position
//      (enumeration.h), gathered 64 columns at a time (run.cpp);
//   2. lanes: the column-only steps of the chain for a whole batch, giving
//      each column its failure word (lane kernel, kernels/lanes.inc);
//   3. recent: the whole-archive step against the coupons that rejected the
//      last columns, for the whole batch (recent kernel, AVX-512 only);
//   4. settle: the batch in order: counts under the first failing step's
//      category (steps.h), or the whole-archive step, tried on the last two
//      failing coupons and then on the whole archive (settle kernel,
//      kernels/settle.inc, with the whole-archive adders of
//      kernels/archiveadders.inc); a column that passes is stored (run.cpp).
// Stages 2 to 4 are compiled once per instruction set, one file each under
// kernels/; kernelsFor() (kernels.h) picks the set once per chain.

#include "system/chain.h"
#include "system/enumeration.h"
#include "system/settings.h"

#include <cstdint>
#include <functional>
#include <span>

namespace trelivo {

// Progress of a running system: combinations taken so far and columns
// accepted so far. Called about every kProgressInterval combinations (never
// more often, at most twice as far apart) and once at the end of the run
// (also after a stop), so a window can refresh its captions; the call costs
// the run nothing measurable.
using ProgressFn = std::function<void(std::int64_t taken, int colfin)>;
constexpr std::int64_t kProgressInterval = 1 << 16;

// The run of one system against the archive (oldest first) with the panel's
// settings. Each column has the fixed signs and 8 - fixed.size() variable
// signs; a system with more than 8 fixed signs takes no column, one with
// exactly 8 takes the single column of the fixed signs.
// `widest` caps the instruction set of the run's vector kernels (tests
// compare them all).
RunResult runSystem(const SystemSigns& signs, std::span<const Column> archive,
                    const FilterSettings& settings, const ProgressFn& progress = {},
                    VectorSet widest = kWidestVectorSet);

} // namespace trelivo
