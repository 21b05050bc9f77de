// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the columns: the reduction with a guarantee and the check of
// winnings, at the sizes a run can hand them (at most 500 accepted columns).
//   Cover: 500 columns, m = 5 (and 4, 6, 7 beside it). Target: under 50 ms.
//     The columns are 500 of the 3003 of a system of 14 variable signs,
//     drawn from a fixed seed, as a filtered system leaves them; the same
//     from 18 variable signs; and the 495 columns of a whole system of 12.
//   Check: 500 columns against each of 999 archived draws, the best hit of
//     every draw. Target: under 5 ms.

#include "system/cover.h"
#include "system/hits.h"
#include "sample_archive.h"
#include "system_columns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

namespace {

using namespace trelivo;

std::vector<Column> sample500(int nsv)
{
    std::vector<Column> cols = wholeSystem(nsv);
    std::mt19937 rng(17);
    std::shuffle(cols.begin(), cols.end(), rng);
    cols.resize(500);
    std::sort(cols.begin(), cols.end());
    return cols;
}

void coverBenchmark(benchmark::State& state, const std::vector<Column>& cols)
{
    const int m = static_cast<int>(state.range(0));
    std::size_t chosen = 0;
    for (auto _ : state) {
        chosen = guaranteedCover(cols, m).size();
        benchmark::DoNotOptimize(chosen);
    }
    state.counters["columns"] = static_cast<double>(cols.size());
    state.counters["chosen"] = static_cast<double>(chosen);
}

void BM_Cover500(benchmark::State& state) { coverBenchmark(state, sample500(14)); }
BENCHMARK(BM_Cover500)->DenseRange(4, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same from 18 variable signs: columns further apart, larger choices.
void BM_Cover500Wide(benchmark::State& state) { coverBenchmark(state, sample500(18)); }
BENCHMARK(BM_Cover500Wide)->DenseRange(4, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CoverWhole12(benchmark::State& state) { coverBenchmark(state, wholeSystem(12)); }
BENCHMARK(BM_CoverWhole12)->DenseRange(4, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckArchive(benchmark::State& state)
{
    const std::vector<std::uint32_t> cols = columnMasks(sample500(14));
    const std::vector<std::uint32_t> draws = columnMasks(archive999());
    for (auto _ : state) {
        ArchiveCheck r = checkArchive(cols, draws);
        benchmark::DoNotOptimize(r);
    }
    state.counters["pairs"] = benchmark::Counter(static_cast<double>(cols.size() * draws.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CheckArchive)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CheckDraw(benchmark::State& state)
{
    const std::vector<std::uint32_t> cols = columnMasks(sample500(14));
    const std::uint32_t draw = columnMask(archive999().back());
    for (auto _ : state) {
        DrawCheck r = checkDraw(cols, draw);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
