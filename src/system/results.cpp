// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/results.h"

namespace trelivo {

std::string resultLine(int number, const Column& c)
{
    std::string line = entryPrefix(number);
    for (int n : c) {
        line += '_';
        line += std::to_string(n);
    }
    return line;
}

long long strideFor(long long colfin, long long wanted)
{
    // Also keeps a zero `wanted` out of the division below.
    if (wanted < 1 || colfin <= wanted)
        return 1;
    // For 1000 columns and 300 wanted, 3 + 1 = 4 keeps 250; a stride of 3 would keep 334.
    return colfin / wanted + 1;
}

} // namespace trelivo
