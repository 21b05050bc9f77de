#pragma once

// A whole system run: every combination of the variable signs, assembled
// with the fixed signs into a column and sent through the filter chain,
// until the last combination or the 501st accepted column.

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
                    VectorSet widest = VectorSet::Avx512);

} // namespace trelivo
