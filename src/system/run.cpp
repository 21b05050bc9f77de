#include "system/run.h"

#include "system/chainimpl.h"

namespace trelivo {

namespace {

// Columns gathered before the lanes judge them: small enough to stay in the
// first-level cache, large enough to keep the lanes busy.
constexpr int kBatch = 64;

} // namespace

RunResult runSystem(const SystemSigns& signs, std::span<const Column> archive,
                    const FilterSettings& settings, const ProgressFn& progress, bool allowWideVectors)
{
    RunResult r;
    r.colris.reserve(kAcceptedLimit + 1);
    const ColumnAssembler assembler(signs);
    const FilterChain chain(settings, archive, allowWideVectors);
    const FilterChain::Tables& tables = chain.tables();
    const int nsv = static_cast<int>(signs.variable.size());
    const int k = kColumnSize - static_cast<int>(signs.fixed.size());

    // Counts the column or stores it; true at the 501st accepted column.
    auto count = [&](std::uint32_t column, int category) {
        if (category != kAccepted) {
            ++r.elim[category];
            return false;
        }
        r.colris.push_back(columnFromMask(column));
        return ++r.colfin > kAcceptedLimit;
    };

    std::uint32_t batch[kBatch];
    std::uint32_t fail[kBatch];
    std::uint16_t shape[kBatch];
    int pending = 0;
    std::int64_t judged = 0;
    // Judges the pending columns in order; true when the run stops among them.
    auto flush = [&] {
        tables.laneKernel(tables.lanes, batch, pending, fail, shape);
        for (int i = 0; i < pending; ++i) {
            if (count(batch[i], detail::finishColumn(tables, batch[i], fail[i], shape[i]))) {
                judged += i + 1;
                r.stopped = true;
                return true;
            }
        }
        judged += pending;
        pending = 0;
        return false;
    };

    if (k == 0 && nsv <= kNumbers) {
        judged = 1;
        r.stopped = count(assembler.mask(0), detail::judgeColumn(tables, assembler.mask(0)));
    }
    std::int64_t nextProgress = kProgressInterval;
    forEachSweep(nsv, k, [&](std::uint64_t base, int first, int last) {
        const std::uint32_t baseMask = assembler.mask(base);
        for (int p = first; p <= last; ++p) {
            batch[pending++] = baseMask | assembler.sign(p);
            if (pending == kBatch && flush())
                return false;
        }
        if (judged >= nextProgress) {
            nextProgress += kProgressInterval;
            if (progress)
                progress(judged, r.colfin);
        }
        return true;
    });
    if (!r.stopped && pending > 0)
        flush();
    r.taken = judged;
    if (progress)
        progress(judged, r.colfin);
    return r;
}

} // namespace trelivo
