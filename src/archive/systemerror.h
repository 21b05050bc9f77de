// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace trelivo {

// A system error number (errno) in the player's words, in Italian; an
// unusual one keeps its number and the system's own text.
std::string systemErrorText(int err);

} // namespace trelivo
