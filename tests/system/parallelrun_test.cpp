// SPDX-License-Identifier: GPL-3.0-or-later
// The run on several threads against the plain run and the run on one
// thread: every kernel, several thread counts and piece sizes, stops
// included.

#include "system/run.h"

#include "run_reference.h"
#include "one_processor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace trelivo {
namespace {

using namespace testing;

// Every column counted, no stop: the plain chain on every combination.
// The columns it accepts are kept in colris, every one of them, in run order.
RunResult referenceCount(const SystemSigns& signs, const std::vector<Column>& archive, const FilterSettings& s)
{
    RunResult r;
    const int nsv = static_cast<int>(signs.variable.size());
    r.taken = forEachCombination(nsv, 8 - static_cast<int>(signs.fixed.size()), [&](std::uint64_t bits) {
        const Column column = componicolonna(signs, bits);
        const int category = referenceCategory(column, archive, s);
        if (category == kAccepted) {
            ++r.colfin;
            r.colris.push_back(column);
        } else
            ++r.elim[category];
        return true;
    });
    return r;
}

// Threads and piece sizes that put the cut at the 501st column in the first
// piece, in a later one, or past the last.
struct Split {
    int threads;
    long long pieceSize;
};
constexpr Split kSplits[] = {{1, 0}, {2, 0}, {2, 37}, {3, 1}, {3, 500}, {8, 0}, {8, 64}, {8, 2000}};

std::string splitName(const Split& split)
{
    return " threads " + std::to_string(split.threads) + " pieces " + std::to_string(split.pieceSize);
}

// The threaded run against the plain run, on every kernel and split, stops
// included; its progress calls rise and the last stands where the run ended.
void expectThreadedRunsAgree(const Scenario& s, const RunResult& plain)
{
    for (const VectorSet v : kVectorSets) {
        for (const Split& split : kSplits) {
            std::pair<std::int64_t, int> last{-1, -1};
            bool rising = true;
            const RunOptions options{.threads = split.threads, .widest = v, .pieceSize = split.pieceSize};
            const RunResult threaded = runSystem(s.signs, s.archive, s.settings, options,
                                                 [&](std::int64_t taken, int colfin) {
                                                     rising = rising && taken >= last.first && colfin >= last.second;
                                                     last = {taken, colfin};
                                                 });
            const std::string what = describe(s) + nameOf(v) + splitName(split);
            expectSameRun(threaded, plain, what);
            EXPECT_TRUE(rising) << what;
            EXPECT_EQ(last, (std::pair<std::int64_t, int>{plain.taken, plain.colfin})) << what;
        }
    }
}

TEST(ThreadedRun, AgreesWithThePlainRunOnRandomSystems)
{
    Generator g(1812);
    for (int i = 0; i < 150; ++i) {
        const Scenario s = g.scenario();
        expectThreadedRunsAgree(s, referenceRun(s.signs, s.archive, s.settings));
        if (HasFailure())
            return;
    }
}

// Open settings on larger systems: the 501st column falls in all sorts of
// places, and the chunks past it must not count.
TEST(ThreadedRun, StopsWhereTheOneThreadRunStops)
{
    Generator g(501);
    int stops = 0;
    for (int i = 0; i < 120 && stops < 25; ++i) {
        Scenario s = g.scenario();
        s.settings.limitifiltri = kInitialLimiti;
        s.settings.formeammesse.fill(true);
        s.settings.limitifiltri[SommaMin] = 40 + g.below(40);
        s.settings.limitifiltri[SommaMax] = 150 + g.below(100);
        const RunResult plain = referenceRun(s.signs, s.archive, s.settings);
        // Mostly systems that stop, now and then one that ends.
        if (!plain.stopped && i % 4 != 0)
            continue;
        stops += plain.stopped;
        expectThreadedRunsAgree(s, plain);
        if (HasFailure())
            return;
    }
    EXPECT_EQ(stops, 25);
}

// Every column counted, for the preview: the same counts as the plain chain
// on every combination, more than 500 accepted columns included, and no
// column kept; with keepEvery, for the reduction, every accepted column kept
// in run order.
TEST(ThreadedRun, CountsEveryColumnWhenAsked)
{
    Generator g(24);
    int beyondTheStop = 0;
    for (int i = 0; i < 60; ++i) {
        Scenario s = g.scenario();
        if (i % 2 == 0)
            s.settings.formeammesse.fill(true);
        const RunResult plain = referenceCount(s.signs, s.archive, s.settings);
        beyondTheStop += plain.colfin > kAcceptedLimit;
        for (const Split& split : kSplits) {
            const RunOptions options{.threads = split.threads, .everyColumn = true, .pieceSize = split.pieceSize};
            const RunResult all = runSystem(s.signs, s.archive, s.settings, options);
            const std::string what = describe(s) + splitName(split);
            EXPECT_EQ(all.taken, plain.taken) << what;
            EXPECT_EQ(all.colfin, plain.colfin) << what;
            EXPECT_EQ(all.elim, plain.elim) << what;
            EXPECT_FALSE(all.stopped) << what;
            EXPECT_TRUE(all.colris.empty()) << what;
            RunOptions keeping = options;
            keeping.keepEvery = true;
            const RunResult kept = runSystem(s.signs, s.archive, s.settings, keeping);
            EXPECT_EQ(kept.colfin, plain.colfin) << what;
            EXPECT_EQ(kept.elim, plain.elim) << what;
            EXPECT_FALSE(kept.stopped) << what;
            EXPECT_EQ(kept.colris, plain.colris) << what;
        }
        if (HasFailure())
            return;
    }
    EXPECT_GE(beyondTheStop, 3);
}

// The largest system on all the machine's threads: exact counts, and the
// progress calls rising from the calling thread up to the exact end.
TEST(ThreadedRun, ThirtyTwoVariableSignsOnEveryThread)
{
    SystemSigns signs;
    for (int n = 1; n <= 32; ++n)
        signs.variable.push_back(n);
    FilterSettings settings;
    settings.formeammesse.fill(true);
    settings.limitifiltri[SommaMin] = 200; // above the largest sum: nothing is accepted
    const std::vector<Column> archive{{2, 5, 7, 10, 18, 23, 28, 31}, {1, 3, 4, 6, 9, 11, 14, 16}};
    const RunResult one = runSystem(signs, archive, settings, RunOptions{.threads = 1});
    std::vector<std::int64_t> calls;
    const std::thread::id caller = std::this_thread::get_id();
    bool onCaller = true;
    const RunResult all = runSystem(signs, archive, settings, RunOptions{}, [&](std::int64_t taken, int) {
        calls.push_back(taken);
        onCaller = onCaller && std::this_thread::get_id() == caller;
    });
    expectSameRun(all, one, "32 variable signs");
    EXPECT_EQ(all.taken, 10518300);
    EXPECT_TRUE(onCaller);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), 10518300);
    for (std::size_t i = 1; i + 1 < calls.size(); ++i)
        EXPECT_GE(calls[i] - calls[i - 1], kProgressInterval) << i;
}

#if defined(__linux__)
// Held to fewer processors than the machine has (taskset, a container's
// cpuset), a run takes no more threads than it may run on.
TEST(ThreadedRun, TakesTheProcessorsItMayRunOn)
{
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    const cpu_set_t one = firstProcessorOf(before);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int held = availableThreads();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(availableThreads(), CPU_COUNT(&before));
}
#endif

TEST(ThreadedRun, EndsSoonOnceCancelled)
{
    SystemSigns signs;
    for (int n = 1; n <= 32; ++n)
        signs.variable.push_back(n);
    FilterSettings open;
    open.formeammesse.fill(true);
    std::atomic<bool> cancel{true};
    for (const int threads : {1, 4}) {
        const RunOptions options{.threads = threads, .everyColumn = true, .cancel = &cancel};
        const RunResult r = runSystem(signs, {}, open, options);
        EXPECT_LT(r.taken, 1000000) << threads;
    }
}

} // namespace
} // namespace trelivo
