// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session.h"

#include <cstdlib>

namespace trelivo {

namespace {

// Reads the environment to tell whether a window can open; a variable set to an empty string
// counts as unset.
bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

bool graphicalSessionMissing() { return !set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"); }

} // namespace trelivo
