// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/crew.h"

#include <system_error>
#include <thread>
#include <vector>

namespace trelivo::detail {

namespace {

// Starts `count` threads running job, each new one starting half of those
// still to start, then runs job on this thread too, then waits for those
// this thread started. Starts fewer where the system gives no more.
void startAndRun(int count, const std::function<void()>& job, const std::function<void()>& own)
{
    std::vector<std::thread> started;
    while (count > 0) {
        const int below = (count - 1) / 2; // what the new thread starts in turn
        try {
            started.emplace_back([below, &job] { startAndRun(below, job, job); });
        } catch (const std::system_error&) {
            break;
        }
        count -= below + 1;
    }
    own();
    for (std::thread& t : started)
        t.join();
}

} // namespace

void runWithHelpers(int helpers, const std::function<void()>& helperJob, const std::function<void()>& callerJob)
{
    startAndRun(helpers, helperJob, callerJob);
}

} // namespace trelivo::detail
