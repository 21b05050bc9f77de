// The main window as a player meets it: layout and captions at start, the
// menus, the modes and their gates, the number grid with its click cycle,
// REIMPOSTA and OK in play mode, and ESCI.

#include "window_test.h"

#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/numbergrid.h"
#include "ui/statspanel.h"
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
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace trelivo;

namespace {

using Colour = NumberGrid::BoxColour;

const QString kGateText = QStringLiteral(
    "***  ATTENZIONE  *** questa procedura può essere aperta solo dopo avere eseguito la "
    "procedura LISTA ARCHIVIO");
const QString kListText = QStringLiteral(
    "***  ATTENZIONE  *** la LISTA si attiva solo dopo che\rche sia stata abilitata una delle "
    "operazioni \rdisponibili nel MENU AGIORNAMENTO");
const QString kSystemText = QStringLiteral(
    "***  ATTEMZIONE  *** IL SISTEMA deve essere impostato marcando PIU' DI 8 CASELLE");

// What a player sees of one box.
struct BoxLook {
    bool marked;
    Colour colour;
    int state;
};

QString describe(const BoxLook& b)
{
    static const char* const names[] = {"text colour", "red", "blue"};
    return QStringLiteral("%1, %2, state %3")
        .arg(b.marked ? "marked" : "unmarked")
        .arg(names[int(b.colour)])
        .arg(b.state);
}

// The leftover states come from the program actions an archive pick uses.
enum class Setup { Empty, Variable, Fixed, MarkedByPick, RedUnmarkedByPick, BlueUnmarkedByPick };

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(BoxLook)

class TestWindow : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleAndMaximisedState();
    void controlsAtStart_data();
    void controlsAtStart();
    void colours_data();
    void colours();
    void stackingOfOverlappingControls();
    void accessibleNames();
    void menus();
    void giocoShowsFilterPanelForGood();

    void clickCycle_data();
    void clickCycle();
    void clickCycleLeavesOtherBoxesAlone();
    void reimpostaEmptiesGrid();
    void okInGioco_data();
    void okInGioco();
    void okInGiocoKeepsGiocataOnceSet();
    void okOutsideGiocoDoesNothing();

    void archiveCommandsNeedListing_data();
    void archiveCommandsNeedListing();
    void archiveCommandsOpenAfterListing_data();
    void archiveCommandsOpenAfterListing();
    void listClickNeedsArchiveMode();
    void doubleClickPicksOnce();
    void heldKeyPicksOnce();
    void listClickGateByMode_data();
    void listClickGateByMode();
    void okEmptiesControlloInEveryMode_data();
    void okEmptiesControlloInEveryMode();
    void archiveEditInProgressInEachMode_data();
    void archiveEditInProgressInEachMode();
    void listHelpers();

    void pointer();
    void esciEndsTheProgramWritingNothing();
    void esciLeavesTheEventLoop();

private:
    QAction* action(const char* name) const;
    SSCheck* box(int i) const;
    void clickBox(int i, int times = 1);
    BoxLook look(int i) const;
    void prepare(int i, Setup s);
    QWidget* control(const char* name) const;
    void writeThreeCoupons();
    void enterMode(const QString& mode);

};

void TestWindow::init()
{
    openWindow(QStringLiteral("ARCHIVIO"), [] { QFAIL("the program ended unasked"); });
}

void TestWindow::cleanup()
{
    closeWindow();
}

QAction* TestWindow::action(const char* name) const
{
    auto* a = form_->findChild<QAction*>(QString::fromLatin1(name));
    if (!a)
        qFatal("no menu item %s", name);
    return a;
}

QWidget* TestWindow::control(const char* name) const
{
    auto* c = form_->findChild<QWidget*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

SSCheck* TestWindow::box(int i) const
{
    return form_->findChild<SSCheck*>(QStringLiteral("SSCheck1(%1)").arg(i));
}

// A click on the box's tick, as a player makes it.
void TestWindow::clickBox(int i, int times)
{
    SSCheck* b = box(i);
    for (int k = 0; k < times; ++k)
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(7, b->height() / 2));
}

BoxLook TestWindow::look(int i) const
{
    return {form_->grid()->isMarked(i), form_->grid()->colour(i), form_->grid()->casella(i)};
}

