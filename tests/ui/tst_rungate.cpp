// SPDX-License-Identifier: GPL-3.0-or-later
// No command starts while ELABORA works, by any road: the presses that
// screen readers and voice control send (which call a control's action
// directly and pass by every event filter) as well as mouse and keys. The
// run itself goes on to its normal end, and the boxes it opens answer.

#include "archive/lines.h"
#include "window_test.h"

#include "sample_archive.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/numbergrid.h"
#include "ui/qtdialogs.h"
#include "ui/widgets.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <numeric>
#include <vector>

using namespace trelivo;
using Answer = Dialogs::Answer;

namespace {

// The accessible press of a control, as an assistive tool sends it.
void press(QObject* control)
{
    QVERIFY(control);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(control);
    QVERIFY2(i && i->actionInterface(), qPrintable(control->objectName()));
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// The same for a menu item: its interface is a child of its menu's.
void pressMenuItem(const Form1& form, const char* name)
{
    auto* action = form.findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY2(action, name);
    for (QMenu* menu : form.findChildren<QMenu*>()) {
        QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
        for (int k = 0; m && k < m->childCount(); ++k) {
            QAccessibleInterface* item = m->child(k);
            if (item && item->object() == action && item->actionInterface()) {
                item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
        }
    }
    QFAIL(name);
}

} // namespace

class TestRunGate : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init()
    {
        openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end"); });
    }
    void cleanup() { closeWindow(); }
    void accessiblePressesDuringARunAreDropped();
    void theRunsOwnBoxesAnswer();
    void closeDuringARunIsHeldUntilItEnds();
    void nothingRunsBehindAModalBox();
    void nothingRunsBehindARealBox();

private:
    // GIOCO, every number variable, OK; FF(5) = 4 and every shape allowed, so
    // that most columns are compared with all 999 coupons: a long run.
    void markLongSystem();
};

void TestRunGate::markLongSystem()
{
    writeArchive(archiveOf(archive999()));
    menu("TG1");
    std::vector<int> all(32);
    std::iota(all.begin(), all.end(), 1);
    markNumbers(*form_, all);
    click(QStringLiteral("Command1"));
    QCOMPARE(form_->currentGiocata(), 1);
    click(QStringLiteral("FF(5)"));
    for (int j = 0; j < kShapes; ++j)
        click(QStringLiteral("FFF(%1)").arg(j));
}

void TestRunGate::accessiblePressesDuringARunAreDropped()
{
    markLongSystem();
    const FilterSettings before = form_->filterPanel()->settings();
    const Procedura mode = form_->procedura();
    QStringList menus = {"TG1", "TG4", "AG1", "AG2", "AG3", "AG4", "CS2", "FL1"};
    for (int k = 1; k <= 14; ++k)
        menus << QStringLiteral("ST%1").arg(k);

    QList<QPair<QWidget*, QPalette>> palettes;
    for (QWidget* w : form_->findChildren<QWidget*>())
        palettes.append({w, w->palette()});

    bool pressed = false;
    bool lookKept = true;
    QTimer poke;
    poke.setInterval(1);
    connect(&poke, &QTimer::timeout, this, [&] {
        if (!form_->isEnumerating() || pressed)
            return;
        pressed = true;
        // Disabled, the controls keep the colours of enabled ones.
        for (QWidget* w : {static_cast<QWidget*>(form_->filterPanel()->elaboraButton()),
                           static_cast<QWidget*>(form_->findChild<QPushButton*>(QStringLiteral("Command1"))),
                           static_cast<QWidget*>(form_->findChild<ClickLabel*>(QStringLiteral("FIL(3)")))})
            for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Button})
                lookKept = lookKept && !w->isEnabled()
                           && w->palette().color(QPalette::Disabled, role)
                                  == w->palette().color(QPalette::Active, role);
        press(form_->findChild<SSCheck*>(QStringLiteral("SSCheck1(0)")));
        press(form_->findChild<SSCommand*>(QStringLiteral("FF(0)")));
        press(form_->findChild<SSCheck*>(QStringLiteral("FFF(0)")));
        press(form_->findChild<ClickLabel*>(QStringLiteral("FIL(3)")));
        press(form_->filterPanel()->elaboraButton());
        press(form_->findChild<QPushButton*>(QStringLiteral("Command1")));
        press(form_->findChild<QPushButton*>(QStringLiteral("Command2")));
        for (const QString& m : menus)
            pressMenuItem(*form_, m.toLatin1().constData());
    });
    poke.start();
    // The window is refreshed at every progress call of the run, so the
    // presses come however fast the run is; a run that still ended before
    // the timer fired is done again, with nothing pressed.
    form_->setRunRefreshInterval(0);
    for (int attempt = 0; attempt < 20 && !pressed; ++attempt) {
        dialogs_->clear();
        dialogs_->queue(Answer::Ok);
        dialogs_->queue(Answer::Ok);
        dialogs_->queue(Answer::No);
        dialogs_->queue(Answer::Retry);
        click(QStringLiteral("SSCommand1"));
    }
    poke.stop();
    QVERIFY2(pressed, "no run was refreshed while it worked");

    // A press on a button is carried out a moment later: nothing may come.
    QTest::qWait(300);
    QCOMPARE(dialogs_->texts().size(), 4);
    QCOMPARE(dialogs_->texts().last(), QStringLiteral("ESCI  RIPROVI  o  STAMPI ?"));
    QVERIFY(dialogs_->failures.isEmpty());
    QCOMPARE(form_->grid()->casella(0), 1);
    QVERIFY(form_->filterPanel()->settings().limitifiltri == before.limitifiltri);
    QVERIFY(form_->filterPanel()->settings().formeammesse == before.formeammesse);
    QCOMPARE(form_->procedura(), mode);
    QCOMPARE(form_->listCount(), 0);
    QVERIFY(!form_->isEnumerating());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(w == form_.get() || !w->isVisible() || qobject_cast<QMenu*>(w), qPrintable(w->objectName()));

    QVERIFY(lookKept);
    for (const auto& [w, palette] : palettes)
        QVERIFY2(w->palette() == palette, qPrintable(w->objectName()));

    // Every control and menu item works again, by the same road.
    for (QWidget* w : form_->findChildren<QWidget*>())
        QVERIFY2(w->isEnabled() || !w->isVisible(), qPrintable(w->objectName()));
    for (const QString& m : menus)
        QVERIFY2(form_->findChild<QAction*>(m)->isEnabled(), qPrintable(m));
    pressMenuItem(*form_, "CS2");
    QCOMPARE(form_->listCount(), 999);
    press(form_->findChild<SSCheck*>(QStringLiteral("SSCheck1(0)")));
    QCOMPARE(form_->grid()->casella(0), 2);
}

