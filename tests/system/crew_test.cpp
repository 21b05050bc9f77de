// SPDX-License-Identifier: GPL-3.0-or-later
// The helper threads of a shared job: every helper runs the job once, the
// caller its own job on the calling thread, and on Linux each helper, though
// started on a processor of its own, may run on every processor the caller
// may run on.

#include "system/crew.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace trelivo::detail {
namespace {

TEST(Crew, RunsEveryHelperOnceAndTheCallersJobOnTheCaller)
{
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // None, one, a tree of several levels, and more helpers than processors.
    for (const int helpers : {0, 1, 2, 7, 14, 2 * processors + 1}) {
        std::atomic<int> ran{0};
        std::thread::id callerRanOn;
        std::mutex mutex;
        std::vector<std::thread::id> helperIds;
        runWithHelpers(
            helpers,
            [&] {
                ran.fetch_add(1);
                const std::lock_guard<std::mutex> lock(mutex);
                helperIds.push_back(std::this_thread::get_id());
            },
            [&] { callerRanOn = std::this_thread::get_id(); });
        EXPECT_EQ(ran.load(), helpers) << helpers;
        EXPECT_EQ(callerRanOn, std::this_thread::get_id()) << helpers;
        for (const std::thread::id id : helperIds)
            EXPECT_NE(id, std::this_thread::get_id()) << helpers;
    }
}

#if defined(__linux__)
// A helper left on the one processor it started on could not move away from
// another program's thread on a loaded machine.
TEST(Crew, HelpersMayRunWhereverTheCallerMay)
{
    cpu_set_t callers;
    ASSERT_EQ(sched_getaffinity(0, sizeof callers, &callers), 0);
    const int helpers = 2 * CPU_COUNT(&callers) + 1;
    std::mutex mutex;
    std::vector<cpu_set_t> masks;
    runWithHelpers(
        helpers,
        [&] {
            cpu_set_t mine;
            CPU_ZERO(&mine);
            sched_getaffinity(0, sizeof mine, &mine);
            const std::lock_guard<std::mutex> lock(mutex);
            masks.push_back(mine);
        },
        [] {});
    ASSERT_EQ(static_cast<int>(masks.size()), helpers);
    for (const cpu_set_t& m : masks)
        EXPECT_TRUE(CPU_EQUAL(&m, &callers));
}
#endif

} // namespace
} // namespace trelivo::detail