void TestWindow::prepare(int i, Setup s)
{
    switch (s) {
    case Setup::Empty:
        break;
    case Setup::Variable:
        clickBox(i);
        break;
    case Setup::Fixed:
        clickBox(i, 2);
        break;
    case Setup::MarkedByPick:
        form_->grid()->markBox(i);
        break;
    case Setup::RedUnmarkedByPick:
        clickBox(i);
        form_->grid()->unmarkAll();
        break;
    case Setup::BlueUnmarkedByPick:
        clickBox(i, 2);
        form_->grid()->unmarkAll();
        break;
    }
}

const QByteArray kThreeCoupons = " 3 \r\n1__2__3__4__5__6__7__8__\r\n3__7__12_15_20_24_28_32_\r\n"
                                 "9__10_17_18_25_26_31_32_\r\n";

void TestWindow::writeThreeCoupons()
{
    writeArchive(kThreeCoupons);
}

// Reaches a mode the way a player does; the archive modes start from a
// listing of a three-coupon archive.
void TestWindow::enterMode(const QString& mode)
{
    if (mode == QLatin1String("GIOCO")) {
        action("TG1")->trigger();
    } else if (mode == QLatin1String("CREAARK")) {
        action("AG1")->trigger(); // no file yet: no warnings
    } else if (!mode.isEmpty()) {
        writeThreeCoupons();
        action("CS2")->trigger();
        if (mode == QLatin1String("inserimento"))
            action("AG2")->trigger();
        else if (mode == QLatin1String("correzione"))
            action("AG3")->trigger();
        else if (mode == QLatin1String("cancellazione"))
            action("AG4")->trigger();
    }
    QCOMPARE(proceduraText(form_->procedura()), mode);
}

// ---------------------------------------------------------------- layout

void TestWindow::titleAndMaximisedState()
{
    QCOMPARE(form_->windowTitle(), QStringLiteral("NEW MIRALTO con ZELDA QUARANTA"));
    QVERIFY(form_->windowState() & Qt::WindowMaximized);
    QCOMPARE(proceduraText(form_->procedura()), QString());
    QCOMPARE(form_->statoGiocata(), 0);
    // The list heading tells where the archive is.
    QCOMPARE(form_->label1()->toolTip(), QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath()));

    // Restored to its design size, the window still shows every control
    // whole, down to the last row of the filter panel under the menu bar.
    const QSize maximised = form_->size();
    form_->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(form_->size() != maximised);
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

    auto row = [](const char* name, int l, int t, int wd, int h, const QString& caption, bool visible) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(l / 15, t / 15, wd / 15, h / 15)
                            << caption << visible;
    };
    row("SSPanel1", 0, 0, 1455, 4215, "MIRALTO", true);
    row("SSCheck1(0)", 120, 240, 495, 255, "1", true);
    row("SSCheck1(15)", 120, 240 + 240 * 15, 495, 255, "16", true);
    row("SSCheck1(16)", 720, 240, 495, 255, "17", true);
    row("SSCheck1(31)", 720, 240 + 240 * 15, 495, 255, "32", true);
    row("Command1", 0, 4200, 1455, 255, "OK", true);
    row("Command2", 0, 4440, 1455, 255, "REIMPOSTA", true);
    row("SSPanel2", 1440, 0, 3495, 4695, "PROG.       SCHEDINE  VINCENTI", true);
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
    showAtDesignSize(*form_);
    QCOMPARE(c->geometry(), geometry);
    QCOMPARE(c->isVisible(), visible);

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
    QTest::newRow("SSCheck1(7)") << "SSCheck1(7)" << systemTextColor() << QColor();
}

void TestWindow::colours()
{
    QFETCH(QString, name);
    QFETCH(QColor, text);
    QFETCH(QColor, background);

    QWidget* c = control(qPrintable(name));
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
        QVERIFY(c->autoFillBackground() || qobject_cast<QListWidget*>(c));
    }
}

