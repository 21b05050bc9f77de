// SPDX-License-Identifier: GPL-3.0-or-later
// The helper threads of a shared job: every helper runs the job once, the
// caller its own job on the calling thread, jobs at the same time each their
// own, and on Linux each helper, though started or woken on a processor of
// its own, may run on every processor the caller may run on and on no other.

#include "system/crew.h"
#include "one_processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace trelivo::detail {
namespace {

// Runs a job on `helpers` helpers and counts the helpers' runs; true when
// the caller's job ran on the calling thread and no helper's did.
bool runCounting(int helpers, std::atomic<int>& ran)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id callerRanOn;
    std::atomic<bool> helperOnCaller{false};
    runWithHelpers(
        helpers,
        [&] {
            ran.fetch_add(1);
            if (std::this_thread::get_id() == caller)
                helperOnCaller = true;
        },
        [&] { callerRanOn = std::this_thread::get_id(); });
    return callerRanOn == caller && !helperOnCaller;
}

TEST(Crew, RunsEveryHelperOnceAndTheCallersJobOnTheCaller)
{
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // None, one, a tree of several levels, more helpers than processors,
    // and fewer than a job before had (the kept helpers past them stay
    // asleep), and more than are kept.
    for (const int helpers : {0, 1, 14, 2, 2 * processors + 1, 7, 70}) {
        std::atomic<int> ran{0};
        EXPECT_TRUE(runCounting(helpers, ran)) << helpers;
        EXPECT_EQ(ran.load(), helpers) << helpers;
    }
}

// Jobs from several threads at once: one gets the kept helpers, the others
// helpers of their own, and each job's helpers run that job only.
TEST(Crew, JobsAtTheSameTimeEachRunTheirOwn)
{
    constexpr int kCallers = 4;
    constexpr int kRounds = 20;
    std::vector<std::atomic<int>> ran(kCallers);
    std::atomic<bool> allOnCallers{true};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int round = 0; round < kRounds; ++round)
                if (!runCounting(c + 3, ran[static_cast<std::size_t>(c)]))
                    allOnCallers = false;
        });
    for (std::thread& t : callers)
        t.join();
    EXPECT_TRUE(allOnCallers);
    for (int c = 0; c < kCallers; ++c)
        EXPECT_EQ(ran[static_cast<std::size_t>(c)].load(), kRounds * (c + 3)) << c;
}

// What the caller's job throws reaches the caller once every helper has
// ended (they work on what the caller's job holds), and the next job runs.
TEST(Crew, ThrowsWhatTheCallersJobThrowsOnceTheHelpersHaveEnded)
{
    // Kept helpers, and more than are kept.
    for (const int helpers : {5, 70}) {
        std::atomic<int> ended{0};
        bool caught = false;
        try {
            runWithHelpers(
                helpers,
                [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    ended.fetch_add(1);
                },
                [] { throw std::runtime_error("the caller's job failed"); });
        } catch (const std::runtime_error&) {
            caught = true;
            EXPECT_EQ(ended.load(), helpers);
        }
        EXPECT_TRUE(caught) << helpers;
        std::atomic<int> ran{0};
        EXPECT_TRUE(runCounting(helpers, ran)) << helpers;
        EXPECT_EQ(ran.load(), helpers);
    }
}

#if defined(__linux__)
// Every helper's mask once the job runs, as many as `helpers`.
std::vector<cpu_set_t> helperMasks(int helpers)
{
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
    return masks;
}

// A helper left on the one processor it started or woke on could not move
// away from another program's thread on a loaded machine; a kept helper
// keeps no mask from an earlier job.
TEST(Crew, HelpersMayRunWhereverTheCallerMayAndNowhereElse)
{
    cpu_set_t callers;
    ASSERT_EQ(sched_getaffinity(0, sizeof callers, &callers), 0);
    const int helpers = 2 * CPU_COUNT(&callers) + 1;
    for (const cpu_set_t& m : helperMasks(helpers))
        EXPECT_TRUE(CPU_EQUAL(&m, &callers));

    const cpu_set_t one = firstProcessorOf(callers);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const std::vector<cpu_set_t> held = helperMasks(helpers);
    ASSERT_EQ(sched_setaffinity(0, sizeof callers, &callers), 0);
    ASSERT_EQ(static_cast<int>(held.size()), helpers);
    for (const cpu_set_t& m : held)
        EXPECT_TRUE(CPU_EQUAL(&m, &one));

    for (const cpu_set_t& m : helperMasks(helpers))
        EXPECT_TRUE(CPU_EQUAL(&m, &callers));
}

// A process forked after a job has none of the kept threads: its own jobs
// get threads of their own instead of waiting for those forever.
TEST(Crew, RunsInAProcessForkedAfterAJob)
{
    std::atomic<int> ran{0};
    ASSERT_TRUE(runCounting(3, ran));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20); // a job waiting for missing threads ends the child
        std::atomic<int> inChild{0};
        const bool onCaller = runCounting(3, inChild);
        ::_exit(onCaller && inChild.load() == 3 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
#endif

} // namespace
} // namespace trelivo::detail
