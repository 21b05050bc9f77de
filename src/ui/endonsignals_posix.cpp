// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/endonsignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace trelivo {

namespace {

// Turns a termination signal into a call made from the event loop, outside signal context.
// endOnSignals creates the pipe and its watcher before it installs onSignal, so the handler has a
// descriptor to write to. If the pipe can't be made, it returns with the signals' behaviour
// unchanged.
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

int pipeEnds[2] = {-1, -1};

// Only what is safe in a signal handler: one write, errno kept.
void onSignal(int)
{
    // The interrupted code may be about to read errno, which a failing write would overwrite.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

void endOnSignals(QObject* context, std::function<void()> end)
{
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, end = std::move(end)] {
        char bytes[16];
        // The read end is non-blocking: the loop ends when the pipe is empty instead of stalling
        // the event loop.
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        notifier->setEnabled(false);
        for (const int s : kSignals) {
            struct sigaction now {};
            // Only signals that still have this handler go back to the default, so ignored ones
            // stay ignored.
            if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler == onSignal)
                std::signal(s, SIG_DFL);
        }
        end();
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals) {
        struct sigaction before {};
        if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(s, &action, nullptr);
    }
}

} // namespace trelivo
