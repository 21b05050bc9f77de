// SPDX-License-Identifier: GPL-3.0-or-later
// The processors of a thread on Windows: none is named and nothing is held;
// the scheduler places every thread.
#include "system/processors.h"

#include <system_error>
#include <thread>
#include <utility>

#include <process.h>

namespace trelivo::detail {

std::vector<int> allowedProcessors() { return {}; }
int callingProcessor() { return kAnyProcessor; }
void widenTo(const std::vector<int>&) {}

std::int64_t processNumber() { return _getpid(); }

struct HeldThread::Native {
    std::thread thread;
};

HeldThread::HeldThread() = default;
HeldThread::HeldThread(HeldThread&&) noexcept = default;
HeldThread& HeldThread::operator=(HeldThread&&) noexcept = default;
HeldThread::~HeldThread() = default;

bool HeldThread::start(std::function<void()> body, int)
{
    auto native = std::make_unique<Native>();
    try {
        native->thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    native_ = std::move(native);
    return true;
}

void HeldThread::holdTo(int) {}

void HeldThread::join()
{
    if (native_)
        native_->thread.join();
}

void HeldThread::detach()
{
    if (native_)
        native_->thread.detach();
}

} // namespace trelivo::detail