void TestWindow::stackingOfOverlappingControls()
{
    action("TG1")->trigger();
    form_->command4()->show();
    QWidget* client = form_->centralWidget();

    // SSPanel1 lies behind everything, the grid boxes over it.
    const auto controls = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.first(), control("SSPanel1"));
    QCOMPARE(client->childAt(box(3)->mapTo(client, box(3)->rect().center())), static_cast<QWidget*>(box(3)));

    // Command4 lies over the filter panel and is the one a click reaches.
    const QPoint onCommand4 = form_->command4()->geometry().center();
    QWidget* hit = client->childAt(onCommand4);
    QVERIFY2(hit == form_->command4() || form_->command4()->isAncestorOf(hit), "Command4 is covered");

    // List1 lies over SSPanel2.
    QWidget* onList = client->childAt(form_->list1()->geometry().center());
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
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control(c.name));
        QVERIFY2(a, c.name);
        QCOMPARE(a->role(), c.role);
        QCOMPARE(a->text(QAccessible::Name), c.accessibleName);
    }

    // A grid box tells its colour, which says a variable sign from a fixed one.
    QWidget* box = control("SSCheck1(4)");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    const QStringList described = {QStringLiteral("rosso, segno variabile"), QStringLiteral("blu, segno fisso"),
                                   QString()};
    for (const QString& d : described) {
        clickBox(4);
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
    const QList<Menu> expected = {
        {"MENU1", "MIRALTO", {{"TG1", "GIOCO"}, {"TG4", "ESCI"}}},
        {"MENU2", "AGGIORNAMENTO",
         {{"AG1", "CREAZIONE ARCHIVIO"}, {"AG2", "INSERIMENTO"}, {"AG3", "VARIAZIONE"},
          {"AG4", "CANCELLAZIONE"}}},
        {"MENU3", "CONTROLLO SCHEDINE", {{"CS2", "LISTA  ARCHIVIO"}}},
        {"MENU6", "FILTRI ", {{"FL1", "FILTRAGGIO  ARCHIVIO"}}},
        {"MENU7", "STRUMENTI",
         {{"ST1", "IMPORTA ESTRAZIONI…"}, {"ST2", "ESPORTA COLONNE…"}, {"ST3", "COPIA COLONNE"},
          {"ST4", "ESPORTA ANALISI…"}, {"ST5", "SALVA FILTRI…"}, {"ST6", "CARICA FILTRI…"},
          {"ST7", "VERIFICA FILTRI SULL'ARCHIVIO"}, {"ST8", "GRAFICI ANALISI"}, {"ST9", "PROPONI LIMITI…"},
          {"ST10", "RIDUZIONE GARANTITA…"}, {"ST11", "CONTROLLO VINCITE…"}, {"ST12", "ANTEPRIMA FILTRI"}}},
    };

    // Every menu and every item has an Alt+letter mnemonic, distinct within
    // its menu and among the menus; the text is otherwise unchanged.
    const auto plain = [](const QString& text) { return QString(text).remove(QLatin1Char('&')); };
    const auto mnemonicsOf = [](const QList<QAction*>& actions) {
        QStringList letters;
        for (const QAction* a : actions) {
            const QString t = a->text();
            QCOMPARE(t.count(QLatin1Char('&')), 1);
            const QChar letter = t.at(t.indexOf(QLatin1Char('&')) + 1);
            QVERIFY2(letter.isLetter(), qPrintable(t));
            letters << letter.toUpper();
        }
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    };

    const QList<QAction*> bar = form_->menuBar()->actions();
    QCOMPARE(bar.size(), expected.size());
    mnemonicsOf(bar);
    for (int m = 0; m < expected.size(); ++m) {
        QMenu* menu = bar[m]->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString::fromLatin1(expected[m].name));
        QCOMPARE(plain(menu->title()), QString::fromUtf8(expected[m].title));
        // Separators only group the items.
        QList<QAction*> items = menu->actions();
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
    writeThreeCoupons();
    for (const char* item : {"CS2", "FL1", "TG1"})
        action(item)->trigger();
    QTest::mouseClick(control("Command2"), Qt::LeftButton);
    clickBox(3);
    QVERIFY(form_->filterPanel()->isVisible());
}

// ---------------------------------------------------------------- the grid

void TestWindow::clickCycle_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<BoxLook>("before");
    QTest::addColumn<BoxLook>("afterOne");
    QTest::addColumn<BoxLook>("afterTwo");

    const BoxLook empty{false, Colour::System, 0};
    const BoxLook variable{true, Colour::Red, 1};
    const BoxLook fixed{true, Colour::Blue, 2};

    QTest::newRow("empty -> variable -> fixed") << Setup::Empty << empty << variable << fixed;
    QTest::newRow("variable -> fixed -> empty") << Setup::Variable << variable << fixed << empty;
    QTest::newRow("fixed -> empty -> variable") << Setup::Fixed << fixed << empty << variable;
    QTest::newRow("marked in text colour by a pick: unmarked first")
        << Setup::MarkedByPick << BoxLook{true, Colour::System, 0} << empty << variable;
    QTest::newRow("red unmarked by a pick: marked red, then fixed")
        << Setup::RedUnmarkedByPick << BoxLook{false, Colour::Red, 1} << variable << fixed;
    QTest::newRow("blue unmarked by a pick: marked blue, then empty")
        << Setup::BlueUnmarkedByPick << BoxLook{false, Colour::Blue, 2} << fixed << empty;
}

