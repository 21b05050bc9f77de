// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/chain.h"

#include "system/chainimpl.h"
#include "system/kernels.h"

#include <algorithm>
#include <bit>
#include <span>

namespace trelivo {

using namespace detail;

namespace {

template <std::size_t N>
std::span<std::uint32_t> all(std::array<std::uint32_t, N>& table)
{
    return table;
}

// The table of failure bits by feature value of a step that has one; empty
// for the steps tested otherwise (largest empty stretch, whole archive) and
// for those without bounds.
std::span<std::uint32_t> boundTable(FilterChain::Tables& t, Step s)
{
    switch (s) {
    case StepZona1:
    case StepZona2:
    case StepZona3:
    case StepZona4: return all(t.zone[s - StepZona1]);
    case StepPari: return all(t.pari);
    case StepConfprec: return all(t.confprec);
    case StepQuintine: return all(t.quintine);
    case StepSomma: return all(t.somma);
    case StepIntsing: return all(t.intsing);
    case StepIntdopp: return all(t.intdopp);
    case StepInttrip: return all(t.inttrip);
    case StepIntquad: return all(t.intquad);
    default: return {};
    }
}

// The run-shape class of every packed counter value (shapeIndex), the same
// for every chain, worked out once as a byte: the class 0..11, or kNoClass
// where the counters have none. A back-test builds a chain per coupon, so
// the chain's own table comes from it by one look-up per value, without a
// branch.
constexpr std::uint8_t kNoClass = 15;

const std::array<std::uint8_t, 1024>& shapeClasses()
{
    static const std::array<std::uint8_t, 1024> classes = [] {
        std::array<std::uint8_t, 1024> c{};
        for (int i = 0; i < 1024; ++i) {
            const std::optional<int> cls = classeforma(RunCounters{i & 7, (i >> 3) & 3, (i >> 5) & 3, i >> 7});
            c[static_cast<std::size_t>(i)] = cls ? static_cast<std::uint8_t>(*cls) : kNoClass;
        }
        return c;
    }();
    return classes;
}

// The steps that compare with the newest coupon, which pass every column
// with an empty archive.
constexpr bool comparesWithNewest(Step s) { return s == StepConfprec || s == StepQuintine; }

} // namespace

FilterChain::FilterChain(const FilterSettings& settings, std::span<const Column> archive, VectorSet widest)
    : t_(new Tables)
{
    const Limiti& f = settings.limitifiltri;
    const auto lo = [&f](Step s) { return f[stepInfo(s).lo]; };
    const auto hi = [&f](Step s) { return f[stepInfo(s).hi]; };
    t_->hasArchive = !archive.empty();
    if (t_->hasArchive)
        t_->newest = columnMask(archive.back());
    for (const StepInfo& step : kChainSteps) {
        if (step.lo == kNoBound || (comparesWithNewest(step.step) && !t_->hasArchive))
            continue;
        const std::span<std::uint32_t> table = boundTable(*t_, step.step);
        for (std::size_t v = 0; v < table.size(); ++v) {
            const int value = static_cast<int>(v);
            table[v] = (value < f[step.lo] || value > f[step.hi]) ? stepBit(step.step) : 0;
        }
    }
    t_->vuotiAtLeastLo = detail::GapTest::atLeast(lo(StepVuoti));
    // Any stretch longer than the upper bound fails; past 24 none can be, so
    // the bound is capped before the + 1 to stay clear of overflow.
    t_->vuotiAboveHi = detail::GapTest::atLeast(std::min(hi(StepVuoti), kNumbers) + 1);
    t_->archive = ArchiveTest(archive, lo(StepArchivio), hi(StepArchivio), widest);

    LaneBounds& b = t_->lanes;
    for (int z = 0; z < 4; ++z) {
        const Step zone = static_cast<Step>(StepZona1 + z);
        const int zoneLo = std::clamp(lo(zone), 0, 9);
        const int zoneHi = std::clamp(hi(zone), -1, 8);
        b.zoneLo |= static_cast<std::uint32_t>(zoneLo & 0xFF) << (8 * z);
        b.zoneHi |= static_cast<std::uint32_t>(zoneHi & 0xFF) << (8 * z);
    }
    b.pariLo = lo(StepPari);
    b.pariHi = hi(StepPari);
    // With an empty archive the comparisons pass whatever the count.
    b.confLo = t_->hasArchive ? lo(StepConfprec) : -1;
    b.confHi = t_->hasArchive ? hi(StepConfprec) : kColumnSize;
    b.quintLo = t_->hasArchive ? lo(StepQuintine) : -1;
    b.quintHi = t_->hasArchive ? hi(StepQuintine) : kColumnSize;
    b.sumLo = lo(StepSomma);
    b.sumHi = hi(StepSomma);
    for (int i = 0; i < 4; ++i) {
        const Step interruptions = static_cast<Step>(StepIntsing + i);
        b.intLo[i] = lo(interruptions);
        b.intHi[i] = hi(interruptions);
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
    t_->everyStepKernel = kernels.everyStep;
    t_->settleKernel = kernels.settle;

    // The category of each class (kAccepted where its box allows it or it
    // has none), then of each packed counter value.
    std::array<std::int8_t, kNoClass + 1> byClass;
    byClass.fill(kAccepted);
    for (int cls = 0; cls < kNoClass; ++cls) {
        if (cls >= 8)
            byClass[static_cast<std::size_t>(cls)] = AltreCombinazioni;
        else if (!settings.formeammesse[static_cast<std::size_t>(cls)])
            byClass[static_cast<std::size_t>(cls)] = static_cast<std::int8_t>(shapeCategory(cls));
    }
    const std::array<std::uint8_t, 1024>& classes = shapeClasses();
    for (std::size_t i = 0; i < classes.size(); ++i)
        t_->forma[i] = byClass[classes[i]];
    for (int table = 0; table < 3; ++table) {
        for (int key = 0; key < 16; ++key) {
            const RunCounters r{key & 3, key >> 2, table == 1 ? 1 : 0, table == 2 ? 1 : 0};
            if (r.terne <= 2 && t_->forma[shapeIndex(r)] != kAccepted) {
                b.shapeFail[table][key / 4] |= std::uint32_t{0xFF} << (8 * (key % 4));
                b.shapeFailBits[table] |= std::uint32_t{1} << key;
                const auto category = static_cast<std::uint32_t>(t_->forma[shapeIndex(r)] - TutteSingole);
                b.shapeCategory[table][key / 4] |= category << (8 * (key % 4));
            }
        }
    }
}

FilterChain::~FilterChain() { delete t_; }

VectorSet FilterChain::vectorSet() const { return t_->vectorSet; }

int FilterChain::judge(std::uint32_t m) const { return detail::judgeColumn(*t_, m); }

void FilterChain::rejectingCategories(std::span<const std::uint32_t> columns,
                                      std::span<std::uint32_t> categories) const
{
    const Tables& t = *t_;
    constexpr int kBatch = 256;
    std::uint32_t fail[kBatch];
    std::uint32_t shape[kBatch];
    for (std::size_t from = 0; from < columns.size(); from += kBatch) {
        const int n = static_cast<int>(std::min<std::size_t>(kBatch, columns.size() - from));
        // Every step's bit, also where every lane has failed by the shape step.
        t.everyStepKernel(t.lanes, columns.data() + from, n, fail, shape);
        for (int i = 0; i < n; ++i) {
            const std::uint32_t m = columns[from + static_cast<std::size_t>(i)];
            std::uint32_t f = fail[i];
            if (t.archive.fails(m))
                f |= stepBit(StepArchivio);
            std::uint32_t r = 0;
            for (; f != 0; f &= f - 1) {
                const int step = std::countr_zero(f);
                const int category = step == StepForma ? t.forma[shape[i]] : kCategoryOfStep[step];
                r |= std::uint32_t{1} << category;
            }
            categories[from + static_cast<std::size_t>(i)] = r;
        }
    }
}

int FilterChain::firstFailingCoupon(std::uint32_t m) const
{
    const ArchiveTest& a = t_->archive;
    if (!a.fails(m))
        return -1;
    // Some coupon fails, so the search ends on one.
    for (int j = 0;; ++j)
        if (a.outside(m, a.coupon(j)))
            return j;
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
