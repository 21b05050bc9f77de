// SPDX-License-Identifier: GPL-3.0-or-later
// ANTEPRIMA FILTRI and GRAFICI ANALISI open where they cover none of the
// controls the player works with, on a screen of 1600 x 1000 (the test's
// offscreen screen), and where the player moved them last.

#include "window_test.h"

#include "archive/lines.h"
#include "sample_archive.h"
#include "ui/filterpanel.h"
#include "ui/numbergrid.h"
#include "ui/toolplace.h"
#include "ui/tools/chartswindow.h"
#include "ui/tools/filterpreview.h"

#include <QChartView>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QtTest>

using namespace trelivo;

namespace {

// The texts a chart draws that the toolkit shortened to "..." for want of room.
QStringList cutShort(const QChartView& view)
{
    QStringList cut;
    for (const QGraphicsItem* item : view.scene()->items()) {
        QString text;
        if (auto* t = dynamic_cast<const QGraphicsTextItem*>(item))
            text = t->toPlainText();
        else if (auto* s = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            text = s->text();
        if (item->isVisible() && (text.contains(QLatin1String("...")) || text.contains(QChar(0x2026))))
            cut << text;
    }
    return cut;
}

} // namespace

class TestToolPlace : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init()
    {
        openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
        if (form_)
            writeArchive(archiveOf(archive999()));
    }
    void cleanup() { closeWindow(); }

    void toolWindowPlaces_data();
    void toolWindowPlaces();
    void toolWindowsCoverNoControl();
    void toolWindowsOpenWhereMoved();
    void maximisedEveryControlWhole();

private:
    // On the screen: the menus, the grid, OK, REIMPOSTA and the filter panel.
    std::vector<QRect> controls() const;
    // Every control in sight lies whole inside its panel and the window,
    // the filter panel with its border.
    void checkWhole() const;
};

std::vector<QRect> TestToolPlace::controls() const
{
    std::vector<QRect> r;
    for (const QWidget* w : {static_cast<const QWidget*>(form_->menuBar()), static_cast<const QWidget*>(form_->grid()),
                             form_->findChild<const QWidget*>(QStringLiteral("Command1")),
                             form_->findChild<const QWidget*>(QStringLiteral("Command2")),
                             static_cast<const QWidget*>(form_->filterPanel())})
        r.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
    return r;
}

void TestToolPlace::toolWindowPlaces_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("expected");
    const QRect screen(0, 0, 1600, 1000);
    // A window of 400 x 300 beside a main window of 650 x 450, with the grid,
    // the menus and the filter panel of a maximised one kept clear.
    QTest::newRow("room on the right") << QRect(100, 100, 650, 450) << QRect(758, 100, 400, 300);
    QTest::newRow("room on the left only") << QRect(1000, 100, 600, 450) << QRect(592, 100, 400, 300);
    QTest::newRow("room below only") << QRect(0, 0, 1600, 500) << QRect(0, 508, 400, 300);
    // Maximised: over its free part, right of the grid and above the filter panel.
    QTest::newRow("maximised") << screen << QRect(1200, 25, 400, 300);
}

void TestToolPlace::toolWindowPlaces()
{
    QFETCH(QRect, main);
    QFETCH(QRect, expected);
    const QRect screen(0, 0, 1600, 1000);
    const bool maximised = main == screen;
    std::vector<QRect> keep;
    if (maximised)
        keep = {QRect(0, 0, 1600, 25), QRect(36, 25, 230, 740), QRect(36, 765, 1527, 235)};
    else
        keep = {main};
    const QRect got = toolWindowPlace(QSize(400, 300), QSize(200, 150), screen, main, keep);
    QCOMPARE(got, expected);
    for (const QRect& k : keep)
        QVERIFY(!got.intersects(k) || !maximised);

    // Too big for the free part: shrunk to it, never over a control.
    if (maximised) {
        const QRect big = toolWindowPlace(QSize(1500, 900), QSize(200, 150), screen, main, keep);
        QVERIFY(!big.isEmpty());
        for (const QRect& k : keep)
            QVERIFY2(!big.intersects(k), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(big.x()).arg(big.y())
                                                     .arg(big.width()).arg(big.height())));
        QCOMPARE(big.size(), QSize(1600 - 266, 765 - 25));
        // No room at all of the least size: nowhere.
        QVERIFY(toolWindowPlace(QSize(400, 300), QSize(1400, 800), screen, main, keep).isEmpty());
    }
}

