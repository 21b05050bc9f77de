// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the preview's window tests share: the real window (WindowTest), the
// system marked on the grid, the panel clicked, the preview opened from its
// menu item, and its numbers checked against the engine counting every
// column of the same system.

#include "archive/lines.h"
#include "common/categories.h"
#include "system/run.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/tools/filterpreview.h"
#include "window_test.h"

#include <QtTest>

#include <numeric>
#include <vector>

namespace trelivo {

using Numbers = std::vector<int>;

inline const std::vector<Column> kSmallArchive = {
    {1, 4, 9, 12, 17, 21, 26, 30},
    {2, 6, 10, 15, 19, 23, 27, 31},
};

inline Numbers upTo(int first, int last)
{
    Numbers v(last - first + 1);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// What the engine counts, every column through the chain.
inline RunResult engineCount(const Numbers& variable, const Numbers& fixed, const FilterSettings& settings,
                             const std::vector<Column>& archive)
{
    const RunOptions options{.threads = 1, .everyColumn = true};
    return runSystem(SystemSigns{fixed, variable}, archive, settings, options);
}

inline QString acceptedText(const RunResult& r, const Numbers& variable, const Numbers& fixed)
{
    const long long size = coltot(int(variable.size()), kColumnSize - int(fixed.size()));
    return QStringLiteral("colonne accettate: %1 su %2").arg(r.colfin).arg(size);
}

class PreviewTest : protected WindowTest<> {
protected:
    void openMainWindow()
    {
        openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
    }

    FilterPreview* preview() const { return form_->findChild<FilterPreview*>(); }

    // GIOCO, REIMPOSTA, one click per variable sign and two per fixed sign;
    // no OK.
    void mark(const Numbers& variable, const Numbers& fixed)
    {
        menu("TG1");
        markNumbers(*form_, variable);
        for (int n : fixed) {
            click(QStringLiteral("SSCheck1(%1)").arg(n - 1));
            click(QStringLiteral("SSCheck1(%1)").arg(n - 1));
        }
    }

    void clickBounds(const Numbers& clicks)
    {
        for (int i : clicks)
            click(QStringLiteral("FF(%1)").arg(i));
    }

    void allowAllShapes()
    {
        for (int j = 0; j < kShapes; ++j)
            click(QStringLiteral("FFF(%1)").arg(j));
    }

    FilterPreview* openPreview()
    {
        menu("ST12");
        FilterPreview* p = preview();
        return p && QTest::qWaitForWindowExposed(p) ? p : nullptr;
    }

    // Once the count is over, the preview's numbers against the engine's.
    void expectCounts(const FilterPreview& p, const Numbers& variable, const Numbers& fixed,
                      const std::vector<Column>& archive)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!p.isComputing(), 20000);
        QVERIFY(!p.busyShown());
        const RunResult r = engineCount(variable, fixed, form_->filterPanel()->settings(), archive);
        QCOMPARE(p.acceptedText(), acceptedText(r, variable, fixed));
        for (int i = 0; i < kCategories; ++i) {
            QCOMPARE(p.nameText(i), QString::fromLatin1(categoryName(i)));
            QCOMPARE(p.rejectedText(i), QString::number(r.elim[i]));
        }
    }
};

} // namespace trelivo

Q_DECLARE_METATYPE(trelivo::Numbers)
