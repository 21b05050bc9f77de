// SPDX-License-Identifier: GPL-3.0-or-later
// The system run through the window against the engine alone, on the
// engine's benchmark system A: 31 variable signs (1..31), initial bounds but
// FF(5) = 4, no shape allowed, 999 coupons. The window run is the player's
// road: the grid and the panel set by clicks, ELABORA with the boxes
// answered by a script (OK, OK, No, RIPROVI), the archive read from its
// file, the captions refreshed and the window repainted while it works.
// The difference between the two is what keeping the window alive costs.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "window_bench.h"

#include "system/run.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/numbergrid.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <bit>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace trelivo;

// Every run asks the same four questions: the signs and the system's size
// (OK, OK), the reduction (No) and the closing question (RIPROVI, so the run
// lists nothing).
constexpr Dialogs::Answer kRunAnswers[] = {Dialogs::Answer::Ok, Dialogs::Answer::Ok, Dialogs::Answer::No,
                                           Dialogs::Answer::Retry};

void BM_EngineAlone(benchmark::State& state)
{
    const std::vector<Column> archive = archive999();
    SystemSigns signs;
    for (int n = 1; n <= 31; ++n)
        signs.variable.push_back(n);
    FilterSettings settings;
    settings.limitifiltri[ComuniMax] = 4;
    std::int64_t columns = 0;
    for (auto _ : state) {
        const RunResult r = runSystem(signs, archive, settings);
        columns += r.taken;
        benchmark::DoNotOptimize(r.colfin);
    }
    state.counters["columns"] = benchmark::Counter(double(columns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_WindowRun(benchmark::State& state)
{
    BenchWindow bench;
    if (!bench.open(state))
        return;
    Form1& window = *bench.form;
    FakeDialogs& dialogs = bench.dialogs;

    window.findChild<QAction*>(QStringLiteral("TG1"))->trigger();
    for (int i = 0; i < 31; ++i)
        window.grid()->box(i)->click();
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    window.filterPanel()->boundButton(ComuniMax)->click();
    if (window.currentGiocata() != 1 || window.filterPanel()->settings().limitifiltri[ComuniMax] != 4) {
        state.SkipWithError("the system was not set up");
        return;
    }
    QCoreApplication::processEvents();

    SSCommand* elabora = window.filterPanel()->elaboraButton();
    const std::int64_t combinations = 7888725;
    std::int64_t columns = 0;
    qsizetype boxes = 0;
    for (auto _ : state) {
        for (Dialogs::Answer a : kRunAnswers)
            dialogs.queue(a);
        elabora->click();
        columns += combinations;
        boxes += dialogs.calls.size();
        dialogs.clear();
    }
    if (boxes != 4 * qsizetype(state.iterations()) || dialogs.unusedAnswers() != 0 || !dialogs.failures.isEmpty())
        state.SkipWithError("the run asked other questions than expected");
    state.counters["columns"] = benchmark::Counter(double(columns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv) { return trelivo::runWindowBenchmarks(argc, argv); }
