// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The helper threads of a job shared between threads (a run, the chance
// levels): kept from one job to the next, asleep in between, each held to a
// processor of its own when it wakes (crew.cpp says why); a job while
// another holds them gets helpers started for it alone, started by one
// another.
//
// What the threads' start costs, as measured on the 15 virtual processors
// the engine was tuned on:
// - starting a thread costs the thread that starts it some tens of
//   microseconds (14 threads started by one thread: about 0.4 ms, a tenth
//   of a 15-thread run of 32 variable signs, the later helpers idle until
//   then), and ending it as much again; waking a kept one costs its waker
//   some microseconds;
// - kept threads woken through a condition variable, as they first were,
//   made the runs slower on a loaded machine, not faster (8 threads: 30 ms
//   against 20 to 26 ms): the woken threads queued on the one mutex, and
//   the scheduler left a woken thread on a busy processor. Each helper now
//   waits on a word of its own and is held to its processor before it is
//   woken.

#include <functional>

namespace trelivo::detail {

// helperJob on `helpers` other threads (as many as the system gives) while
// the calling thread runs callerJob; returns when every one has ended. With
// no thread to be had, callerJob alone: a job shared this way must get done
// by the caller alone.
void runWithHelpers(int helpers, const std::function<void()>& helperJob, const std::function<void()>& callerJob);

} // namespace trelivo::detail