void TestWindow::clickCycle()
{
    QFETCH(Setup, setup);
    QFETCH(BoxLook, before);
    QFETCH(BoxLook, afterOne);
    QFETCH(BoxLook, afterTwo);

    for (int i : {0, 20, 31}) {
        prepare(i, setup);
        QCOMPARE(describe(look(i)), describe(before));
        clickBox(i);
        QCOMPARE(describe(look(i)), describe(afterOne));
        clickBox(i);
        QCOMPARE(describe(look(i)), describe(afterTwo));
        QCOMPARE(box(i)->text(), QString::number(i + 1));
        QCOMPARE(box(i)->captionColor(), afterTwo.colour == Colour::Red    ? NumberGrid::red()
                                         : afterTwo.colour == Colour::Blue ? NumberGrid::blue()
                                                                           : systemTextColor());
    }
    QVERIFY(dialogs_->calls.isEmpty());
}

void TestWindow::clickCycleLeavesOtherBoxesAlone()
{
    clickBox(4);
    clickBox(5, 2);
    clickBox(4);
    QCOMPARE(describe(look(4)), describe({true, Colour::Blue, 2}));
    QCOMPARE(describe(look(5)), describe({true, Colour::Blue, 2}));
    for (int i = 0; i < 32; ++i)
        if (i != 4 && i != 5)
            QCOMPARE(describe(look(i)), describe({false, Colour::System, 0}));
    QCOMPARE(form_->grid()->markedNumbers(), (std::vector<int>{5, 6}));
}

void TestWindow::reimpostaEmptiesGrid()
{
    action("TG1")->trigger();
    for (int i = 0; i < 9; ++i)
        clickBox(i, 1 + i % 2);
    form_->grid()->markBox(30);
    clickBox(12);
    form_->grid()->unmarkAll(); // boxes left unmarked in red and in blue
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(form_->statoGiocata(), 0); // nothing marked any more

    for (int i = 13; i < 22; ++i)
        clickBox(i);
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(form_->statoGiocata(), 1);

    QTest::mouseClick(control("Command2"), Qt::LeftButton);
    for (int i = 0; i < 32; ++i)
        QCOMPARE(describe(look(i)), describe({false, Colour::System, 0}));
    QCOMPARE(form_->statoGiocata(), 1);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("GIOCO"));
    QCOMPARE(dialogs_->texts(), QStringList{kSystemText});
}

void TestWindow::okInGioco_data()
{
    QTest::addColumn<QList<int>>("clicks");   // clicks per box, from box 0 on
    QTest::addColumn<QList<int>>("picked");   // boxes marked by a program action
    QTest::addColumn<int>("giocata");

    QTest::newRow("nothing marked") << QList<int>{} << QList<int>{} << 0;
    QTest::newRow("8 red and blue") << QList<int>{1, 2, 1, 2, 1, 2, 1, 2} << QList<int>{} << 0;
    QTest::newRow("8 all fixed") << QList<int>{2, 2, 2, 2, 2, 2, 2, 2} << QList<int>{} << 0;
    QTest::newRow("9 red and blue") << QList<int>{1, 2, 1, 2, 1, 2, 1, 2, 1} << QList<int>{} << 1;
    QTest::newRow("8 clicked, 1 from a pick") << QList<int>{1, 1, 1, 1, 1, 1, 2, 2} << QList<int>{25} << 1;
    QTest::newRow("7 clicked, 1 from a pick") << QList<int>{1, 1, 1, 1, 1, 1, 2} << QList<int>{25} << 0;
    QTest::newRow("32 variable") << QList<int>(32, 1) << QList<int>{} << 1;
}

