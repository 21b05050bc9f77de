// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// run --cover M: the reduction with a guarantee added to the run's JSON.

#include "commands.h"

#include <QJsonValue>

namespace batch {

// The option, for the run's declaration.
Option coverOption();

// The guarantee asked for, 0 when --cover is not given; nothing (after the
// usage, with `exitCode` set) when it is no 7, 6, 5 or 4.
std::optional<int> coverGuarantee(const Invocation& in, int& exitCode);

// {"m", "chosen" (places among the accepted, from 1), "columns", "lines"};
// null after a run stopped at the 501st column, which leaves no accepted
// columns to reduce.
QJsonValue coverJson(const std::vector<trelivo::Column>& accepted, bool stopped, int m);

} // namespace batch
