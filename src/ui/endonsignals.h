// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The end of the program when the system asks for it: SIGTERM (logout,
// shutdown, kill), SIGHUP (the terminal or the session went away) and
// SIGINT (Ctrl+C in the terminal that started it). The signal handler only
// writes a byte into a pipe; the event loop reads it and calls `end`, which
// ends the program the way ESCI does: nothing is written to the archive and
// the print document is completed as the program leaves its event loop. A
// second signal of the same kind, once `end` has run, ends the program at
// once. A signal the program was started with ignored (nohup) stays ignored.

#include <functional>

class QObject;

namespace trelivo {

// `context` owns the pipe's watcher: `end` is not called after it is gone.
void endOnSignals(QObject* context, std::function<void()> end);

} // namespace trelivo
