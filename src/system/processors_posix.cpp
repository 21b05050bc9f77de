// SPDX-License-Identifier: GPL-3.0-or-later
// The processors of a thread on POSIX systems: the affinity mask on Linux;
// on another system none is named and nothing is held.
#include "system/processors.h"

#include <utility>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace trelivo::detail {

namespace {

#if defined(__linux__)
// `processor` must be a real number from 0 to CPU_SETSIZE - 1; start() and holdTo() filter out
// kAnyProcessor before it gets here.
cpu_set_t only(int processor)
{
    cpu_set_t one;
    // The local set starts with indeterminate bits, which could name other processors.
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    return one;
}

// The attribute applies before the new thread runs (pthread_create).
void holdAttributes(pthread_attr_t& attributes, int processor)
{
    const cpu_set_t one = only(processor);
    pthread_attr_setaffinity_np(&attributes, sizeof one, &one);
}

// A refusal by the system is not reported; the thread then keeps the mask it had.
void holdThread(pthread_t thread, int processor)
{
    const cpu_set_t one = only(processor);
    pthread_setaffinity_np(thread, sizeof one, &one);
}
#else
void holdAttributes(pthread_attr_t&, int) {}
void holdThread(pthread_t, int) {}
#endif

// A new thread's start: the body it owns.
void* runBody(void* body)
{
    // Takes over the function that start() releases, so it is destroyed on this thread once the
    // body returns.
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
    (*owned)();
    return nullptr;
}

} // namespace

#if defined(__linux__)
std::vector<int> allowedProcessors()
{
    std::vector<int> processors;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Process number 0 means the calling thread. On failure the list stays empty, which widenTo()
    // takes as nothing to do.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return processors;
    // Scanning upwards gives the increasing order: a mask with bits 0, 2 and 3 set yields {0, 2,
    // 3}.
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed))
            processors.push_back(c);
    return processors;
}

int callingProcessor()
{
    const int own = sched_getcpu();
    return own >= 0 ? own : kAnyProcessor;
}

void widenTo(const std::vector<int>& processors)
{
    // An empty list means no processor was named, and the system refuses an empty mask.
    if (processors.empty())
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    for (const int c : processors)
        CPU_SET(c, &allowed);
    sched_setaffinity(0, sizeof allowed, &allowed);
}
#else
std::vector<int> allowedProcessors() { return {}; }
int callingProcessor() { return kAnyProcessor; }
void widenTo(const std::vector<int>&) {}
#endif

std::int64_t processNumber() { return getpid(); }

struct HeldThread::Native {
    pthread_t thread{};
};

// Defaulted here rather than in the header because unique_ptr needs the complete Native to delete
// it.
HeldThread::HeldThread() = default;
HeldThread::HeldThread(HeldThread&&) noexcept = default;
HeldThread& HeldThread::operator=(HeldThread&&) noexcept = default;
HeldThread::~HeldThread() = default;

bool HeldThread::start(std::function<void()> body, int processor)
{
    auto native = std::make_unique<Native>();
    // On the heap because the new thread may still use the body after start() has returned.
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    if (processor != kAnyProcessor)
        holdAttributes(attributes, processor);
    const bool started = pthread_create(&native->thread, &attributes, runBody, owned.get()) == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        return false;
    // The new thread may already have deleted the function, so the pointer is only let go here,
    // never dereferenced.
    owned.release(); // the thread's now
    native_ = std::move(native);
    return true;
}

void HeldThread::holdTo(int processor)
{
    if (native_ && processor != kAnyProcessor)
        holdThread(native_->thread, processor);
}

void HeldThread::join()
{
    // native_ stays set afterwards, so a started thread is joined or detached once, not both.
    if (native_)
        pthread_join(native_->thread, nullptr);
}

void HeldThread::detach()
{
    if (native_)
        pthread_detach(native_->thread);
}

} // namespace trelivo::detail
