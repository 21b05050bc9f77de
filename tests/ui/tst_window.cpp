// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a player meets it: layout and captions at start,
// colours, stacking, accessible names, the menus, the pointer and ESCI.

#include "window_test.h"

#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/widgets.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace trelivo;

// Qt Test finds the private slots through moc and runs them in the order declared, on a fresh
// window each time. QObject has to stay the first base, because moc requires it; the helpers and
// members used below, such as form_, control() and action(), come from WindowTest<>.
class TestWindow : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    // Run before every test and, for a test with a data table, before every row, with cleanup()
    // after it. A test may therefore leave the window in whatever state it likes.
    void init();
    void cleanup();

    void titleAndMaximisedState();
    // A slot ending in _data is not a test: it fills the table, and the slot of the same name
    // without the suffix then runs once for each row. Renaming one of the pair without the other
    // breaks the link.
    void controlsAtStart_data();
    void controlsAtStart();
    void colours_data();
    void colours();
    void stackingOfOverlappingControls();
    void accessibleNames();
    void menus();
    void giocoShowsFilterPanelForGood();
    void pointer();
    void esciEndsTheProgramWritingNothing();
    void esciLeavesTheEventLoop();
};

void TestWindow::init()
{
    // The callback fails any test in which the program ends without being told to. The two ESCI
    // tests replace it through setQuitHook.
    openWindow(QStringLiteral("ARCHIVIO"), [] { QFAIL("the program ended unasked"); });
}

void TestWindow::cleanup() { closeWindow(); }

// ---------------------------------------------------------------- layout

void TestWindow::titleAndMaximisedState()
{
    QCOMPARE(form_->windowTitle(), QStringLiteral("NEW MIRALTO con ZELDA QUARANTA"));
    QVERIFY(form_->windowState() & Qt::WindowMaximized);
    QCOMPARE(proceduraText(form_->procedura()), QString());
    QCOMPARE(form_->currentGiocata(), 0);
    // The list heading tells where the archive is.
    QCOMPARE(form_->label1()->toolTip(), QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath()));

    // Restored to its design size, the window still shows every control
    // whole, down to the last row of the filter panel under the menu bar.
    const QSize maximised = form_->size();
    // The maximised size is kept from before this call, because the window system may carry out
    // the change later. QTRY_VERIFY runs the event loop until the size differs, and only then is
    // the client area measured.
    form_->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(form_->size() != maximised);
    // By the table in controlsAtStart_data, SSPanel3 ends at 328 + 321 = 649 pixels across and
    // SSPanel4 at 312 + 97 = 409 down, so the client area must be at least that large. Hidden
    // controls count too, since a geometry is kept while a widget is hidden.
    const QRect client = form_->centralWidget()->rect();
    for (const char* name : {"SSPanel1", "SSPanel2", "SSPanel3", "SSPanel4", "Command4"})
        QVERIFY2(client.contains(control(name)->geometry()), name);
}

void TestWindow::controlsAtStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // pixels in the parent
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("visible");

    // The figures are given as fifteen times the pixels: SSCheck1(15) has its top at 240 + 240 *
    // 15 = 3840, which becomes 256. The division is in integers, so a new figure should be a
    // multiple of 15 or its remainder is lost.
    auto row = [](const char* name, int l, int t, int wd, int h, const QString& caption, bool visible) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(l / 15, t / 15, wd / 15, h / 15) << caption
                            << visible;
    };
    row("SSPanel1", 0, 0, 1455, 4215, "MIRALTO", true);
    // The index counts from 0 and the caption from 1. The boxes stand in two columns of sixteen, a
    // step of 16 pixels apart and 17 high, so neighbours overlap by one pixel.
    row("SSCheck1(0)", 120, 240, 495, 255, "1", true);
    row("SSCheck1(15)", 120, 240 + 240 * 15, 495, 255, "16", true);
    row("SSCheck1(16)", 720, 240, 495, 255, "17", true);
    row("SSCheck1(31)", 720, 240 + 240 * 15, 495, 255, "32", true);
    row("Command1", 0, 4200, 1455, 255, "OK", true);
    row("Command2", 0, 4440, 1455, 255, "REIMPOSTA", true);
    row("SSPanel2", 1440, 0, 3495, 4695, "PROG.       SCHEDINE  VINCENTI", true);
    // Captions are compared exactly, so the leading blank and the double spaces are part of what
    // is checked.
    row("Label1", 240, 120, 2775, 255, " LISTA  SCHEDINE  VINCENTI", true);
    row("List1", 1680, 360, 3015, 3960, QString(), true);
    row("SSPanel3", 4920, 0, 4815, 4695, "ANALISI  STATISTICA  DEI  FILTRI", false);
    row("SSPanel4", 0, 4680, 9615, 1455, "SELEZIONE  FILTRI", false);
    row("Command4", 1920, 4680, 2295, 375, "FINE  CORREZIONE", false);
    row("SSCommand1", 240, 120, 1095, 255, "ELABORA", false);
}

