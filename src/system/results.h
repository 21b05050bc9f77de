// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the closing steps of a run make of the accepted columns: their text
// line for the list and the printer, and the even stride of a reduction.

#include "common/numbers.h"

#include <string>

namespace trelivo {

// Column number c, its marker, then "_" and each number unpadded:
// «12__*__1_3_5_9_11_14_22_30».
std::string resultLine(int number, const Column& c);

// The stride that keeps at most `wanted` of `colfin` columns: 1 when
// colfin <= wanted, else colfin / wanted + 1. `wanted` must be at least 1.
long long strideFor(long long colfin, long long wanted);

} // namespace trelivo
