// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The column-only steps of the chain for many columns at once, in the lanes
// of vector registers (four with 16-byte vectors, eight with AVX2, sixteen
// with AVX-512; see kernels.h). Gives for each column its failure word (the
// bits of the steps StepZona1 to StepIntquad, steps.h) and the packed
// run-shape counters, from which the shape's category comes; the run's
// kernel also counts each failing column under its first failing step
// (LaneTally) and marks the survivors, which go on to the archive test, one
// column at a time and in order. Once every lane has failed by the shape
// step, the sum and the interruptions are not computed (only the first
// failing step counts), except in the kernel for every step.

#include "common/categories.h"
#include "common/numbers.h"
#include "system/archivetest.h"
#include "system/steps.h"

#include <array>
#include <cstdint>

namespace trelivo::detail {

// The bounds of those steps as the lanes compare them.
struct LaneBounds {
    std::uint32_t zoneLo = 0; // bytes: lower bounds of zones 1..4, clamped to 0..9
    std::uint32_t zoneHi = 0; // bytes: upper bounds, clamped to 0..8 (9 above a lower 9)
    std::int32_t pariLo = 0, pariHi = 0;
    std::int32_t confLo = 0, confHi = 0; // 0..8 passes all with an empty archive
    std::int32_t quintLo = 0, quintHi = 0;
    std::int32_t sumLo = 0, sumHi = 0;
    std::array<std::int32_t, 4> intLo{}, intHi{};
    std::uint32_t newest = 0;
    // Gap tests (see GapTest): at least lo, and at least hi + 1.
    std::uint32_t gapLoOr = 0, gapLoAnd = 0, gapHiOr = 0, gapHiAnd = 0;
    std::array<int, 5> gapLoShifts{}, gapHiShifts{};
    // The shape step by byte look-up: key coppie + 4 terne, one table for
    // (quaterne, quintine) = (0, 0), (1, 0) and (0, 1); a byte 0xFF rejects.
    // Other counters have no class (or coppie is 4) and pass.
    std::array<std::array<std::uint32_t, 4>, 3> shapeFail{};
    // The same as bits: bit key of shapeFailBits[table] set where the byte is 0xFF.
    std::array<std::uint32_t, 3> shapeFailBits{};
    // The same keys: the category less TutteSingole (0..8) where the byte
    // of shapeFail is 0xFF.
    std::array<std::array<std::uint32_t, 4>, 3> shapeCategory{};
};

// Columns 0..n-1 of `columns` (any n); writes fail[i] and shape[i].
using LaneKernel = void (*)(const LaneBounds& b, const std::uint32_t* columns, int n, std::uint32_t* fail,
                            std::uint32_t* shape);

// The run counts the columns under their first failing step in the lanes,
// without a branch or a memory cell per column: each lane adds a one-hot
// word (its slot) to bit-sliced counters, plane p holding binary digit p of
// every lane's count of every slot. Slot s < kStepCount is step s (but the
// shape step); slot kTallyShapeSlot + c is the shape step rejecting with
// category TutteSingole + c (c = 0..8). The planes count up to
// 2^kTallyPlanes - 1 per lane and slot: the run adds them to its banks
// before the adds (vectors added) could pass that.
constexpr int kTallyPlanes = 12;
constexpr int kTallyLanes = 16;
constexpr int kTallyShapeSlot = 17;
static_assert(kTallyShapeSlot >= kStepCount && kTallyShapeSlot + AltreCombinazioni - TutteSingole < 32);
struct alignas(64) LaneTally {
    std::uint32_t planes[kTallyPlanes][kTallyLanes] = {};
    int adds = 0;
};

// The run's lane kernel: as LaneKernel, and also adds every column with a
// failing step to the tally and marks the others in live (bit i % 64 of
// word i / 64 for column i; words 0..(n - 1) / 64 written); returns how many
// those are.
// At most kBatchRoomLimit columns at a time.
constexpr int kBatchRoomLimit = 512;
using TallyKernel = int (*)(const LaneBounds& b, const std::uint32_t* columns, int n, std::uint32_t* fail,
                            std::uint32_t* shape, LaneTally& tally, std::uint64_t* live);

// Rejections are counted in four banks, column by column in turn, so that a
// stretch of columns failing in one category does not wait on one memory
// cell; the banks are added up at the end.
using Banks = std::int64_t[4][kCategories];

// What the whole-archive step keeps from one survivor to the next. In run
// order consecutive columns share all their numbers but two (run.cpp): the
// lowest number of a column without the fixed signs is its piece's lead,
// the next two change fastest. The step takes a column as those two, p and
// y, and its base, the other six: the base's shared counts with every
// coupon, added once for the survivors of one base in turn, decide the
// base's every column at once when some coupon is out of bounds whatever p
// and y are, and otherwise leave planes from which a column's test takes
// two slices (ArchiveTest::baseFailingCoupon). Measured on 31 signs with
// every shape and at most four numbers shared: 6.46 M survivors have 0.36 M
// bases in turn, 78% of which fail whole.
struct ArchiveMemo {
    // The numbers never taken as p or y (the system's fixed signs, when a
    // column has at least three others; otherwise none).
    std::uint32_t steady = 0;
    // The last survivor's base (0 before the first: a base has six numbers)
    // and whether some coupon fails its every column.
    std::uint32_t base = 0;
    bool baseFails = false;
    // The coupon that last failed a base whole, and the one that last failed
    // a column taken on its own (where survivors are sparse), each tried
    // first: neighbours fail against the same coupons.
    std::uint32_t baseCoupon = 0;
    std::uint32_t columnCoupon = 0;
    // The base's planes while it does not fail whole: ArchiveTest's
    // kPlanesPerBlock slices per block, owned by the run; and of the numbers
    // eitherKnown, those in a coupon of its first plane (either: a column
    // with one of them fails).
    ArchiveTest::Slice* planes = nullptr;
    std::uint32_t either = 0;
    std::uint32_t eitherKnown = 0;
};

// What the settling of a batch reads besides the lanes' output.
struct SettleTables {
    const ArchiveTest* archive = nullptr;
};

// Settles the survivors i = from..n-1 of a batch in order (the columns
// marked in live, which failed no step of the lanes): a column that fails
// the whole-archive step (through its base, ArchiveMemo, which it updates)
// is counted in the banks. Stops at the first survivor that passes and
// returns its index, or n.
using SettleKernel = int (*)(const SettleTables& t, const std::uint32_t* columns, const std::uint64_t* live, int from,
                             int n, Banks& banks, ArchiveMemo& memo);

} // namespace trelivo::detail