void TestWindow::okInGioco()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, picked);
    QFETCH(int, giocata);

    action("TG1")->trigger();
    for (int i = 0; i < clicks.size(); ++i)
        clickBox(i, clicks[i]);
    for (int i : picked)
        form_->grid()->markBox(i);
    const std::vector<int> before = form_->grid()->markedNumbers();

    QTest::mouseClick(control("Command1"), Qt::LeftButton);

    QCOMPARE(form_->statoGiocata(), giocata);
    if (giocata) {
        QVERIFY(dialogs_->calls.isEmpty());
    } else {
        QCOMPARE(dialogs_->calls.size(), 1);
        QCOMPARE(dialogs_->calls[0].kind, Dialogs::Kind::OkInformation);
        QCOMPARE(dialogs_->calls[0].text, kSystemText);
        QCOMPARE(form_->ultimoMessaggio(), kSystemText);
    }
    QCOMPARE(form_->grid()->markedNumbers(), before);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("GIOCO"));
    QCOMPARE(form_->statoControllo(), QString());
}

void TestWindow::okInGiocoKeepsGiocataOnceSet()
{
    action("TG1")->trigger();
    for (int i = 0; i < 9; ++i)
        clickBox(i);
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(form_->statoGiocata(), 1);

    clickBox(0, 2); // back to 8 marked
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(dialogs_->texts(), QStringList{kSystemText});
    QCOMPARE(form_->statoGiocata(), 1);
}

void TestWindow::okOutsideGiocoDoesNothing()
{
    for (int i = 0; i < 9; ++i)
        clickBox(i);
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(form_->statoGiocata(), 0);
    QCOMPARE(proceduraText(form_->procedura()), QString());
    QCOMPARE(form_->statoControllo(), QString());
    QVERIFY(dialogs_->calls.isEmpty());
    QCOMPARE(form_->grid()->markedCount(), 9);
}

// ---------------------------------------------------------------- gates

void TestWindow::archiveCommandsNeedListing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("afterGioco");
    for (const char* item : {"AG2", "AG3", "AG4"}) {
        QTest::addRow("%s at start", item) << QString::fromLatin1(item) << false;
        QTest::addRow("%s in GIOCO", item) << QString::fromLatin1(item) << true;
    }
}

void TestWindow::archiveCommandsNeedListing()
{
    QFETCH(QString, item);
    QFETCH(bool, afterGioco);

    if (afterGioco)
        action("TG1")->trigger();
    const QString mode = proceduraText(form_->procedura());

    action(qPrintable(item))->trigger();

    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, Dialogs::Kind::OkInformation);
    QCOMPARE(dialogs_->calls[0].text, kGateText);
    QCOMPARE(proceduraText(form_->procedura()), mode);
    QVERIFY(!form_->command4()->isVisible());
}

void TestWindow::archiveCommandsOpenAfterListing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("fine");
    QTest::newRow("INSERIMENTO") << "AG2" << "inserimento" << "FINE INSERIMENTO";
    QTest::newRow("VARIAZIONE") << "AG3" << "correzione" << "FINE VARIAZIONI";
    QTest::newRow("CANCELLAZIONE") << "AG4" << "cancellazione" << "FINE CANCELLAZIONE";
}

void TestWindow::archiveCommandsOpenAfterListing()
{
    QFETCH(QString, item);
    QFETCH(QString, mode);
    QFETCH(QString, fine);

    enterMode(QStringLiteral("lista-archivio"));
    action(qPrintable(item))->trigger();
    QVERIFY(dialogs_->calls.isEmpty());
    QCOMPARE(proceduraText(form_->procedura()), mode);
    QVERIFY(form_->command4()->isVisible());
    QCOMPARE(form_->command4()->text(), fine);

    // Once open, the same command (or another) needs a new listing.
    for (const char* again : {"AG2", "AG3", "AG4"})
        action(again)->trigger();
    QCOMPARE(dialogs_->texts(), QStringList(3, kGateText));
    QCOMPARE(proceduraText(form_->procedura()), mode);
    QCOMPARE(form_->command4()->text(), fine);
}

