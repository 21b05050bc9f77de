// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tests that narrow the calling thread's mask: the lowest processor of a
// mask, alone in a mask of its own.

#if defined(__linux__)
#include <sched.h>

namespace trelivo {

inline cpu_set_t firstProcessorOf(const cpu_set_t& mask)
{
    int first = 0;
    while (!CPU_ISSET(first, &mask))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    return one;
}

} // namespace trelivo
#endif
