// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the STRUMENTI window tests start from: the first coupons of the
// sample archive written as an archive file, and a real run of a system
// whose accepted columns the tools then take.

#include "common/numbers.h"
#include "system/enumeration.h"
#include "ui/dialogs.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace trelivo {

class Form1;
class FakeDialogs;

// The first `count` coupons of the sample archive of 999.
std::vector<Column> someCoupons(int count);

// The first 30 coupons written as the archive at `archivePath`, `signs`
// confirmed on the grid, every shape allowed, and a run whose closing
// question (ESCI RIPROVI o STAMPI) gets `closing`. The columns the engine
// accepts on the same system, in their order.
std::vector<Column> runEveryShape(Form1& form, FakeDialogs& dialogs, const QString& archivePath,
                                  const SystemSigns& signs, Dialogs::Answer closing);

} // namespace trelivo