void TestWindow::controlsAtStart()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, visible);

    QWidget* c = control(qPrintable(name));
    // The window opens maximised while the table holds the design figures, so it is brought to
    // design size before anything is measured. It must also be on screen for the next checks, as
    // isVisible() is true only when every ancestor is shown as well.
    showAtDesignSize(*form_);
    QCOMPARE(c->geometry(), geometry);
    QCOMPARE(c->isVisible(), visible);

    // Stays empty for the list, whose row expects no caption and which is checked for having no
    // items instead. A control of a kind not handled below also leaves it empty, and so fails
    // against any row that has a caption.
    QString shown;
    if (auto* p = qobject_cast<SSPanel*>(c))
        shown = p->caption();
    else if (auto* b = qobject_cast<QAbstractButton*>(c))
        shown = b->text();
    else if (auto* l = qobject_cast<QLabel*>(c))
        shown = l->text();
    else if (auto* list = qobject_cast<QListWidget*>(c))
        QCOMPARE(list->count(), 0);
    QCOMPARE(shown, caption);
}

void TestWindow::colours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background"); // invalid: not checked

    const QColor grey(0xC0, 0xC0, 0xC0);
    const QColor maroon(0x80, 0x00, 0x00);
    QTest::newRow("client") << "client" << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("SSPanel1") << "SSPanel1" << QColor(0x80, 0x40, 0x00) << grey;
    QTest::newRow("SSPanel2") << "SSPanel2" << maroon << grey;
    QTest::newRow("Label1") << "Label1" << maroon << grey;
    QTest::newRow("List1") << "List1" << QColor(0x00, 0x00, 0xFF) << QColor(0xFF, 0xFF, 0xC0);
    QTest::newRow("SSPanel3") << "SSPanel3" << maroon << grey;
    QTest::newRow("SSPanel4") << "SSPanel4" << QColor(Qt::black) << grey;
    QTest::newRow("SSCommand1") << "SSCommand1" << QColor(0x00, 0x00, 0xFF) << QColor();
    // The text colour of a grid box follows the system, so it is computed rather than written out.
    // The invalid QColor() leaves the background unchecked.
    QTest::newRow("SSCheck1(7)") << "SSCheck1(7)" << systemTextColor() << QColor();
}

void TestWindow::colours()
{
    QFETCH(QString, name);
    QFETCH(QColor, text);
    QFETCH(QColor, background);

    QWidget* c = control(qPrintable(name));
    // The colour is read from where each kind of control keeps it: the SS controls have a caption
    // colour of their own, a list draws its items in the Text role, and the rest use WindowText.
    QColor shownText;
    if (auto* p = qobject_cast<SSPanel*>(c))
        shownText = p->captionColor();
    else if (auto* b = qobject_cast<SSCommand*>(c))
        shownText = b->captionColor();
    else if (auto* k = qobject_cast<SSCheck*>(c))
        shownText = k->captionColor();
    else if (qobject_cast<QListWidget*>(c))
        shownText = c->palette().color(QPalette::Text);
    else
        shownText = c->palette().color(QPalette::WindowText);
    QCOMPARE(shownText, text);

    if (background.isValid()) {
        const QPalette::ColorRole role = qobject_cast<QListWidget*>(c) ? QPalette::Base : QPalette::Window;
        QCOMPARE(c->palette().color(role), background);
        // A child widget paints its Window colour only with autoFillBackground set; without it the
        // palette could be right and the colour never seen. The list is exempt, because an item
        // view fills its viewport with Base.
        QVERIFY(c->autoFillBackground() || qobject_cast<QListWidget*>(c));
    }
}

void TestWindow::stackingOfOverlappingControls()
{
    // Choosing TG1 shows the filter panel but leaves Command4 hidden, so Command4 is shown by
    // hand. Both must be visible at once, since childAt() passes over hidden widgets and would
    // otherwise prove nothing about stacking.
    action("TG1")->trigger();
    form_->command4()->show();
    QWidget* client = form_->centralWidget();

    // SSPanel1 lies behind everything, the grid boxes over it.
    const auto controls = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Qt keeps sibling widgets in stacking order from the bottom up, and raise() and lower() move
    // them in that list, so the first child is the lowest.
    QCOMPARE(controls.first(), control("SSPanel1"));
    SSCheck* box3 = gridBox(3);
    QCOMPARE(client->childAt(box3->mapTo(client, box3->rect().center())), static_cast<QWidget*>(box3));

    // Command4 lies over the filter panel and is the one a click reaches.
    const QPoint onCommand4 = form_->command4()->geometry().center();
    // By the start table Command4 covers rows 312 to 336 and SSPanel4 rows 312 to 408, so this
    // point lies in both. childAt() returns the innermost widget there, which may be a part of
    // Command4, hence the second half of the check.
    QWidget* hit = client->childAt(onCommand4);
    QVERIFY2(hit == form_->command4() || form_->command4()->isAncestorOf(hit), "Command4 is covered");

    // List1 lies over SSPanel2.
    QWidget* onList = client->childAt(form_->list1()->geometry().center());
    // A list is a scroll area, so the widget found at its centre is normally its viewport and not
    // the list itself.
    QVERIFY(onList == form_->list1() || form_->list1()->isAncestorOf(onList));
}

