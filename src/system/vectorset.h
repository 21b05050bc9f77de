// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The instruction sets the engine has kernels for, narrowest first. Every
// program is built for its architecture's baseline; each kernel takes the
// widest set the processor has, up to the one asked for. Tests and
// benchmarks ask for each in turn.

namespace trelivo {

enum class VectorSet : int {
    Portable = 0, // plain C++ on the compiler's 16-byte vectors: any processor
    Sse42 = 1,    // x86 with SSE4.2 and popcount: four columns or 128 coupons at a time
    Avx2 = 2,     // eight columns, 256 coupons
    Avx512 = 3,   // sixteen columns with lane-wise bit counts (also needs VPOPCNTDQ, BITALG and GFNI)
};

constexpr VectorSet kWidestVectorSet = VectorSet::Avx512;

// "portable", "sse42", "avx2", "avx512": for test names and benchmark labels.
const char* vectorSetName(VectorSet v);

} // namespace trelivo
