// SPDX-License-Identifier: GPL-3.0-or-later
// ANTEPRIMA FILTRI on the real window: 31 variable signs (1..31), every
// shape allowed, the 999-coupon archive read by LISTA  ARCHIVIO. Each
// iteration is one click on a bound and the wait until the preview shows
// the new numbers: from the change to the shown result, every column
// counted. Argument: the preview's threads (0 for all it may run on).
// Target: under 30 ms with 8 threads.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "window_bench.h"

#include "system/run.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/numbergrid.h"
#include "ui/tools/filterpreview.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace trelivo;

void BM_PreviewAfterAClick(benchmark::State& state)
{
    // No box is expected on this road: one would be recorded.
    BenchWindow bench;
    if (!bench.open(state))
        return;
    Form1& window = *bench.form;
    FakeDialogs& dialogs = bench.dialogs;
    window.findChild<QAction*>(QStringLiteral("CS2"))->trigger();
    window.findChild<QAction*>(QStringLiteral("TG1"))->trigger();
    for (int i = 0; i < 31; ++i)
        window.grid()->box(i)->click();
    for (int j = 0; j < kShapes; ++j)
        window.filterPanel()->shapeBox(j)->click();
    window.findChild<QAction*>(QStringLiteral("ST12"))->trigger();
    FilterPreview* preview = window.findChild<FilterPreview*>();
    if (!preview || !dialogs.calls.isEmpty()) {
        state.SkipWithError("the preview was not set up");
        return;
    }
    const int threads = state.range(0) > 0 ? int(state.range(0)) : availableThreads();
    preview->setThreads(threads);

    QEventLoop shown;
    QObject::connect(preview, &FilterPreview::resultShown, &shown, &QEventLoop::quit);
    if (preview->isComputing())
        shown.exec();
    // Clicks on the sum's upper bound: 150, 140, .., 70, then 160 again.
    SSCommand* bound = window.filterPanel()->boundButton(SommaMax);
    for (auto _ : state) {
        bound->click();
        shown.exec();
    }
    if (!preview->acceptedText().startsWith(QStringLiteral("colonne accettate: ")))
        state.SkipWithError("the preview shows no count");
    state.counters["threads"] = threads;
}
BENCHMARK(BM_PreviewAfterAClick)->Arg(1)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return trelivo::runWindowBenchmarks(argc, argv); }
