// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one place that builds the real window for the window tests and the
// window benchmark: when Form1's constructor takes a new argument, its test
// value is given here and nowhere else. Nothing here uses Qt Test, so the
// benchmark can build its window the same way.

#include "common/numbers.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace trelivo {

class Dialogs;
class Form1;
class LinePrinter;

// The window on the archive at `archivePath`, with the boxes and the printer
// given, not shown yet. `quitHook`, when given, stands in for the end of the
// program; without it the window ends the program as it does for a player.
std::unique_ptr<Form1> buildWindow(Dialogs& dialogs, LinePrinter& printer, const QString& archivePath,
                                   std::function<void()> quitHook = {});

// Writes `bytes` as the whole file at `path`, making its folder first.
// Returns what went wrong, or an empty string.
QString writeFileBytes(const QString& path, const QByteArray& bytes);

// The archive file that holds `coupons`, in their order, as the program
// writes it.
QByteArray archiveOf(const std::vector<Column>& coupons);

} // namespace trelivo