// With the real boxes: each box of the run opens while the gate is closed
// and takes its answer, and a press on the window meanwhile does nothing.
void TestRunGate::theRunsOwnBoxesAnswer()
{
    QtDialogs real;
    FakePrinter printer;
    const std::unique_ptr<Form1> built = anotherWindow(real, printer, [] { QFAIL("the program must not end"); });
    Form1& window = *built;
    showWindow(window);
    triggerMenu(window, "TG1");
    markNumbers(window, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9});
    clickControl(window, QStringLiteral("Command1"));

    QStringList answered;
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QVERIFY2(box->isEnabled(), qPrintable(box->text()));
        press(window.findChild<ClickLabel*>(QStringLiteral("FIL(0)")));
        pressMenuItem(window, "CS2");
        answered << box->text();
        for (const QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::No, QMessageBox::Ignore})
            if (QAbstractButton* button = box->button(b)) {
                button->click();
                return;
            }
    });
    answer.start();
    clickControl(window, QStringLiteral("SSCommand1"));
    answer.stop();
    // Counts and size, the missing archive, the reduction, the closing
    // question: each answered, none opened by the presses.
    QCOMPARE(answered.size(), 5);
    QCOMPARE(answered.last(), QStringLiteral("ESCI  RIPROVI  o  STAMPI ?"));
    // The closing steps ran: nine columns, each printed or counted.
    int counted = 0;
    for (const QString& t : counterTexts(window))
        counted += t.toInt();
    QCOMPARE(counted + printer.lines.size(), 9);
    QCOMPARE(window.listCount(), printer.lines.size());
    QVERIFY(!QApplication::activeModalWidget());
}

