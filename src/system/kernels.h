// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine's fast paths and the one place that picks them.
//
// The whole program is compiled for its architecture's baseline (x86-64 v1
// on amd64). Each instruction set beyond it has one source file under
// system/kernels/, which alone is compiled with that set's flags (see
// src/CMakeLists.txt) and holds every kernel of that set; nothing else is.
// kernelsFor() asks the processor once which sets it has; no code of a
// kernel file runs before that.
//
// A kernel file keeps everything in an anonymous namespace and exports only
// its Kernels record: an out-of-line copy of a shared inline function,
// compiled there with wider instructions, could become the copy the whole
// program links to (the test kernel_symbols checks every kernel object).
//
// To add an instruction set: a value of VectorSet (and kWidestVectorSet, if
// it is the widest), a file system/kernels/<set>.cpp defining its Kernels
// (like avx2.cpp, from the bodies in system/kernels/*.inc), its declaration
// below, its object library and flags in src/CMakeLists.txt, its name in
// vectorSetName() and one line in kernelsFor() (both kernels.cpp) with the
// processor features those flags let the compiler use. The kernel tests
// and benchmarks take every VectorSet in turn.

#include "system/archivetest.h"
#include "system/chainbatch.h"
#include "system/vectorset.h"

#include <cstddef>
#include <cstdint>

namespace trelivo::detail {

// The whole-archive adders for the bounds lo..hi of the shared count
// (0 <= lo <= hi <= 8, not 0..8 at once): a column's and a base's.
using ArchivePick = ArchiveTest::Kernels (*)(int lo, int hi);

// Adds to counts[s] the number of pairs of masks[0..n-1] that share s
// numbers (the masks hold at most eight numbers each).
using PairKernel = void (*)(const std::uint32_t* masks, std::size_t n, long long counts[kColumnSize + 1]);

// How many of columns[0..n-1] pass both comparisons with the newest coupon
// (the bounds confLo..confHi and quintLo..quintHi of b, b.newest unused).
using NewestKernel = std::int64_t (*)(const LaneBounds& b, const std::uint32_t* columns, std::size_t n,
                                      std::uint32_t newest);

// The kernels of one instruction set.
struct Kernels {
    VectorSet set;
    TallyKernel lanes;    // the column-only steps, many columns at once, counted
    SettleKernel settle;  // the batch's counts, in order
    ArchivePick archive;  // the whole-archive step, many coupons at once
    PairKernel pairs;     // the statistics' comparison of every pair of coupons
    LaneKernel everyStep; // the lanes without their early end: every step's bit
    NewestKernel newest;  // the chance levels' comparisons with the newest coupon
};

// The kernels of the widest set the processor has, up to `widest`.
const Kernels& kernelsFor(VectorSet widest);

// Defined in the kernel files. Only kernelsFor() names them.
extern const Kernels kPortableKernels;
extern const Kernels kSse42Kernels;
extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;

} // namespace trelivo::detail
