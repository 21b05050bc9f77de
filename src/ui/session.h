// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace trelivo {

// True when the program was started where no window can open: on Linux, no
// QT_QPA_PLATFORM chosen and neither DISPLAY nor WAYLAND_DISPLAY set (a
// terminal without a desktop, a service). Qt would abort there with an
// English message; the program says in Italian what it needs instead.
bool graphicalSessionMissing();

// What the program writes on standard error before it ends with exit code 1.
inline constexpr const char* kNoGraphicalSession =
    "trelivo: serve una sessione grafica (un desktop X11 o Wayland) e qui non ce n'è nessuna\n"
    "(non sono impostate né DISPLAY né WAYLAND_DISPLAY): avvia trelivo dal menu del desktop.\n";

} // namespace trelivo
