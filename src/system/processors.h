// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The processors a thread may run on, and threads that can be held to one
// of them (processors_posix.cpp, processors_windows.cpp): the system calls
// behind the placement of a job's helpers, which crew.cpp decides. Where the
// system has no affinity mask (Windows, a POSIX system without
// sched_getaffinity) no processor is named and nothing is held: the
// scheduler places every thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace trelivo::detail {

// No processor in particular: the thread may run on any of its mask's.
constexpr int kAnyProcessor = -1;

// The processors the calling thread may run on, by number, in increasing
// order: those of its affinity mask (taskset, a container's cpuset, which
// the machine's count ignores); empty where the system names none.
std::vector<int> allowedProcessors();

// The processor the calling thread runs on; kAnyProcessor where the system
// does not say.
int callingProcessor();

// Widens the calling thread's mask, after it was held to one processor, to
// `processors` (as allowedProcessors() gave them).
void widenTo(const std::vector<int>& processors);

// A number of the calling process that a fork changes: a forked process has
// none of its parent's threads.
std::int64_t processNumber();

// A thread started through the system's own call, so that it is held to its
// processor before it runs its first instruction, and can be held again
// later.
class HeldThread {
public:
    HeldThread();
    HeldThread(HeldThread&&) noexcept;
    HeldThread& operator=(HeldThread&&) noexcept;
    ~HeldThread(); // joined or detached by then

    // Starts `body` on a new thread held to `processor` from its start;
    // false, with nothing started, when the system gives no thread.
    bool start(std::function<void()> body, int processor);

    // Holds the running thread to `processor` (nothing for kAnyProcessor).
    void holdTo(int processor);

    void join();
    // The thread runs on unjoined; it can still be held.
    void detach();

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

} // namespace trelivo::detail
