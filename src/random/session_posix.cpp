// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include <cstdlib>

namespace casuali {

namespace {

bool impostata(const char* nome)
{
    const char* valore = std::getenv(nome);
    // A variable set to an empty text counts as unset.
    return valore != nullptr && *valore != '\0';
}

} // namespace

bool sessioneGraficaMancante()
{
    // One variable is enough: QT_QPA_PLATFORM=offscreen passes without any display.
    return !impostata("QT_QPA_PLATFORM") && !impostata("DISPLAY") && !impostata("WAYLAND_DISPLAY");
}

} // namespace casuali
