// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_driver.h"

#include "window_harness.h"

#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/statspanel.h"
#include "ui/widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QTest>

namespace trelivo {

// Finds the window's parts by object name, acts on them with mouse clicks or triggered actions,
// and reads lists, captions and counters back as text that a test can compare. Names are checked
// before use, and a failed check returns only from the helper it stands in, so the calling code
// goes on unless it looks at the test's state itself.
void writeArchiveFile(const QString& path, const QByteArray& bytes)
{
    const QString error = writeFileBytes(path, bytes);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QByteArray archiveFileBytes(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which gives empty
    // bytes.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<no file>");
    return f.readAll();
}

void triggerMenu(const QObject& window, const char* name)
{
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY2(action, qPrintable(QStringLiteral("no menu item %1").arg(QLatin1String(name))));
    action->trigger();
}

void clickControl(const QObject& window, const QString& name)
{
    auto* w = window.findChild<QAbstractButton*>(name);
    QVERIFY2(w, qPrintable(name));
    QVERIFY2(w->isVisible(), qPrintable(name + QStringLiteral(" is not visible")));
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

void markNumbers(const QObject& window, std::span<const int> numbers)
{
    clickControl(window, QStringLiteral("Command2"));
    // Box names count from 0, so number 1 clicks SSCheck1(0) and number 32 clicks SSCheck1(31).
    for (int n : numbers)
        clickControl(window, QStringLiteral("SSCheck1(%1)").arg(n - 1));
}

void clickListEntry(Form1& form, int i)
{
    QListWidget* list = form.list1();
    QListWidgetItem* item = list->item(i);
    QVERIFY2(item, qPrintable(QStringLiteral("no list entry %1").arg(i)));
    // The item's rectangle is in viewport coordinates and lies outside the viewport while the row
    // is scrolled away, so scrolling comes before the rectangle is asked for, and the click goes
    // to the viewport.
    list->scrollToItem(item);
    QCoreApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

void showAtDesignSize(Form1& form)
{
    form.setWindowState(Qt::WindowNoState);
    // The window system may apply the new state later, so scale and panel position are polled
    // until they match or time out.
    QTRY_COMPARE(form.layoutScale(), 1.0);
    QTRY_COMPARE(form.centralWidget()->findChild<QWidget*>(QStringLiteral("SSPanel1"))->pos(), QPoint(0, 0));
}

QStringList listEntries(const Form1& form)
{
    QStringList e;
    for (int i = 0; i < form.listCount(); ++i)
        e << form.listEntry(i);
    return e;
}

QString filterPanelCaptions(const Form1& form)
{
    QStringList shown;
    for (int i = 0; i < kBounds; ++i)
        shown << form.filterPanel()->boundButton(i)->caption();
    for (int j = 0; j < kShapes; ++j)
        shown << (form.filterPanel()->shapeBox(j)->isChecked() ? QStringLiteral("x") : QStringLiteral("-"));
    // Bounds come first, then shapes: captions 1 and 5 with one ticked and one clear box would end
    // up as "1 5 x -".
    return shown.join(QLatin1Char(' '));
}

QStringList counterTexts(const Form1& form)
{
    QStringList t;
    for (int i = 0; i < kCategories; ++i)
        t << form.statsPanel()->resultText(i);
    return t;
}

} // namespace trelivo
