// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole system run: every combination of the variable signs, assembled
// with the fixed signs into a column and sent through the filter chain,
// until the last combination or the 501st accepted column.
//
// The stages of a run, and where their code lives:
//   1. walk: the combinations as runs of columns, for each set of a piece's
//      top positions every pair of the two lowest copied from one table
//      (run.cpp), gathered 256 columns or more at a time;
//   2. lanes: the column-only steps of the chain for a whole batch, giving
//      each column its failure word and counting every column that fails
//      one under its first failing step's category in bit-sliced counters;
//      the others (survivors) are marked (lane kernel, kernels/lanes.inc,
//      on AVX-512 kernels/lanes512.inc);
//   3. settle: the survivors in order through the whole-archive step,
//      where they are dense base by base (a base, the column without two of
//      its numbers, is shared by a run of neighbours: one pass of the
//      adders decides its every column or leaves planes for a column's
//      test), where they are sparse one at a time (settle kernel,
//      kernels/settle.inc, with the whole-archive adders of
//      kernels/archiveadders.inc; ArchiveMemo in chainbatch.h); a column
//      that passes is stored, and at the stop the lanes' counts of the
//      columns after it are taken back (run.cpp).
// Stages 2 and 3 are compiled once per instruction set, one file each under
// kernels/; kernelsFor() (kernels.h) picks the set once per chain.

#include "system/chain.h"
#include "system/enumeration.h"
#include "system/settings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace trelivo {

// Progress of a running system: combinations taken so far and columns
// accepted so far. Called about every kProgressInterval combinations (never
// more often, at most twice as far apart) and once at the end of the run
// (also after a stop), so a window can refresh its captions; the call costs
// the run nothing measurable. A run on several threads calls it from the
// calling thread only, between the pieces that thread judges itself, with
// the combinations and accepted columns of the pieces finished so far:
// rising, never more often than every kProgressInterval combinations, and
// the last call as in a run on one thread.
using ProgressFn = std::function<void(std::int64_t taken, int colfin)>;
constexpr std::int64_t kProgressInterval = 1 << 16;

// The run of one system against the archive (oldest first) with the panel's
// settings. Each column has the fixed signs and 8 - fixed.size() variable
// signs; a system with more than 8 fixed signs takes no column, one with
// exactly 8 takes the single column of the fixed signs.
// `widest` caps the instruction set of the run's vector kernels (tests
// compare them all).
// The run takes as many threads as the processors it may run on
// (availableThreads()) and the system's size pays for; the result is the
// same in every field on any number of threads.
RunResult runSystem(const SystemSigns& signs, std::span<const Column> archive, const FilterSettings& settings,
                    const ProgressFn& progress = {}, VectorSet widest = kWidestVectorSet);

// How a run is carried out. Only everyColumn and keepEvery change what it
// gives.
struct RunOptions {
    // Threads that judge the combinations: 0 for the processors available,
    // as many as the system's size pays for; n > 0 for n (1 judges every
    // combination on the calling thread).
    int threads = 0;
    // Count every column: no stop at the 501st accepted one and no column
    // kept (colris stays empty, colfin counts them all).
    bool everyColumn = false;
    // With everyColumn, also keep every accepted column in colris, in run
    // order (the reduction of every accepted column needs them all).
    bool keepEvery = false;
    // Read now and then from the run's threads: once true, the run ends as
    // soon as it can and what it gives means nothing.
    const std::atomic<bool>* cancel = nullptr;
    VectorSet widest = kWidestVectorSet;
    // Combinations in the piece a thread takes at a time (about: a piece is
    // made of whole sweeps); 0 chooses from the size and the threads.
    long long pieceSize = 0;
};

RunResult runSystem(const SystemSigns& signs, std::span<const Column> archive, const FilterSettings& settings,
                    const RunOptions& options, const ProgressFn& progress = {});

// The processors available to a run, at least 1.
int availableThreads();

namespace detail {

// Where judging consecutive pieces of the run order ends: at accepted
// column number stopAt (0: never; then no column is kept either; kNeverStop:
// never, every accepted column kept), or when
// cancelled() holds, which is asked now and then.
constexpr int kNeverStop = 0x7fffffff;
struct PieceLimits {
    int stopAt = kAcceptedLimit + 1;
    std::function<bool()> cancelled;
};

// The pieces' combinations in order through the chain, as a run on one
// thread judges them: the counts, the accepted columns and the combinations
// taken up to where judging ended (`stopped` when at stopAt). Calls
// progress as runSystem does.
RunResult judgePieces(const FilterChain& chain, const ColumnAssembler& assembler,
                      std::span<const EnumerationPiece> pieces, const PieceLimits& limits, const ProgressFn& progress);

// One column through the same stages as the pieces' columns (the system of
// eight fixed signs), stopping as judgePieces does.
RunResult judgeOneColumn(const FilterChain& chain, std::uint32_t column, int stopAt);

} // namespace detail

} // namespace trelivo
