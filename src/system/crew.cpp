// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/crew.h"

#include "system/processors.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace trelivo::detail {

namespace {

// Where the helpers run, where the system has an affinity mask (Linux): one
// per processor of the caller's mask, the caller's own processor last (with
// no mask, where the scheduler puts them). Left to itself the scheduler puts a new
// or woken thread on the processor of its parent or waker whenever that one
// looks idle by its recent load, as it does while the caller has just
// started or woken (a helper starting others, a caller that was waiting for
// the user); the thread then waits behind the caller for its time slice and
// shares that processor with it, while another stays idle, until the
// balancing moves one of them some milliseconds later. Measured on 8
// virtual processors (32 variable signs, every shape): two or three of 8
// threads shared a processor for most of the run, 17 to 19 ms against
// 12.8 ms placed. Each helper is therefore held to a processor of its own
// when it starts or wakes, and at once widens its mask again to the
// caller's, so that the scheduler may move it later (on a loaded machine)
// as any other thread.
class Placement {
public:
    Placement()
    {
        const std::vector<int> allowed = allowedProcessors();
        const int own = callingProcessor();
        for (const int c : allowed)
            if (c != own)
                processors_.push_back(c);
        if (own != kAnyProcessor && std::find(allowed.begin(), allowed.end(), own) != allowed.end())
            processors_.push_back(own);
    }

    // The processor of helper number `helper`, to hold it to when it
    // starts or wakes; kAnyProcessor where the system names none.
    int processorOf(int helper) const
    {
        return processors_.empty() ? kAnyProcessor : processors_[static_cast<std::size_t>(helper) % processors_.size()];
    }

    // Called by the helper itself: the caller's mask again (processors_
    // holds every processor of it).
    void widen() const
    {
        if (!processors_.empty())
            widenTo(processors_);
    }

    // The processors the caller may run on.
    int processors() const
    {
        return processors_.empty() ? static_cast<int>(std::thread::hardware_concurrency())
                                   : static_cast<int>(processors_.size());
    }

private:
    std::vector<int> processors_; // the caller's mask, its own processor last
};

// How long a thread about to wait for another spends awake first. A
// processor woken from its idle state took some tens of microseconds to go
// on, and the futex call that wakes it some microseconds of its waker (8 us
// a helper on these virtual processors): the caller's wait for its helpers'
// last chunks, which end within a fraction of a millisecond of its own, and
// a kept helper's for the next job, which in a back-test or a loop of runs
// comes some tens of microseconds after the last, are spent awake.
constexpr auto kAwake = std::chrono::milliseconds(1);

// One step of a spin: on x86 a pause, which leaves the processor's other
// hardware thread (a virtual processor's neighbour, maybe one of the job's)
// the execution units a spinning loop would take.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// A count one thread changes and another waits on. Sleeping goes through a
// mutex and a condition variable of its own: std::atomic's wait lost
// wake-ups with MinGW's library.
class Watched {
public:
    std::uint32_t value() const { return value_.load(std::memory_order_acquire); }

    // Adds `by` (modulo 2^32) and wakes the thread asleep on it.
    void add(std::uint32_t by)
    {
        value_.fetch_add(by, std::memory_order_acq_rel);
        {
            // The waiter tests the value and goes to sleep under the lock.
            const std::lock_guard<std::mutex> lock(mutex_);
        }
        changed_.notify_all();
    }

    // Whether done(value()) holds within kAwake, spinning until then.
    template <class Done>
    bool awakeUntil(Done done) const
    {
        const auto until = std::chrono::steady_clock::now() + kAwake;
        while (!done(value())) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            relax();
        }
        return true;
    }

    // Asleep until done(value()).
    template <class Done>
    void asleepUntil(Done done)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return done(value()); });
    }

private:
    std::atomic<std::uint32_t> value_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
};

// Helpers kept from one job to the next, asleep in between. Started afresh
// for each job, a thread cost its starter some tens of microseconds and its
// end as much again, and they started in a tree some levels deep and were
// joined the same way: on 8 processors the last helper started 0.15 ms
// after the caller, and the caller went on 0.2 ms after the last helper had
// ended, both idle time of every processor but one (A on 8 threads: 4.5 ms
// against 4.0 kept). Kept helpers start within 15 us of the caller and end
// with it. Held to their processors before they wake, they also did as well
// as fresh ones on a loaded machine (two of the 8 processors busy with
// another program: B 15.9 ms kept, 16.4 fresh), and better than kept ones
// left where the scheduler wakes them (18.5 ms). One job holds them at a
// time; another at the same time gets helpers of its own (FreshHelpers).
class KeptHelpers {
public:
    // Never destroyed: its threads wait on it until the process ends.
    static KeptHelpers& shared()
    {
        static std::atomic<KeptHelpers*> kept{new KeptHelpers};
        KeptHelpers* k = kept.load(std::memory_order_acquire);
        // A process forked from this one has none of its threads, and
        // maybe a lock that one of them held: it keeps helpers of its own.
        if (k->process_ != processNumber()) {
            auto* own = new KeptHelpers;
            if (kept.compare_exchange_strong(k, own, std::memory_order_acq_rel))
                k = own;
            else
                delete own;
        }
        return *k;
    }

