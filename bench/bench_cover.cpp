// SPDX-License-Identifier: GPL-3.0-or-later
// The reduction with a guarantee on whole systems (every column accepted):
// a table of 9 to 20 variable signs by guarantees 7 to 4, each with the
// size of the choice, the lower bound beside it and the time, on 8 threads
// (the choice is the same on any number).
//   Targets: 16 signs at guarantee 7 in at most 10 s on 8 threads, at 6 in
//   at most 5 s; 20 signs at 6 in at most 60 s. Sizes below those of the
//   first version of the reduction (13 to 16 signs: 55, 118, 229, 415 at
//   guarantee 7; 8, 16, 27, 32 at 6).
// The cases past 16 signs (and, at guarantees 5 and 4, past 14) take from
// seconds to a minute each: they run only with TRELIVO_BENCH_LONG=1 in the
// environment, so that `make bench` stays short. Systems past the
// reduction's limit (25,000 columns at guarantees 5 and 4) are not listed.

#include "system/cover.h"
#include "system_columns.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace trelivo;

void coverWhole(benchmark::State& state, int signs, int m)
{
    const std::vector<Column> cols = wholeSystem(signs);
    CoverOptions options;
    options.threads = 8;
    CoverResult r;
    for (auto _ : state) {
        r = reduceColumns(cols, m, options);
        benchmark::DoNotOptimize(r.chosen.data());
    }
    state.counters["columns"] = static_cast<double>(cols.size());
    state.counters["size"] = static_cast<double>(r.chosen.size());
    state.counters["lowerBound"] = static_cast<double>(r.lowerBound);
}

long long binomial(int n, int k)
{
    long long c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    const char* wanted = std::getenv("TRELIVO_BENCH_LONG");
    const bool longCases = wanted != nullptr && std::string(wanted) == "1";
    for (int m = kCoverMaxGuarantee; m >= kCoverMinGuarantee; --m)
        for (int signs = 9; signs <= 20; ++signs) {
            if (binomial(signs, kColumnSize) > coverLimit(m))
                continue;
            if (!longCases && signs > (m >= 6 ? 16 : 14))
                continue;
            const std::string name = "BM_CoverWhole/signs:" + std::to_string(signs) + "/m:" + std::to_string(m);
            benchmark::RegisterBenchmark(name.c_str(), coverWhole, signs, m)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
