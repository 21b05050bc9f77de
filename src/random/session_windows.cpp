// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

namespace casuali {

// A Windows program always has its desktop.
bool sessioneGraficaMancante() { return false; }

} // namespace casuali