// What a screen reader finds: the panels and the list by what they show.
void TestWindow::accessibleNames()
{
    struct Case {
        const char* name;
        QAccessible::Role role;
        QString accessibleName;
    };
    const QList<Case> cases = {
        {"SSPanel1", QAccessible::Pane, "MIRALTO"},
        {"SSPanel3", QAccessible::Pane, "ANALISI  STATISTICA  DEI  FILTRI"},
        {"SSCheck1(9)", QAccessible::CheckBox, "10"},
        {"List1", QAccessible::List, "LISTA  SCHEDINE  VINCENTI"},
        {"Command2", QAccessible::Button, "REIMPOSTA"},
    };
    for (const Case& c : cases) {
        // The interface belongs to Qt's accessibility cache and must not be deleted here.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control(c.name));
        QVERIFY2(a, c.name);
        QCOMPARE(a->role(), c.role);
        // List1 has no caption of its own and is expected to answer with the words of Label1,
        // without that label's leading blank.
        QCOMPARE(a->text(QAccessible::Name), c.accessibleName);
    }

    // A grid box tells its colour, which says a variable sign from a fixed one.
    QWidget* box = control("SSCheck1(4)");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    const QStringList described = {QStringLiteral("rosso, segno variabile"), QStringLiteral("blu, segno fisso"),
                                   QString()};
    // The order is the click cycle of a grid box: the first click makes it red, the second blue,
    // the third clears it. The interface was fetched once, before the clicks, so the description
    // has to follow the state of the box.
    for (const QString& d : described) {
        clickGridBox(4);
        QCOMPARE(a->text(QAccessible::Description), d);
    }
}

void TestWindow::menus()
{
    struct Item {
        const char* name;
        const char* text;
    };
    struct Menu {
        const char* name;
        const char* title;
        QList<Item> items;
    };
    // Menus and items are compared position by position, so their order is checked along with
    // their names and texts. A new menu item needs its entry here at the same place.
    const QList<Menu> expected = {
        {"MENU1", "MIRALTO", {{"TG1", "GIOCO"}, {"TG4", "ESCI"}}},
        {"MENU2",
         "AGGIORNAMENTO",
         {{"AG1", "CREAZIONE ARCHIVIO"}, {"AG2", "INSERIMENTO"}, {"AG3", "VARIAZIONE"}, {"AG4", "CANCELLAZIONE"}}},
        {"MENU3", "CONTROLLO SCHEDINE", {{"CS2", "LISTA  ARCHIVIO"}}},
        {"MENU6", "FILTRI ", {{"FL1", "FILTRAGGIO  ARCHIVIO"}}},
        {"MENU7",
         "STRUMENTI",
         {{"ST1", "IMPORTA ESTRAZIONI…"},
          {"ST2", "ESPORTA COLONNE…"},
          {"ST3", "COPIA COLONNE"},
          {"ST4", "ESPORTA ANALISI…"},
          {"ST5", "SALVA FILTRI…"},
          {"ST6", "CARICA FILTRI…"},
          {"ST7", "VERIFICA FILTRI SULL'ARCHIVIO"},
          {"ST8", "GRAFICI ANALISI"},
          {"ST9", "PROPONI LIMITI…"},
          {"ST10", "RIDUZIONE GARANTITA…"},
          {"ST11", "CONTROLLO VINCITE…"},
          {"ST12", "ANTEPRIMA FILTRI"},
          {"ST13", "VALUTA GIOCATA…"},
          {"ST14", "STATISTICHE NUMERI"}}},
    };

    // Every menu and every item has an Alt+letter mnemonic, distinct within
    // its menu and among the menus; the text is otherwise unchanged.
    const auto plain = [](const QString& text) { return QString(text).remove(QLatin1Char('&')); };
    // A failing QCOMPARE or QVERIFY2 in here returns from the lambda only: the test is marked as
    // failed but menus() carries on with its next line.
    const auto mnemonicsOf = [](const QList<QAction*>& actions) {
        QStringList letters;
        for (const QAction* a : actions) {
            const QString t = a->text();
            QCOMPARE(t.count(QLatin1Char('&')), 1);
            const QChar letter = t.at(t.indexOf(QLatin1Char('&')) + 1);
            QVERIFY2(letter.isLetter(), qPrintable(t));
            // Alt+letter takes no notice of case, so "g" and "G" would clash and are counted as
            // the same letter.
            letters << letter.toUpper();
        }
        // The set drops repeats: two items on G give a set of one against a list of two.
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    };

    const QList<QAction*> bar = form_->menuBar()->actions();
    // The sizes have to agree before the loop, which uses one index for both lists; a mismatch
    // ends the test here.
    QCOMPARE(bar.size(), expected.size());
    mnemonicsOf(bar);
    for (int m = 0; m < expected.size(); ++m) {
        QMenu* menu = bar[m]->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString::fromLatin1(expected[m].name));
        QCOMPARE(plain(menu->title()), QString::fromUtf8(expected[m].title));
        // Separators only group the items.
        QList<QAction*> items = menu->actions();
        // A separator has no mnemonic and no entry in the table, so leaving it in would upset both
        // the count and the letter check.
        items.removeIf([](const QAction* a) { return a->isSeparator(); });
        QCOMPARE(items.size(), expected[m].items.size());
        mnemonicsOf(items);
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->objectName(), QString::fromLatin1(expected[m].items[i].name));
            QCOMPARE(plain(items[i]->text()), QString::fromUtf8(expected[m].items[i].text));
        }
    }
}