// The title bar's button, Alt+F4 or a close event during a run: the run goes
// on to its end, its boxes answer, then the window closes as a close does,
// without writing the archive and without ESCI.
void TestRunGate::closeDuringARunIsHeldUntilItEnds()
{
    writeArchive(archiveOf(archive999()));
    const QByteArray archive = archiveBytes();
    menu("TG1");
    markNumbers(*form_, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    click(QStringLiteral("Command1"));
    bool asked = false;
    bool stillOpen = false;
    // As the enumeration starts: the window system's close, then a program's.
    connect(form_.get(), &Form1::enumerationStarted, this, [&] {
        asked = true;
        QCloseEvent fromTheWindowSystem;
        QCoreApplication::sendEvent(form_->windowHandle(), &fromTheWindowSystem);
        form_->close();
        QCoreApplication::processEvents();
        stillOpen = form_->isVisible();
    });
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::No);
    dialogs_->queue(Answer::Retry);
    click(QStringLiteral("SSCommand1"));
    QVERIFY(asked);
    QVERIFY(stillOpen);
    // The run went to its end: the closing question was asked and answered.
    QCOMPARE(dialogs_->texts().last(), QStringLiteral("ESCI  RIPROVI  o  STAMPI ?"));
    QVERIFY(dialogs_->failures.isEmpty());
    QTRY_VERIFY(!form_->isVisible());
    QCOMPARE(archiveBytes(), archive);
}

// While a box of the window is open (the fake answers only after running
// whileOpen), presses on the window's controls and menu items by an
// assistive tool do nothing: ELABORA with a confirmed system starts no run.
void TestRunGate::nothingRunsBehindAModalBox()
{
    menu("TG1");
    markNumbers(*form_, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9});
    click(QStringLiteral("Command1"));
    QCOMPARE(form_->currentGiocata(), 1);
    int presses = 0;
    dialogs_->whileOpen = [&] {
        if (presses++ > 0)
            return;
        press(form_->filterPanel()->elaboraButton());
        press(form_->findChild<SSCheck*>(QStringLiteral("SSCheck1(20)")));
        press(form_->findChild<SSCommand*>(QStringLiteral("FF(0)")));
        pressMenuItem(*form_, "CS2");
        pressMenuItem(*form_, "TG4");
        QCoreApplication::processEvents();
    };
    // INSERIMENTO outside "lista-archivio": one information box.
    menu("AG2");
    dialogs_->whileOpen = nullptr;
    QTest::qWait(100);
    QCOMPARE(dialogs_->texts().size(), 1);
    QVERIFY(dialogs_->texts().at(0).contains(QStringLiteral("LISTA ARCHIVIO")));
    QCOMPARE(form_->grid()->casella(20), 0);
    QCOMPARE(form_->filterPanel()->boundButton(0)->caption(), QStringLiteral("0"));
    QCOMPARE(form_->listCount(), 0);
    // The box closed, every road works again.
    dialogs_->clear();
    press(form_->findChild<SSCheck*>(QStringLiteral("SSCheck1(20)")));
    QCOMPARE(form_->grid()->casella(20), 1);
    dialogs_->queue(Answer::Cancel);
    dialogs_->queue(Answer::No);
    dialogs_->queue(Answer::Retry);
    press(form_->filterPanel()->elaboraButton());
    QTRY_COMPARE(dialogs_->texts().size(), 3);
    QVERIFY(dialogs_->texts().at(0).startsWith(QStringLiteral("segni generati")));
}

// The same with the real box of the program: an accessible press on ELABORA
// while "questa procedura può essere aperta solo dopo…" is on screen.
void TestRunGate::nothingRunsBehindARealBox()
{
    QtDialogs real;
    FakePrinter printer;
    const std::unique_ptr<Form1> built = anotherWindow(real, printer, [] { QFAIL("the program must not end"); });
    Form1& window = *built;
    showWindow(window);
    triggerMenu(window, "TG1");
    markNumbers(window, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9});
    clickControl(window, QStringLiteral("Command1"));

    QStringList seen;
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen << box->text();
        if (seen.size() == 1) {
            press(window.filterPanel()->elaboraButton());
            pressMenuItem(window, "FL1");
            return; // a press is carried out a moment later: wait for it
        }
        box->button(QMessageBox::Ok)->click();
    });
    answer.start();
    triggerMenu(window, "AG3");
    answer.stop();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0), seen.at(1));
    QVERIFY(seen.at(0).contains(QStringLiteral("LISTA ARCHIVIO")));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!window.isEnumerating());
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("SSPanel3"))->isVisible());
}

QTEST_MAIN(TestRunGate)
#include "tst_rungate.moc"
