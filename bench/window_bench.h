// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window benchmarks share: the real window on the 999-coupon
// archive, built by the window tests' harness with scripted boxes and a
// recording printer, and the program around the benchmarks.

#include "fake_dialogs.h"
#include "fake_printer.h"
#include "window_harness.h"

#include "archive/lines.h"
#include "ui/form1.h"
#include "sample_archive.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace trelivo {

struct BenchWindow {
    QTemporaryDir dir; // made first, so it outlives the window on its archive
    FakeDialogs dialogs;
    FakePrinter printer;
    std::unique_ptr<Form1> form;

    // Writes the 999 coupons as the archive MIRALTO/ARCHIVIO in `dir`, then
    // builds and shows the window on it. False, with the benchmark skipped,
    // when the file could not be written.
    bool open(benchmark::State& state)
    {
        const QString path = dir.filePath(QStringLiteral("MIRALTO/ARCHIVIO"));
        QByteArray file = " 999 \r\n";
        for (const Column& c : archive999())
            file += QByteArray::fromStdString(couponLine(c)) + "\r\n";
        if (const QString error = writeFileBytes(path, file); !error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return false;
        }
        form = buildWindow(dialogs, printer, path);
        form->show();
        QCoreApplication::processEvents();
        return true;
    }
};

// The benchmarks' main: on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise.
inline int runWindowBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace trelivo