void TestWindow::giocoShowsFilterPanelForGood()
{
    action("TG1")->trigger();
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("GIOCO"));
    QVERIFY(form_->filterPanel()->isVisible());
    QVERIFY(form_->filterPanel()->elaboraButton()->isVisible());
    QVERIFY(!control("SSPanel3")->isVisible());
    QVERIFY(!form_->command4()->isVisible());

    // No later command hides it again.
    writeArchive(kThreeCouponArchive);
    // TG1 comes last so that the game is chosen a second time after other commands, and the click
    // on Command2 and on the grid box then happen in that mode.
    for (const char* item : {"CS2", "FL1", "TG1"})
        action(item)->trigger();
    QTest::mouseClick(control("Command2"), Qt::LeftButton);
    clickGridBox(3);
    QVERIFY(form_->filterPanel()->isVisible());
}

// ---------------------------------------------------------------- pointer, end

void TestWindow::pointer()
{
    form_->showHourglass();
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors. Two hourglasses followed by one arrow must leave none, so the
    // window may put at most one on the stack, and an arrow too many must do no harm.
    form_->showHourglass();
    form_->showArrow();
    QVERIFY(QApplication::overrideCursor() == nullptr);
    form_->showArrow();
    QVERIFY(QApplication::overrideCursor() == nullptr);

    form_->showHourglass(); // the window gives it back when it goes
}

void TestWindow::esciEndsTheProgramWritingNothing()
{
    writeArchive(kThreeCouponArchive);
    enterMode(QStringLiteral("inserimento"));
    QVERIFY(form_->command4()->isVisible());
    // Boxes 20 to 27 carry the numbers 21 to 28, the eight numbers of one coupon. The list then
    // holds the three from the archive and this one.
    for (int i = 0; i < 8; ++i)
        clickGridBox(20 + i);
    QTest::mouseClick(control("Command1"), Qt::LeftButton); // a coupon added, not yet written
    QCOMPARE(form_->listCount(), 4);
    // Leaves the insertion for a game with nine numbers marked, so that ESCI meets both an
    // unwritten coupon and a game under way.
    action("TG1")->trigger();
    for (int i = 0; i < 9; ++i)
        clickGridBox(i);
    QTest::mouseClick(control("Command1"), Qt::LeftButton);

    int quits = 0;
    // Takes the place of the failing callback from init(). It only counts, so the program goes on
    // and the test closes the window itself. It refers to a local variable, which is still alive
    // when form_ is destroyed below.
    form_->setQuitHook([&] { ++quits; });
    action("TG4")->trigger();
    QCOMPARE(quits, 1);
    QVERIFY(dialogs_->calls.isEmpty());

    // The window is closed and destroyed before the folder is looked at, so a write made on
    // closing or in a destructor is caught too. Hidden files are listed as well, which would show
    // a temporary file left behind.
    form_->close();
    form_.reset();
    QCOMPARE(archiveBytes(), kThreeCouponArchive);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ARCHIVIO"});
}

void TestWindow::esciLeavesTheEventLoop()
{
    form_->setQuitHook({});
    const std::unique_ptr<Form1> real = anotherWindow(*dialogs_, *printer_); // the hook it is built with
    // Fires only once exec() is running; a quit asked for before the loop starts would have no
    // effect.
    QTimer::singleShot(0, real.get(), [&] { real->findChild<QAction*>("TG4")->trigger(); });
    // A guard against hanging: if ESCI does not end the loop, it ends after five seconds with 99,
    // and the comparison with 0 fails.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
