#include "system/chain.h"

#include "system/archivetest.h"
#include "system/features.h"
#include "system/maskfeatures.h"

#include <algorithm>
#include <bit>

namespace trelivo {

namespace {

// Bit i of a column's failure word is step i of the chain, in chain order,
// so the lowest set bit is the first failing step.
enum Step : int {
    StepZona1, StepZona2, StepZona3, StepZona4, StepPari, StepEguali, StepSpeculari,
    StepConfprec, StepQuintine, StepVuoti, StepForma, StepSomma,
    StepIntsing, StepIntdopp, StepInttrip, StepIntquad,
};

constexpr int kCategoryOfStep[] = {
    0, 1, 2, 3, 18, 4, 5, 20, 21, 23, /* forma: by class */ -1, 19, 15, 16, 17, 17,
};

constexpr int kCategoryArchive = 22;
constexpr int kCategoryOtherShapes = 14;

// The run-shape counters packed into a table index; every counter fits
// (coppie <= 4, terne <= 2, quaterne <= 2, quintine <= 4).
inline int shapeIndex(const RunCounters& r)
{
    return r.coppie | (r.terne << 3) | (r.quaterne << 5) | (r.quintine << 7);
}

} // namespace

struct FilterChain::Tables {
    // Failure bit of each step for each value of its feature (0 when the
    // value passes).
    std::array<std::array<std::uint32_t, 9>, 4> zone{};
    std::array<std::uint32_t, 9> pari{};
    std::array<std::uint32_t, 9> confprec{};
    std::array<std::uint32_t, 8> quintine{};
    std::array<std::uint32_t, 32> vuoti{};
    std::array<std::uint32_t, 256> somma{};
    std::array<std::uint32_t, 8> intsing{};
    std::array<std::uint32_t, 8> intdopp{};
    std::array<std::uint32_t, 8> inttrip{};
    std::array<std::uint32_t, 8> intquad{};
    // Category of the shape step by packed counters, kAccepted when it passes.
    std::array<std::int8_t, 1024> forma{};
    std::uint32_t newest = 0;
    bool hasArchive = false;
    ArchiveTest archive;
};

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
                         bool allowWideVectors)
    : t_(new Tables)
{
    const Limiti& f = settings.limitifiltri;
    fillBounds(t_->zone[0], f[Zona1Min], f[Zona1Max], StepZona1);
    fillBounds(t_->zone[1], f[Zona2Min], f[Zona2Max], StepZona2);
    fillBounds(t_->zone[2], f[Zona3Min], f[Zona3Max], StepZona3);
    fillBounds(t_->zone[3], f[Zona4Min], f[Zona4Max], StepZona4);
    fillBounds(t_->pari, f[PariMin], f[PariMax], StepPari);
    fillBounds(t_->vuoti, f[VuotiMin], f[VuotiMax], StepVuoti);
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
    t_->archive = ArchiveTest(archive, f[ComuniMin], f[ComuniMax], allowWideVectors);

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
}

FilterChain::~FilterChain() { delete t_; }

int FilterChain::judge(std::uint32_t m) const
{
    const Tables& t = *t_;
    const int z1 = masks::count(m & masks::kZone1);
    const int z2 = masks::count(m & masks::kZone2);
    const int z3 = masks::count(m & masks::kZone3);
    std::uint32_t fail = t.zone[0][z1] | t.zone[1][z2] | t.zone[2][z3] | t.zone[3][8 - z1 - z2 - z3]
        | t.pari[masks::pari(m)];
    fail |= std::uint32_t{masks::zoneeguali(m)} << StepEguali;
    fail |= std::uint32_t{masks::zonespeculari(m)} << StepSpeculari;
    fail |= t.confprec[masks::comuni(m, t.newest)] | t.quintine[masks::quintinecp(m, t.newest)];
    fail |= t.vuoti[masks::maxvuoti(m)];
    const int forma = t.forma[shapeIndex(masks::contatoriforma(m))];
    fail |= std::uint32_t{forma != kAccepted} << StepForma;
    fail |= t.somma[masks::sommacol(m)];
    const Interruzioni in = masks::interruzioni(m);
    fail |= t.intsing[in.intsing] | t.intdopp[in.intdopp] | t.inttrip[in.inttrip] | t.intquad[in.intquad];
    if (fail != 0) {
        const int step = std::countr_zero(fail);
        return step == StepForma ? forma : kCategoryOfStep[step];
    }
    return t.archive.fails(m) ? kCategoryArchive : kAccepted;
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
