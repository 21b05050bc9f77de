// SPDX-License-Identifier: GPL-3.0-or-later
// STATISTICHE NUMERI on a full archive of 999 coupons: the counts, the exact
// chances of the longest delays and the 2,000 simulated fair archives.
// Target: under 50 ms (on the processors available; 1 thread beside it).

#include "sample_archive.h"
#include "stats/numberstats.h"

#include <benchmark/benchmark.h>

namespace {

using namespace trelivo;

void BM_NumberStats(benchmark::State& state)
{
    const std::vector<Column> archive = archive999();
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        NumberStats s = numberStats(archive, threads);
        benchmark::DoNotOptimize(s);
    }
    state.SetLabel(std::to_string(threads) + " threads");
}

} // namespace

BENCHMARK(BM_NumberStats)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