    // The job on `helpers` kept threads and the caller; false, with nothing
    // run, when another job holds them or they cannot be had.
    bool run(int helpers, const std::function<void()>& helperJob, const std::function<void()>& callerJob)
    {
        if (!take(helpers))
            return false;
        job_ = &helperJob;
        placement_ = Placement();
        // Awake only while every thread of the job has a processor: one
        // spinning where another still works would hold that one back (the
        // tests run 8 threads on fewer processors).
        awake_ = helpers < placement_.processors();
        running_.add(static_cast<std::uint32_t>(helpers));
        for (int i = 0; i < helpers; ++i) {
            Kept& k = *kept_[static_cast<std::size_t>(i)];
            // One still awake keeps its processor: moving a running thread
            // costs more than it saves. (One that falls asleep just now
            // wakes where the scheduler puts it.)
            if (!k.awake.load(std::memory_order_relaxed))
                k.thread.holdTo(placement_.processorOf(i));
            k.calls.add(1);
        }
        // The helpers work on what the caller's job holds: they end before
        // anything the caller's job throws goes on.
        std::exception_ptr thrown;
        try {
            callerJob();
        } catch (...) {
            thrown = std::current_exception();
        }
        const auto none = [](std::uint32_t running) { return running == 0; };
        if (!(awake_ && running_.awakeUntil(none)))
            running_.asleepUntil(none);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            taken_ = false;
        }
        if (thrown)
            std::rethrow_exception(thrown);
        return true;
    }

private:
    // More helpers than this get threads of their own.
    static constexpr int kMostKept = 64;

    struct Kept {
        Watched calls;                  // raised for each job
        std::atomic<bool> awake{false}; // waiting for the next job awake
        HeldThread thread;
    };

    // Holds the kept threads for one job, starting those missing.
    bool take(int helpers)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (taken_ || helpers > kMostKept)
            return false;
        while (static_cast<int>(kept_.size()) < helpers) {
            auto kept = std::make_unique<Kept>();
            if (!kept->thread.start([this, k = kept.get()] { serve(*k); }, kAnyProcessor))
                return false;
            kept->thread.detach();
            kept_.push_back(std::move(kept));
        }
        taken_ = true;
        return true;
    }

    // A new thread waits asleep for its first job, so that it is held to
    // its processor before it first runs one.
    [[noreturn]] void serve(Kept& k)
    {
        std::uint32_t seen = 0;
        const auto newJob = [&seen](std::uint32_t calls) { return calls != seen; };
        k.calls.asleepUntil(newJob);
        for (;;) {
            seen = k.calls.value();
            placement_.widen();
            const bool awake = awake_; // the next job may change it
            (*job_)();
            running_.add(~std::uint32_t{0}); // one fewer
            k.awake.store(awake, std::memory_order_relaxed);
            const bool soon = awake && k.calls.awakeUntil(newJob);
            k.awake.store(false, std::memory_order_relaxed);
            if (!soon)
                k.calls.asleepUntil(newJob);
        }
    }

    std::mutex mutex_; // taken_ and the growth of kept_
    bool taken_ = false;
    std::int64_t process_ = processNumber(); // where the kept threads run
    std::vector<std::unique_ptr<Kept>> kept_;
    // The job's, written before its helpers are woken.
    const std::function<void()>* job_ = nullptr;
    Placement placement_;
    bool awake_ = false; // whether the job's threads wait awake first
    Watched running_;    // helpers on the job
};

// Helpers started for one job, each new one starting half of those still
// to start, then joined.
class FreshHelpers {
public:
    explicit FreshHelpers(const std::function<void()>& helperJob) : job_(helperJob) {}

    // Starts helpers first..first + count - 1, then runs own on this
    // thread, then waits for those this thread started. Starts fewer where
    // the system gives no more.
    void startAndRun(int first, int count, const std::function<void()>& own) const
    {
        std::vector<Helper> started;
        started.reserve(static_cast<std::size_t>(count)); // the threads hold their Helper's address
        while (count > 0) {
            Helper& h = started.emplace_back();
            h.index = first;
            h.below = (count - 1) / 2; // what the new thread starts in turn
            if (!start(h)) {
                started.pop_back();
                break;
            }
            first += h.below + 1;
            count -= h.below + 1;
        }
        std::exception_ptr thrown; // as KeptHelpers::run
        try {
            own();
        } catch (...) {
            thrown = std::current_exception();
        }
        for (Helper& h : started)
            join(h);
        if (thrown)
            std::rethrow_exception(thrown);
    }

private:
    struct Helper {
        int index = 0;
        int below = 0;
        HeldThread thread;
    };

    void runHelper(const Helper& h) const
    {
        placement_.widen();
        startAndRun(h.index + 1, h.below, job_);
    }

    // Started held to its processor before it runs.
    bool start(Helper& h) const
    {
        return h.thread.start([this, &h] { runHelper(h); }, placement_.processorOf(h.index));
    }

    static void join(Helper& h) { h.thread.join(); }

    const std::function<void()>& job_;
    Placement placement_;
};

} // namespace

void runWithHelpers(int helpers, const std::function<void()>& helperJob, const std::function<void()>& callerJob)
{
    if (helpers <= 0) {
        callerJob();
        return;
    }
    if (KeptHelpers::shared().run(helpers, helperJob, callerJob))
        return;
    FreshHelpers(helperJob).startAndRun(0, helpers, callerJob);
}

} // namespace trelivo::detail
