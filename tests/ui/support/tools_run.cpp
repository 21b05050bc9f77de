// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools_run.h"

#include "fake_dialogs.h"
#include "window_driver.h"
#include "window_harness.h"

#include "archive/lines.h"
#include "sample_archive.h"
#include "system/run.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"

#include <string>

namespace trelivo {

// Takes the window through a run by clicking its controls, and separately has the engine work out
// the same system on the same 30 coupons, so that a test can hold one against the other. The
// archive is written first, then the signs are marked and confirmed, and the shapes are allowed
// before the settings are read for the engine.
std::vector<Column> someCoupons(int count)
{
    std::vector<Column> all = archive999();
    all.resize(std::size_t(count));
    return all;
}

std::vector<Column> runEveryShape(Form1& form, FakeDialogs& dialogs, const QString& archivePath,
                                  const SystemSigns& signs, Dialogs::Answer closing)
{
    using Answer = Dialogs::Answer;
    writeArchiveFile(archivePath, archiveOf(someCoupons(30)));
    triggerMenu(form, "TG1");
    markNumbers(form, signs.variable);
    // Fixed signs take two clicks: sign 5 clicks SSCheck1(4) twice.
    for (int n : signs.fixed) {
        clickControl(form, QStringLiteral("SSCheck1(%1)").arg(n - 1));
        clickControl(form, QStringLiteral("SSCheck1(%1)").arg(n - 1));
    }
    clickControl(form, QStringLiteral("Command1"));
    for (int j = 0; j < kShapes; ++j)
        if (!form.filterPanel()->settings().formeammesse[std::size_t(j)])
            clickControl(form, QStringLiteral("FFF(%1)").arg(j));
    const RunResult expected = runSystem(signs, someCoupons(30), form.filterPanel()->settings());
    // Queued before the click that starts the run, since a question finding an empty queue fails
    // the test.
    for (Answer a : {Answer::Ok, Answer::Ok, Answer::No, closing})
        dialogs.queue(a);
    clickControl(form, QStringLiteral("SSCommand1"));
    return expected.colris;
}

} // namespace trelivo
