// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The options that give a sub-command the filter panel's settings:
// --bounds and --shapes, or --profile with a file of SALVA FILTRI.

#include "commands.h"

#include "system/settings.h"

namespace batch {

// `own` followed by --bounds, --shapes and --profile.
std::vector<Option> withFilterOptions(std::vector<Option> own);

// The settings those options give (the panel's initial ones for what is
// not given). On a fault the message is on standard error, `exitCode` is
// set and nothing comes back.
std::optional<trelivo::FilterSettings> filterSettings(const Invocation& in, const char* command, int& exitCode);

} // namespace batch
