// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A column's numbers, each followed by a blank, for failure messages.

#include "common/numbers.h"

#include <string>

namespace trelivo::testing {

inline std::string text(const Column& c)
{
    std::string s;
    for (int n : c)
        s += std::to_string(n) + ' ';
    return s;
}

} // namespace trelivo::testing