// The main window maximised, the charts and the preview open: neither
// covers the menus, the grid, OK, REIMPOSTA or the filter panel, nor the
// other, and both stay on the screen.
void TestToolPlace::toolWindowsCoverNoControl()
{
    if (form_->screen()->geometry().size() != QSize(1600, 1000))
        QSKIP("needs the offscreen screen of 1600 x 1000 that ctest sets up");
    form_->showMaximized();
    QTRY_VERIFY(form_->isMaximized());
    menu("TG1");
    menu("FL1");
    menu("ST8");
    menu("ST12");
    auto* charts = form_->findChild<ChartsWindow*>();
    auto* preview = form_->findChild<FilterPreview*>();
    QVERIFY(charts && preview);
    QVERIFY(QTest::qWaitForWindowExposed(charts) && QTest::qWaitForWindowExposed(preview));
    const QRect screen = form_->screen()->availableGeometry();
    for (const QWidget* tool : {static_cast<QWidget*>(charts), static_cast<QWidget*>(preview)}) {
        const QRect at = tool->frameGeometry();
        QVERIFY2(screen.contains(at), qPrintable(tool->objectName()));
        for (const QRect& c : controls())
            QVERIFY2(!at.intersects(c), qPrintable(tool->objectName()));
    }
    QVERIFY(!charts->frameGeometry().intersects(preview->frameGeometry()));

    // Where it fits, the charts' texts are whole, every category.
    for (int c = 0; c < kCategories; ++c) {
        charts->chooser()->setCurrentIndex(c);
        QCoreApplication::processEvents();
        for (const QChartView* view : charts->findChildren<QChartView*>())
            if (view->isVisible())
                QVERIFY2(cutShort(*view).isEmpty(),
                         qPrintable(QStringLiteral("%1: %2").arg(c).arg(cutShort(*view).join(QLatin1Char('|')))));
    }
}

// Moved by the player and closed, a tool window opens where he left it, in
// this session and the next (the place is in the settings file).
void TestToolPlace::toolWindowsOpenWhereMoved()
{
    menu("ST12");
    auto* preview = form_->findChild<FilterPreview*>();
    QVERIFY(preview && QTest::qWaitForWindowExposed(preview));
    const QPoint moved = preview->pos() + QPoint(37, 23);
    preview->move(moved);
    preview->close();
    QTRY_VERIFY(!form_->findChild<FilterPreview*>());
    menu("ST12");
    preview = form_->findChild<FilterPreview*>();
    QVERIFY(preview && QTest::qWaitForWindowExposed(preview));
    QCOMPARE(preview->pos(), moved);
    const QSettings kept(ToolPlace::settingsFile(), QSettings::IniFormat);
    QCOMPARE(kept.value(QStringLiteral("anteprima/posizione")).toRect().topLeft(), moved);
}

void TestToolPlace::checkWhole() const
{
    const QWidget* client = form_->centralWidget();
    for (const QWidget* w : client->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form_.get()) || w->isWindow() || w->objectName().isEmpty())
            continue;
        const QRect inParent(QPoint(0, 0), w->parentWidget()->size());
        QVERIFY2(inParent.contains(w->geometry()),
                 qPrintable(QStringLiteral("%1 leaves %2").arg(w->objectName(), w->parentWidget()->objectName())));
        const QRect inClient(w->mapTo(client, QPoint(0, 0)), w->size());
        QVERIFY2(QRect(QPoint(0, 0), client->size()).contains(inClient),
                 qPrintable(QStringLiteral("%1 at %2 x %3").arg(w->objectName()).arg(client->width()).arg(client->height())));
    }
}

// Maximised on the screen of 1600 x 1000 every control lies whole inside
// the panel it belongs to and inside the window, the filter panel's border
// included; and so at the design size.
void TestToolPlace::maximisedEveryControlWhole()
{
    if (form_->screen()->geometry().size() != QSize(1600, 1000))
        QSKIP("needs the offscreen screen of 1600 x 1000 that ctest sets up");
    form_->showMaximized();
    QTRY_VERIFY(form_->isMaximized());
    menu("TG1");
    form_->findChild<QWidget*>(QStringLiteral("SSPanel3"))->show();
    QCoreApplication::processEvents();
    checkWhole();
    // Restored to the design size of 649 x 428 (the menus take the top).
    form_->showNormal();
    QTRY_VERIFY(!form_->isMaximized());
    form_->resize(649, 428);
    QTRY_COMPARE(form_->size(), QSize(649, 428));
    QCoreApplication::processEvents();
    checkWhole();
}

QTEST_MAIN(TestToolPlace)
#include "tst_toolplace.moc"
