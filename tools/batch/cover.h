// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// run --cover M [--every] [--budget B]: the reduction with a guarantee
// added to the run's JSON.

#include "commands.h"

#include <QJsonValue>

namespace batch {

// The options, for the run's declaration.
std::vector<Option> coverOptions();

// What --cover, --every and --budget ask for.
struct CoverRequest {
    int m = 0;          // 0 when --cover is not given
    bool every = false; // every accepted column, not only those the run lists
    int budget = 0;     // at most this many columns; 0 for none
};

// The request; nothing (after the usage, with `exitCode` set) when --cover
// is no 7, 6, 5 or 4, when --budget is no whole number of at least 1, or
// when --every or --budget come without --cover.
std::optional<CoverRequest> coverRequest(const Invocation& in, int& exitCode);

// {"m", "chosen" (places among the accepted, from 1), "columns", "lines",
// "of" (accepted columns the cover takes), "lowerBound", "covered" (of
// those, the columns that share m numbers with a chosen one), and with a
// budget "budget" and "coveredBound"}. `accepted` are the run's accepted
// columns: those it lists, or with --every all of them. Null after a run
// stopped at the 501st column without --every, which leaves no accepted
// columns to reduce, and past the reduction's limit.
QJsonValue coverJson(const std::vector<trelivo::Column>& accepted, bool stopped, const CoverRequest& request,
                     int threads);

} // namespace batch
