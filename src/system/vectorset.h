#pragma once

// How wide the engine's vector kernels may go. Each kernel takes the widest
// instruction set the processor has, up to the one asked for; the baseline
// runs everywhere. Tests and benchmarks ask for each in turn.

namespace trelivo {

enum class VectorSet : int {
    Baseline = 0, // SSE4.2 and popcount: four columns or 128 coupons at a time
    Avx2 = 1,     // eight columns, 256 coupons
    Avx512 = 2,   // sixteen columns with lane-wise bit counts (needs VPOPCNTDQ and BITALG)
};

} // namespace trelivo