void TestWindow::listClickNeedsArchiveMode()
{
    form_->setListEntry(0, QStringLiteral("1___*_1__2__3__4__5__6__7__8__"));
    form_->setListEntry(1, QStringLiteral("2___*_9__10_11_12_13_14_15_16_"));
    auto clickEntry = [this](int row) {
        QListWidget* list = form_->list1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    };

    clickEntry(1);
    action("TG1")->trigger();
    clickEntry(0);
    // Enter on the current entry counts as a click; the arrow keys do not.
    form_->list1()->setFocus();
    QTest::keyClick(form_->list1(), Qt::Key_Down);
    QTest::keyClick(form_->list1(), Qt::Key_Return);

    QCOMPARE(dialogs_->calls.size(), 3);
    for (const auto& c : dialogs_->calls) {
        QCOMPARE(c.kind, Dialogs::Kind::OkInformation);
        QCOMPARE(c.text, kListText);
    }
    QCOMPARE(form_->listCount(), 2);
    QCOMPARE(form_->grid()->markedCount(), 0);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("GIOCO"));
}

// In "cancellazione" every pick deletes an entry: a double click is one pick.
void TestWindow::doubleClickPicksOnce()
{
    enterMode(QStringLiteral("cancellazione"));
    QListWidget* list = form_->list1();
    QCOMPARE(list->count(), 3);
    const QString third = form_->listEntry(2);

    // What the window gets from a double click: press, release, then the
    // double-click press and its release.
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QWidget* vp = list->viewport();
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    QCOMPARE(list->count(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(list->count(), 1);
    QCOMPARE(form_->listEntry(0), third);
    QVERIFY(dialogs_->calls.isEmpty());
}

// Holding Return down repeats the key press: in "cancellazione" the repeats
// must not delete one coupon each; a new press picks again.
void TestWindow::heldKeyPicksOnce()
{
    enterMode(QStringLiteral("cancellazione"));
    QListWidget* list = form_->list1();
    list->setFocus();
    list->setCurrentRow(0);
    const QString second = form_->listEntry(1);
    const QString third = form_->listEntry(2);
    auto press = [list](bool repeat) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QApplication::sendEvent(list, &e);
    };

    for (bool repeat : {false, true, true, true})
        press(repeat);
    QCOMPARE(list->count(), 2);
    QCOMPARE(form_->listEntry(0), second);
    QCOMPARE(form_->statoTotsk(), 2);

    list->setCurrentRow(0);
    press(false);
    QCOMPARE(list->count(), 1);
    QCOMPARE(form_->listEntry(0), third);
    QVERIFY(dialogs_->calls.isEmpty());
}

void TestWindow::listClickGateByMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("open");
    QTest::newRow("lista-archivio") << "lista-archivio" << false;
    QTest::newRow("CREAARK") << "CREAARK" << false;
    QTest::newRow("inserimento") << "inserimento" << true;
    QTest::newRow("correzione") << "correzione" << true;
    QTest::newRow("cancellazione") << "cancellazione" << true;
}

void TestWindow::listClickGateByMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, open);

    enterMode(mode);
    if (form_->listCount() == 0)
        form_->setListEntry(0, QStringLiteral("1___*_1__2__3__4__5__6__7__8__"));
    QListWidget* list = form_->list1();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());

    if (open) {
        QVERIFY2(!dialogs_->texts().contains(kListText), "the list refused a click in an archive mode");
    } else {
        QCOMPARE(dialogs_->texts(), QStringList{kListText});
        QCOMPARE(form_->listEntry(0), QStringLiteral("1___*_1__2__3__4__5__6__7__8__"));
        QCOMPARE(form_->grid()->markedCount(), 0);
    }
    QCOMPARE(proceduraText(form_->procedura()), mode);
}

void TestWindow::okEmptiesControlloInEveryMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("marked");
    QTest::addColumn<QStringList>("messages");

    const QString eight = QStringLiteral("***  ATTEMZIONE  *** devono essere marcate solo 8 caselle");
    QTest::newRow("no mode, 7") << "" << 7 << QStringList();
    QTest::newRow("lista-archivio, 7") << "lista-archivio" << 7 << QStringList();
    QTest::newRow("cancellazione, 9") << "cancellazione" << 9 << QStringList();
    QTest::newRow("CREAARK, 7") << "CREAARK" << 7 << QStringList{eight};
    QTest::newRow("CREAARK, 8") << "CREAARK" << 8 << QStringList();
    QTest::newRow("inserimento, 9") << "inserimento" << 9 << QStringList{eight};
    QTest::newRow("inserimento, 8") << "inserimento" << 8 << QStringList();
    QTest::newRow("GIOCO, 7") << "GIOCO" << 7 << QStringList{kSystemText};
}

