// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/endonsignals.h"

namespace trelivo {

// Windows ends a windowed program through its window (WM_CLOSE, WM_ENDSESSION),
// which Qt turns into a close request; there is nothing to catch here.
void endOnSignals(QObject*, std::function<void()>) {}

} // namespace trelivo
