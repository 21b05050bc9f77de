// SPDX-License-Identifier: GPL-3.0-or-later
// VALUTA GIOCATA: the exact counts of a set of columns over all 10,518,300
// possible draws.
//   500 columns on 8 threads. Target: at most 1 s.
//   10,000 columns on 8 threads. Target: at most 20 s.
//   The same on 1 thread beside them, for the window's half-second rule.
// The columns are drawn from a fixed seed among all 32 numbers; the count
// does not depend on how they are spread.

#include "stats/playvalue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

using namespace trelivo;

std::vector<Column> randomColumns(int n)
{
    std::mt19937 rng(25);
    std::vector<int> pool(kNumbers);
    std::iota(pool.begin(), pool.end(), 1);
    std::vector<Column> out;
    for (int i = 0; i < n; ++i) {
        std::shuffle(pool.begin(), pool.end(), rng);
        Column c{};
        std::copy_n(pool.begin(), kColumnSize, c.begin());
        std::sort(c.begin(), c.end());
        out.push_back(c);
    }
    return out;
}

void BM_ValuePlay(benchmark::State& state)
{
    const std::vector<Column> columns = randomColumns(static_cast<int>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const std::optional<PlayValue> v = valuePlay(columns, {.threads = threads});
        benchmark::DoNotOptimize(v);
    }
    state.SetLabel(std::to_string(state.range(0)) + " columns, " + std::to_string(threads) + " threads");
}

} // namespace

BENCHMARK(BM_ValuePlay)
    ->Args({500, 8})
    ->Args({10'000, 8})
    ->Args({500, 1})
    ->Args({10'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
