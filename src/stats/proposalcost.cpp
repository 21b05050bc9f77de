// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/proposalcost.h"

#include "system/run.h"

namespace trelivo {

namespace {

// The columns of the system the settings accept, every one counted.
std::optional<std::int64_t> systemColumns(const SystemSigns& signs, std::span<const Column> archive,
                                          const FilterSettings& settings, const ChanceWork& work)
{
    // The run gets the threads, the cancel flag and the widest setting, but not the progress: the
    // caller accounts for that itself.
    RunOptions options;
    options.threads = work.threads;
    options.everyColumn = true;
    options.cancel = work.cancel;
    options.widest = work.widest;
    const RunResult r = runSystem(signs, archive, settings, options);
    // Looked at after the run, so that the count of a run cut short is never taken for a full one.
    if (work.cancel && work.cancel->load())
        return std::nullopt;
    return r.colfin;
}

// Work whose progress covers [from, from + span) of the caller's total.
ChanceWork part(const ChanceWork& work, int from, int span, int total)
{
    ChanceWork w = work;
    if (work.progress)
        w.progress = [&work, from, span, total](int done, int of) {
            // Multiplied before dividing, in long long: from 100 with span 100, 1 done of 4
            // reports 125. A step with nothing to do (of = 0) reports its start.
            work.progress(from + (of > 0 ? static_cast<int>(static_cast<long long>(span) * done / of) : 0), total);
        };
    return w;
}

} // namespace

std::optional<ProposalFigures> proposalFigures(const FilterSettings& current, const Proposal& proposal,
                                               const ProposalContext& context, const ChanceWork& work)
{
    // Progress in thousandths: each chance level a tenth, the systems a
    // twentieth each, the walk-forward the rest.
    constexpr int kTotal = 1000;
    ProposalFigures f;
    const std::span<const Column> archive = context.coupons;
    const std::optional<std::int64_t> current0 = exactAccepted(current, archive, part(work, 0, 100, kTotal));
    if (!current0)
        return std::nullopt;
    f.currentAccepted = *current0;
    const std::optional<std::int64_t> proposed0 =
        exactAccepted(proposal.settings, archive, part(work, 100, 100, kTotal));
    if (!proposed0)
        return std::nullopt;
    f.proposedAccepted = *proposed0;
    // Without a system both column counts stay empty and the work goes on; an empty count inside
    // this block means cancelled and ends everything.
    if (context.system) {
        f.currentColumns = systemColumns(*context.system, archive, current, work);
        if (!f.currentColumns)
            return std::nullopt;
        f.proposedColumns = systemColumns(*context.system, archive, proposal.settings, work);
        if (!f.proposedColumns)
            return std::nullopt;
    }
    // Closes the stretch 200..300 kept for the two system runs in one go, with or without a
    // system, so the walk-forward starts from its own mark.
    if (work.progress)
        work.progress(300, kTotal);
    const std::optional<WalkForward> walk = walkForward(archive, proposal.share, part(work, 300, 700, kTotal));
    if (!walk)
        return std::nullopt;
    f.walk = *walk;
    return f;
}

} // namespace trelivo