void TestWindow::okEmptiesControlloInEveryMode()
{
    QFETCH(QString, mode);
    QFETCH(int, marked);
    QFETCH(QStringList, messages);

    enterMode(mode);
    for (int i = 0; i < marked; ++i)
        clickBox(3 * i % 32);
    QCOMPARE(form_->grid()->markedCount(), marked);
    const int entries = form_->listCount();

    QTest::mouseClick(control("Command1"), Qt::LeftButton);

    QCOMPARE(dialogs_->texts(), messages);
    QCOMPARE(form_->statoControllo(), QString());
    QCOMPARE(proceduraText(form_->procedura()), mode);
    // A refused coupon adds nothing to the list.
    if (!messages.isEmpty() || mode == QLatin1String("cancellazione") || mode.isEmpty()
        || mode == QLatin1String("lista-archivio"))
        QCOMPARE(form_->listCount(), entries);
}

void TestWindow::archiveEditInProgressInEachMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("editing");
    QTest::newRow("no mode") << "" << false;
    QTest::newRow("GIOCO") << "GIOCO" << false;
    QTest::newRow("lista-archivio") << "lista-archivio" << false;
    QTest::newRow("inserimento") << "inserimento" << true;
    QTest::newRow("correzione") << "correzione" << true;
    QTest::newRow("cancellazione") << "cancellazione" << true;
    QTest::newRow("CREAARK") << "CREAARK" << true;
}

// The question the STRUMENTI commands ask before they touch List1 or the
// grid, in every mode as the player reaches it.
void TestWindow::archiveEditInProgressInEachMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, editing);
    enterMode(mode);
    QCOMPARE(archiveEditInProgress(form_->procedura()), editing);
}

void TestWindow::listHelpers()
{
    form_->setListEntry(0, QStringLiteral("a"));
    form_->setListEntry(1, QStringLiteral("b"));
    form_->appendListEntry(QStringLiteral("c"));
    form_->setListEntry(1, QStringLiteral("B"));
    QCOMPARE(form_->listCount(), 3);
    QCOMPARE(form_->listEntry(1), QStringLiteral("B"));

    form_->removeListEntry(0);
    QCOMPARE(form_->listEntry(0), QStringLiteral("B"));
    QCOMPARE(form_->listEntry(1), QStringLiteral("c"));
    form_->removeListEntry(7);
    QCOMPARE(form_->listCount(), 2);
    QCOMPARE(form_->listEntry(5), QString());

    form_->setListEntry(4, QStringLiteral("e"));
    QCOMPARE(form_->listCount(), 5);
    QCOMPARE(form_->listEntry(3), QString());
    QCOMPARE(form_->listEntry(4), QStringLiteral("e"));
}

// ---------------------------------------------------------------- pointer, end

void TestWindow::pointer()
{
    form_->showHourglass();
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    form_->showHourglass();
    form_->showArrow();
    QVERIFY(QApplication::overrideCursor() == nullptr);
    form_->showArrow();
    QVERIFY(QApplication::overrideCursor() == nullptr);

    form_->showHourglass(); // the window gives it back when it goes
}

void TestWindow::esciEndsTheProgramWritingNothing()
{
    writeThreeCoupons();
    enterMode(QStringLiteral("inserimento"));
    QVERIFY(form_->command4()->isVisible());
    for (int i = 0; i < 8; ++i)
        clickBox(20 + i);
    QTest::mouseClick(control("Command1"), Qt::LeftButton); // a coupon added, not yet written
    QCOMPARE(form_->listCount(), 4);
    action("TG1")->trigger();
    for (int i = 0; i < 9; ++i)
        clickBox(i);
    QTest::mouseClick(control("Command1"), Qt::LeftButton);

    int quits = 0;
    form_->setQuitHook([&] { ++quits; });
    action("TG4")->trigger();
    QCOMPARE(quits, 1);
    QVERIFY(dialogs_->calls.isEmpty());

    form_->close();
    form_.reset();
    QCOMPARE(archiveBytes(), kThreeCoupons);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ARCHIVIO"});
}

void TestWindow::esciLeavesTheEventLoop()
{
    form_->setQuitHook({});
    const std::unique_ptr<Form1> real = anotherWindow(*dialogs_, *printer_); // the hook it is built with
    QTimer::singleShot(0, real.get(), [&] { real->findChild<QAction*>("TG4")->trigger(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
