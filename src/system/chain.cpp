#include "system/chain.h"

#include "system/chainimpl.h"
#include "system/kernels.h"

#include <algorithm>
#include <bit>

namespace trelivo {

using namespace detail;

namespace {

template <std::size_t N>
void fillBounds(std::array<std::uint32_t, N>& table, int lo, int hi, int step)
{
    for (std::size_t v = 0; v < N; ++v) {
        const int value = static_cast<int>(v);
        table[v] = (value < lo || value > hi) ? std::uint32_t{1} << step : 0;
    }
}

} // namespace

FilterChain::FilterChain(const FilterSettings& settings, std::span<const Column> archive,
                         VectorSet widest)
    : t_(new Tables)
{
    const Limiti& f = settings.limitifiltri;
    fillBounds(t_->zone[0], f[Zona1Min], f[Zona1Max], StepZona1);
    fillBounds(t_->zone[1], f[Zona2Min], f[Zona2Max], StepZona2);
    fillBounds(t_->zone[2], f[Zona3Min], f[Zona3Max], StepZona3);
    fillBounds(t_->zone[3], f[Zona4Min], f[Zona4Max], StepZona4);
    fillBounds(t_->pari, f[PariMin], f[PariMax], StepPari);
    t_->vuotiAtLeastLo = detail::GapTest::atLeast(f[VuotiMin]);
    // Any stretch longer than the upper bound fails; past 24 none can be, so
    // the bound is capped before the + 1 to stay clear of overflow.
    t_->vuotiAboveHi = detail::GapTest::atLeast(std::min(f[VuotiMax], kNumbers) + 1);
    fillBounds(t_->somma, f[SommaMin], f[SommaMax], StepSomma);
    fillBounds(t_->intsing, f[IntsingMin], f[IntsingMax], StepIntsing);
    fillBounds(t_->intdopp, f[IntdoppMin], f[IntdoppMax], StepIntdopp);
    fillBounds(t_->inttrip, f[InttripMin], f[InttripMax], StepInttrip);
    fillBounds(t_->intquad, f[IntquadMin], f[IntquadMax], StepIntquad);

    t_->hasArchive = !archive.empty();
    if (t_->hasArchive) {
        t_->newest = columnMask(archive.back());
        fillBounds(t_->confprec, f[ConfprecMin], f[ConfprecMax], StepConfprec);
        fillBounds(t_->quintine, f[QuintineMin], f[QuintineMax], StepQuintine);
    }
    t_->archive = ArchiveTest(archive, f[ComuniMin], f[ComuniMax], widest);

    LaneBounds& b = t_->lanes;
    for (int z = 0; z < 4; ++z) {
        const int lo = std::clamp(f[Zona1Min + 2 * z], 0, 9);
        const int hi = std::clamp(f[Zona1Max + 2 * z], -1, 8);
        b.zoneLo |= static_cast<std::uint32_t>(lo & 0xFF) << (8 * z);
        b.zoneHi |= static_cast<std::uint32_t>(hi & 0xFF) << (8 * z);
    }
    b.pariLo = f[PariMin];
    b.pariHi = f[PariMax];
    // With an empty archive the comparisons pass whatever the count.
    b.confLo = t_->hasArchive ? f[ConfprecMin] : -1;
    b.confHi = t_->hasArchive ? f[ConfprecMax] : kColumnSize;
    b.quintLo = t_->hasArchive ? f[QuintineMin] : -1;
    b.quintHi = t_->hasArchive ? f[QuintineMax] : kColumnSize;
    b.sumLo = f[SommaMin];
    b.sumHi = f[SommaMax];
    for (int i = 0; i < 4; ++i) {
        b.intLo[i] = f[IntsingMin + 2 * i];
        b.intHi[i] = f[IntsingMax + 2 * i];
    }
    b.newest = t_->newest;
    b.gapLoOr = t_->vuotiAtLeastLo.orMask;
    b.gapLoAnd = t_->vuotiAtLeastLo.andMask;
    b.gapLoShifts = t_->vuotiAtLeastLo.shifts;
    b.gapHiOr = t_->vuotiAboveHi.orMask;
    b.gapHiAnd = t_->vuotiAboveHi.andMask;
    b.gapHiShifts = t_->vuotiAboveHi.shifts;
    const Kernels& kernels = kernelsFor(widest);
    t_->vectorSet = kernels.set;
    t_->laneKernel = kernels.lanes;
    t_->settleKernel = kernels.settle;
    if (t_->archive.testsCoupons())
        t_->recentKernel = kernels.recent;

    for (int i = 0; i < 1024; ++i) {
        const RunCounters r{i & 7, (i >> 3) & 3, (i >> 5) & 3, i >> 7};
        const std::optional<int> cls = classeforma(r);
        std::int8_t cat = kAccepted;
        if (cls && *cls <= 7 && !settings.formeammesse[*cls])
            cat = static_cast<std::int8_t>(6 + *cls);
        else if (cls && *cls >= 8)
            cat = kCategoryOtherShapes;
        t_->forma[i] = cat;
    }
    for (int table = 0; table < 3; ++table) {
        for (int key = 0; key < 16; ++key) {
            const RunCounters r{key & 3, key >> 2, table == 1 ? 1 : 0, table == 2 ? 1 : 0};
            if (r.terne <= 2 && t_->forma[shapeIndex(r)] != kAccepted)
                b.shapeFail[table][key / 4] |= std::uint32_t{0xFF} << (8 * (key % 4));
        }
    }
}

FilterChain::~FilterChain() { delete t_; }

VectorSet FilterChain::vectorSet() const { return t_->vectorSet; }

int FilterChain::judge(std::uint32_t m) const
{
    return detail::judgeColumn(*t_, m);
}

bool colonnafiltro(const FilterChain& chain, std::uint32_t column, RunResult& r)
{
    const int category = chain.judge(column);
    if (category != kAccepted) {
        ++r.elim[category];
        return false;
    }
    r.colris.push_back(columnFromMask(column));
    ++r.colfin;
    if (r.colfin > kAcceptedLimit) {
        r.stopped = true;
        return true;
    }
    return false;
}

} // namespace trelivo
