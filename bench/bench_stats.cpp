// SPDX-License-Identifier: GPL-3.0-or-later
// The archive analysis on a full archive: the whole of it must stay under
// 5 ms, the comparison of every pair of coupons under 1 ms. The back-test of
// the filter panel on a full archive must stay under 20 ms, and its chance
// levels (one per judged coupon) under 2 s on 8 threads; the walk-forward
// of PROPONI LIMITI (969 proposals, each judged with its chance level)
// under 5 s on 8 threads.

#include "stats/analysis.h"
#include "stats/backtest.h"
#include "stats/chance.h"
#include "stats/proposal.h"
#include "stats/walkforward.h"
#include "system/kernels.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<trelivo::Column> fullArchive()
{
    std::mt19937 rng(999);
    std::uniform_int_distribution<int> number(1, trelivo::kNumbers);
    std::vector<trelivo::Column> coupons;
    while (coupons.size() < 999) {
        std::uint32_t m = 0;
        while (std::popcount(m) < trelivo::kColumnSize)
            m |= trelivo::numberBit(number(rng));
        coupons.push_back(trelivo::columnFromMask(m));
    }
    return coupons;
}

void BM_AnalisiArchivio(benchmark::State& state)
{
    const auto coupons = fullArchive();
    for (auto _ : state) {
        auto a = trelivo::analisiarchivio(coupons);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AnalisiArchivio)->Unit(benchmark::kMillisecond);

void BM_ConfrontoTotale(benchmark::State& state)
{
    const auto coupons = fullArchive();
    std::vector<std::uint32_t> masks;
    for (const auto& c : coupons)
        masks.push_back(trelivo::columnMask(c));
    for (auto _ : state) {
        auto ct = trelivo::confrontoTotale(masks);
        benchmark::DoNotOptimize(ct);
    }
}
BENCHMARK(BM_ConfrontoTotale)->Unit(benchmark::kMillisecond);

// The same counts by the pair kernel of each instruction set (argument:
// VectorSet); confrontoTotale takes the widest the processor has.
void BM_PairCounts(benchmark::State& state)
{
    const auto set = static_cast<trelivo::VectorSet>(state.range(0));
    const trelivo::detail::Kernels& kernels = trelivo::detail::kernelsFor(set);
    if (kernels.set != set) {
        state.SkipWithError((std::string("the processor lacks ") + trelivo::vectorSetName(set)).c_str());
        return;
    }
    state.SetLabel(trelivo::vectorSetName(set));
    std::vector<std::uint32_t> masks;
    for (const auto& c : fullArchive())
        masks.push_back(trelivo::columnMask(c));
    for (auto _ : state) {
        long long counts[trelivo::kColumnSize + 1] = {};
        kernels.pairs(masks.data(), masks.size(), counts);
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_PairCounts)->DenseRange(0, static_cast<int>(trelivo::kWidestVectorSet))->Unit(benchmark::kMillisecond);

// Every shape allowed and the initial bounds: most coupons pass the column
// steps and are compared with every coupon before them.
void BM_Backtest(benchmark::State& state)
{
    const auto coupons = fullArchive();
    trelivo::FilterSettings settings;
    settings.formeammesse.fill(true);
    for (auto _ : state) {
        auto b = trelivo::backtest(settings, coupons);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_Backtest)->Unit(benchmark::kMillisecond);


// The chance levels VERIFICA FILTRI shows beside the back-test of a full
// archive, exact, on 8 threads: at most 2 s. Then the same by the sample,
// which a back-test no longer needs.
void BM_BacktestChance(benchmark::State& state)
{
    const auto coupons = fullArchive();
    trelivo::FilterSettings s;
    s.formeammesse.fill(true);
    trelivo::ChanceWork work;
    work.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto levels = trelivo::backtestChance(s, coupons, work);
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(BM_BacktestChance)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BacktestChanceSample(benchmark::State& state)
{
    const auto coupons = fullArchive();
    trelivo::FilterSettings s;
    s.formeammesse.fill(true);
    trelivo::ChanceWork work;
    work.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto levels = trelivo::sampledChanceByPrefix(s, coupons, 1, work);
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(BM_BacktestChanceSample)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();


void BM_WalkForward(benchmark::State& state)
{
    const auto coupons = fullArchive();
    trelivo::ChanceWork work;
    work.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto w = trelivo::walkForward(coupons, trelivo::kShareDefault, work);
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_WalkForward)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
