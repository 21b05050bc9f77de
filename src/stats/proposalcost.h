// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The figures PROPONI LIMITI adds beside its proposal once they are
// computed: the cost side of the current and the proposed filters (the
// columns of the marked system each accepts, and each one's chance level
// against the archive, exact) and the proposal's walk-forward.

#include "stats/chance.h"
#include "stats/proposal.h"
#include "stats/walkforward.h"
#include "system/enumeration.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace trelivo {

// What the proposal's figures are computed from besides the proposal: the
// archive it came from and the system marked on the grid (none when the
// grid holds no system with columns).
struct ProposalContext {
    std::vector<Column> coupons;
    std::optional<SystemSigns> system;
};

// What the background work of the dialog gives.
struct ProposalFigures {
    std::int64_t currentAccepted = 0;  // possible coupons the current filters accept
    std::int64_t proposedAccepted = 0; // and the proposed ones
    std::optional<std::int64_t> currentColumns;
    std::optional<std::int64_t> proposedColumns;
    WalkForward walk;
};

// The figures of the background work, computed on the calling thread
// (`work` carries the threads, the cancel flag and the progress). Nothing
// when cancelled.
std::optional<ProposalFigures> proposalFigures(const FilterSettings& current, const Proposal& proposal,
                                               const ProposalContext& context, const ChanceWork& work);

} // namespace trelivo
