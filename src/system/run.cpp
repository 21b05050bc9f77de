#include "system/run.h"

namespace trelivo {

RunResult runSystem(const SystemSigns& signs, std::span<const Column> archive,
                    const FilterSettings& settings, const ProgressFn& progress)
{
    RunResult r;
    r.colris.reserve(kAcceptedLimit + 1);
    const ColumnAssembler assembler(signs);
    const FilterChain chain(settings, archive);
    const int nsv = static_cast<int>(signs.variable.size());
    const int k = kColumnSize - static_cast<int>(signs.fixed.size());
    std::int64_t taken = 0;
    forEachCombination(nsv, k, [&](std::uint64_t positions) {
        ++taken;
        if (colonnafiltro(chain, assembler.mask(positions), r))
            return false;
        if ((taken & (kProgressInterval - 1)) == 0 && progress)
            progress(taken, r.colfin);
        return true;
    });
    r.taken = taken;
    if (progress)
        progress(taken, r.colfin);
    return r;
}

} // namespace trelivo
