// SPDX-License-Identifier: GPL-3.0-or-later
// The system run at full size: 31 variable signs (1..31), no fixed sign,
// 7,888,725 columns against an archive of 999 coupons.
//   A: initial bounds but FF(5) = 4, no shape allowed: most columns end at
//      the shape step. Target: 50 M columns/s on one core (100 M with AVX2).
//   B: the same with every shape allowed: most columns reach the
//      whole-archive test. Target: 30 M columns/s.
//   C: the enumeration and column assembly alone. Target: 300 M/s.
// A and B are also measured on several threads.
// Counters report columns per second ("columns") and combinations per
// second ("combinations").

#include "system/chancelevels.h"
#include "system/enumeration.h"
#include "system/run.h"
#include "sample_archive.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace trelivo;

SystemSigns signs31()
{
    SystemSigns s;
    for (int n = 1; n <= 31; ++n)
        s.variable.push_back(n);
    return s;
}

void runBenchmark(benchmark::State& state, bool allShapes)
{
    const auto archive = archive999();
    const SystemSigns signs = signs31();
    FilterSettings settings;
    settings.limitifiltri[ComuniMax] = 4;
    settings.formeammesse.fill(allShapes);
    const auto set = static_cast<VectorSet>(state.range(0));
    // A set the processor lacks is not measured: a narrower kernel would run.
    if (FilterChain(settings, archive, set).vectorSet() != set) {
        state.SkipWithError((std::string("the processor lacks ") + vectorSetName(set)).c_str());
        return;
    }
    state.SetLabel(vectorSetName(set));
    std::int64_t columns = 0;
    RunResult last;
    for (auto _ : state) {
        RunOptions options{.threads = 1, .widest = set};
        last = runSystem(signs, archive, settings, options);
        columns += last.taken;
    }
    if (last.taken != 7888725)
        state.SkipWithError("the run stopped before the last column");
    state.counters["columns"] = benchmark::Counter(static_cast<double>(columns), benchmark::Counter::kIsRate);
    state.counters["accepted"] = last.colfin;
    state.counters["archive_tests"] = static_cast<double>(last.elim[ConfTotale] + last.colfin);
}

void BM_RunNoShapes(benchmark::State& state) { runBenchmark(state, false); }
// The argument is the kernel's instruction set (VectorSet): 0 portable,
// 1 SSE4.2, 2 AVX2, 3 AVX-512; the run's default is the widest the
// processor has.
void everySet(benchmark::internal::Benchmark* b)
{
    for (int s = 0; s <= static_cast<int>(kWidestVectorSet); ++s)
        b->Arg(s);
}
BENCHMARK(BM_RunNoShapes)->Apply(everySet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunAllShapes(benchmark::State& state) { runBenchmark(state, true); }
BENCHMARK(BM_RunAllShapes)->Apply(everySet)->Unit(benchmark::kMillisecond)->UseRealTime();

// A and B on several threads at the widest kernel the processor has, on
// the largest system: 32 variable signs, 10,518,300 columns. Arguments:
// A (shapes 0, no shape allowed) or B (1, every shape allowed); threads
// (0 for all it may run on). Target: on a quiet machine at least 1.8 times
// the one-thread figure on 2 threads, 7 times on 8 and 12 times on 15.
void BM_RunOnThreads(benchmark::State& state)
{
    const auto archive = archive999();
    SystemSigns signs;
    for (int n = 1; n <= 32; ++n)
        signs.variable.push_back(n);
    FilterSettings settings;
    settings.limitifiltri[ComuniMax] = 4;
    settings.formeammesse.fill(state.range(0) != 0);
    const RunOptions options{.threads = state.range(1) > 0 ? static_cast<int>(state.range(1)) : availableThreads()};
    std::int64_t columns = 0;
    RunResult last;
    for (auto _ : state) {
        last = runSystem(signs, archive, settings, options);
        columns += last.taken;
    }
    if (last.taken != 10518300)
        state.SkipWithError("the run stopped before the last column");
    state.counters["columns"] = benchmark::Counter(static_cast<double>(columns), benchmark::Counter::kIsRate);
    state.counters["threads"] = options.threads;
}
BENCHMARK(BM_RunOnThreads)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8, 15, 0}})
    ->ArgNames({"shapes", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a run costs besides its columns, against the 999-coupon archive with
// every shape allowed: the chain's tables, the cut of the run order, the
// helpers' start and end. Arguments: variable signs (9: nine columns, the
// fixed costs alone; 16: 12,870 columns, a fraction of a millisecond on one
// thread, cut into chunks for every thread) and threads.
void BM_RunFixedCosts(benchmark::State& state)
{
    const auto archive = archive999();
    SystemSigns signs;
    for (int n = 1; n <= state.range(0); ++n)
        signs.variable.push_back(2 * n);
    FilterSettings settings;
    settings.formeammesse.fill(true);
    const RunOptions options{.threads = static_cast<int>(state.range(1))};
    for (auto _ : state)
        benchmark::DoNotOptimize(runSystem(signs, archive, settings, options));
}
BENCHMARK(BM_RunFixedCosts)
    ->ArgsProduct({{9, 16}, {1, 8}})
    ->ArgNames({"signs", "threads"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The exact chance levels of a 999-coupon back-test: every possible coupon
// judged against each of the 998 prefixes coupons[0..k-1], k = 1..998.
// Argument 0: the initial panel with every shape ticked (0) or with the three
// archive comparisons narrowed (1); argument 1: threads (0 for all it may
// run on). Target: at most 5 s on 8 threads for either panel.
void BM_ExactChance(benchmark::State& state)
{
    const auto archive = archive999();
    FilterSettings settings;
    settings.formeammesse.fill(true);
    if (state.range(0) == 1) {
        settings.limitifiltri[ConfprecMin] = 1;
        settings.limitifiltri[ConfprecMax] = 3;
        settings.limitifiltri[QuintineMin] = 1;
        settings.limitifiltri[QuintineMax] = 4;
        settings.limitifiltri[ComuniMin] = 1;
        settings.limitifiltri[ComuniMax] = 4;
    }
    ChanceOptions options;
    options.threads = state.range(1) > 0 ? static_cast<int>(state.range(1)) : availableThreads();
    std::int64_t accepted = 0;
    for (auto _ : state) {
        const std::vector<PrefixChance> chances = exactChanceByPrefix(settings, archive, 1, options);
        accepted = chances.back().accepted;
    }
    state.counters["threads"] = options.threads;
    state.counters["last_accepted"] = static_cast<double>(accepted);
}
BENCHMARK(BM_ExactChance)
    ->ArgsProduct({{0, 1}, {1, 8, 0}})
    ->ArgNames({"narrowed", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The run's own walk: sweeps of the climbing position over a base column.
void BM_Enumeration(benchmark::State& state)
{
    const ColumnAssembler assembler(signs31());
    std::int64_t combos = 0;
    for (auto _ : state) {
        std::uint32_t acc = 0;
        forEachSweepIn(assembler, 31, 8, [&](std::uint32_t baseMask, int first, int last) {
            for (int p = first; p <= last; ++p)
                acc += baseMask | assembler.sign(p);
            combos += last - first + 1;
            return true;
        });
        benchmark::DoNotOptimize(acc);
    }
    state.counters["combinations"] = benchmark::Counter(static_cast<double>(combos), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Enumeration)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
