// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session.h"

namespace trelivo {

// A Windows program always has its desktop.
bool graphicalSessionMissing() { return false; }

} // namespace trelivo
