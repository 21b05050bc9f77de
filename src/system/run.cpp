#include "system/run.h"

#include "system/chainimpl.h"

namespace trelivo {

RunResult runSystem(const SystemSigns& signs, std::span<const Column> archive,
                    const FilterSettings& settings, const ProgressFn& progress)
{
    RunResult r;
    r.colris.reserve(kAcceptedLimit + 1);
    const ColumnAssembler assembler(signs);
    const FilterChain chain(settings, archive);
    const FilterChain::Tables& tables = chain.tables();
    const int nsv = static_cast<int>(signs.variable.size());
    const int k = kColumnSize - static_cast<int>(signs.fixed.size());

    // Counts the column or stores it; true at the 501st accepted column.
    auto judge = [&](std::uint32_t column) {
        const int category = detail::judgeColumn(tables, column);
        if (category != kAccepted) {
            ++r.elim[category];
            return false;
        }
        r.colris.push_back(columnFromMask(column));
        return ++r.colfin > kAcceptedLimit;
    };

    std::int64_t taken = 0;
    std::int64_t nextProgress = kProgressInterval;
    if (k == 0 && nsv <= kNumbers) {
        taken = 1;
        r.stopped = judge(assembler.mask(0));
    }
    forEachSweep(nsv, k, [&](std::uint64_t base, int first, int last) {
        const std::uint32_t baseMask = assembler.mask(base);
        for (int p = first; p <= last; ++p) {
            ++taken;
            if (judge(baseMask | assembler.sign(p))) {
                r.stopped = true;
                return false;
            }
        }
        if (taken >= nextProgress) {
            nextProgress += kProgressInterval;
            if (progress)
                progress(taken, r.colfin);
        }
        return true;
    });
    r.taken = taken;
    if (progress)
        progress(taken, r.colfin);
    return r;
}

} // namespace trelivo
