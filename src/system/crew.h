// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The helper threads of a job shared between threads (a run, the chance
// levels), started afresh for each job and started by one another.
//
// What the threads' start costs, as measured on the 15 virtual processors
// the engine was tuned on:
// - starting a thread costs the thread that starts it some tens of
//   microseconds (14 threads started by one thread: about 0.4 ms, a tenth
//   of a 15-thread run of 32 variable signs, the later helpers idle until
//   then); so each new helper starts half of those still to start, and the
//   last ones start after about four starts, not fourteen;
// - threads kept from one job to the next, woken through a condition
//   variable, made the runs slower on a loaded machine, not faster (8
//   threads: 30 ms against 20 to 26 ms): the scheduler puts a new thread on
//   an idle processor, while a woken thread waits for the one it last ran
//   on, and the woken threads queue on the one mutex. So none is kept.

#include <functional>

namespace trelivo::detail {

// helperJob on `helpers` other threads (as many as the system gives) while
// the calling thread runs callerJob; returns when every one has ended. With
// no thread to be had, callerJob alone: a job shared this way must get done
// by the caller alone.
void runWithHelpers(int helpers, const std::function<void()>& helperJob, const std::function<void()>& callerJob);

} // namespace trelivo::detail
