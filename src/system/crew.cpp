// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/crew.h"

#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace trelivo::detail {

namespace {

struct Crew;

// One helper: its place among the helpers and how many it starts in turn.
struct Helper {
    const Crew* crew = nullptr;
    int index = 0;
    int below = 0;
#if defined(__linux__)
    pthread_t thread{};
#else
    std::thread thread;
#endif
};

void startAndRun(const Crew& crew, int first, int count, const std::function<void()>& own);

#if defined(__linux__)

// Where the helpers start: one per processor of the caller's mask, the
// caller's own processor last. Left to itself the scheduler puts a new
// thread on the processor of its parent whenever that one looks idle by
// its recent load, and it does for a thread that has just started or woken
// (a helper starting others, or a caller that was waiting for the user);
// the new thread then waits behind its parent for its time slice and shares
// that processor with it, while another stays idle, until the balancing
// moves one of them some milliseconds later. Measured on 8 virtual
// processors (32 variable signs, every shape): two or three of 8 threads
// shared a processor for most of the run, 17 to 19 ms against 12.8 ms
// placed. Each helper therefore starts on a processor of its own and at once
// widens its mask again to the caller's, so that the scheduler may move it
// later (on a loaded machine) as any other thread.
struct Placement {
    cpu_set_t allowed;
    std::vector<int> processors;

    Placement()
    {
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            return;
        const int own = sched_getcpu();
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &allowed) && c != own)
                processors.push_back(c);
        if (own >= 0 && CPU_ISSET(own, &allowed))
            processors.push_back(own);
    }
};

struct Crew {
    explicit Crew(const std::function<void()>& helperJob) : job(helperJob) {}
    const std::function<void()>& job;
    const Placement placement;
};

void* helperMain(void* arg)
{
    const Helper& h = *static_cast<const Helper*>(arg);
    const Placement& p = h.crew->placement;
    if (!p.processors.empty())
        sched_setaffinity(0, sizeof p.allowed, &p.allowed);
    startAndRun(*h.crew, h.index + 1, h.below, h.crew->job);
    return nullptr;
}

bool start(Helper& h)
{
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return false;
    const std::vector<int>& processors = h.crew->placement.processors;
    if (!processors.empty()) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processors[static_cast<std::size_t>(h.index) % processors.size()], &one);
        pthread_attr_setaffinity_np(&attr, sizeof one, &one);
    }
    const bool started = pthread_create(&h.thread, &attr, helperMain, &h) == 0;
    pthread_attr_destroy(&attr);
    return started;
}

void join(Helper& h) { pthread_join(h.thread, nullptr); }

#else

struct Crew {
    explicit Crew(const std::function<void()>& helperJob) : job(helperJob) {}
    const std::function<void()>& job;
};

bool start(Helper& h)
{
    try {
        h.thread = std::thread([&h] { startAndRun(*h.crew, h.index + 1, h.below, h.crew->job); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void join(Helper& h) { h.thread.join(); }

#endif

// Starts helpers first..first + count - 1, each new one starting half of
// those still to start, then runs own on this thread, then waits for those
// this thread started. Starts fewer where the system gives no more.
void startAndRun(const Crew& crew, int first, int count, const std::function<void()>& own)
{
    std::vector<Helper> started;
    started.reserve(static_cast<std::size_t>(count)); // the threads hold their Helper's address
    while (count > 0) {
        Helper& h = started.emplace_back();
        h.crew = &crew;
        h.index = first;
        h.below = (count - 1) / 2; // what the new thread starts in turn
        if (!start(h)) {
            started.pop_back();
            break;
        }
        first += h.below + 1;
        count -= h.below + 1;
    }
    own();
    for (Helper& h : started)
        join(h);
}

} // namespace

void runWithHelpers(int helpers, const std::function<void()>& helperJob, const std::function<void()>& callerJob)
{
    if (helpers <= 0) {
        callerJob();
        return;
    }
    const Crew crew(helperJob);
    startAndRun(crew, 0, helpers, callerJob);
}

} // namespace trelivo::detail
