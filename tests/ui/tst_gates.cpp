// SPDX-License-Identifier: GPL-3.0-or-later
// The modes and their gates as a player meets them: the archive commands
// before and after LISTA  ARCHIVIO, the clicks on the list, OK in every
// mode, and whether an archive edit is in progress.

#include "window_test.h"

#include "ui/form1.h"
#include "ui/numbergrid.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

using namespace trelivo;

namespace {

const QString kGateText = QStringLiteral(
    "***  ATTENZIONE  *** questa procedura può essere aperta solo dopo avere eseguito la "
    "procedura LISTA ARCHIVIO");
// Messages are compared character by character, including the carriage returns and double spaces,
// so a change of wording in the program has to be made here as well.
const QString kListText = QStringLiteral(
    "***  ATTENZIONE  *** la LISTA si attiva solo dopo che\rche sia stata abilitata una delle "
    "operazioni \rdisponibili nel MENU AGIORNAMENTO");
const QString kSystemText = QStringLiteral(
    "***  ATTEMZIONE  *** IL SISTEMA deve essere impostato marcando PIU' DI 8 CASELLE");

} // namespace

// QObject must be the first base, as moc requires. The window and its recorded dialogs come from
// WindowTest, whose members the tests use directly.
class TestGates : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
};

// Qt Test calls this before each test and each data row, and cleanup() after it even when it
// failed, so no mode, list or recorded message passes from one row to the next.
void TestGates::init()
{
    // QFAIL returns only from the lambda, but the failure is recorded against the running test.
    openWindow(QStringLiteral("ARCHIVIO"), [] { QFAIL("the program ended unasked"); });
}

void TestGates::cleanup() { closeWindow(); }

// ---------------------------------------------------------------- gates

void TestGates::archiveCommandsNeedListing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("afterGioco");
    // Three commands in two situations make six rows: at the start, and after another mode has
    // been entered, which must not open the gate either.
    for (const char* item : {"AG2", "AG3", "AG4"}) {
        QTest::addRow("%s at start", item) << QString::fromLatin1(item) << false;
        QTest::addRow("%s in GIOCO", item) << QString::fromLatin1(item) << true;
    }
}

void TestGates::archiveCommandsNeedListing()
{
    QFETCH(QString, item);
    QFETCH(bool, afterGioco);

    if (afterGioco)
        action("TG1")->trigger();
    // Taken just before the refused command, so the check below shows that the refusal left the
    // mode as it was, be it none or GIOCO.
    const QString mode = proceduraText(form_->procedura());

    action(qPrintable(item))->trigger();

    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, Dialogs::Kind::OkInformation);
    QCOMPARE(dialogs_->calls[0].text, kGateText);
    QCOMPARE(proceduraText(form_->procedura()), mode);
    QVERIFY(!form_->command4()->isVisible());
}

void TestGates::archiveCommandsOpenAfterListing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("fine");
    QTest::newRow("INSERIMENTO") << "AG2"
                                 << "inserimento"
                                 << "FINE INSERIMENTO";
    QTest::newRow("VARIAZIONE") << "AG3"
                                << "correzione"
                                << "FINE VARIAZIONI";
    QTest::newRow("CANCELLAZIONE") << "AG4"
                                   << "cancellazione"
                                   << "FINE CANCELLAZIONE";
}

void TestGates::archiveCommandsOpenAfterListing()
{
    QFETCH(QString, item);
    QFETCH(QString, mode);
    QFETCH(QString, fine);

    // The listing is what opens the gate, and it must raise no message itself: the record of
    // dialogs is still empty after the archive command that follows.
    enterMode(QStringLiteral("lista-archivio"));
    action(qPrintable(item))->trigger();
    QVERIFY(dialogs_->calls.isEmpty());
    QCOMPARE(proceduraText(form_->procedura()), mode);
    QVERIFY(form_->command4()->isVisible());
    QCOMPARE(form_->command4()->text(), fine);

    // Once open, the same command (or another) needs a new listing.
    for (const char* again : {"AG2", "AG3", "AG4"})
        action(again)->trigger();
    // Three commands, three refusals. The gate looks for the listing mode, and the first archive
    // command has already replaced it, so the mode and the caption of the closing button stay
    // those of that command.
    QCOMPARE(dialogs_->texts(), QStringList(3, kGateText));
    QCOMPARE(proceduraText(form_->procedura()), mode);
    QCOMPARE(form_->command4()->text(), fine);
}

void TestGates::listClickNeedsArchiveMode()
{
    form_->setListEntry(0, QStringLiteral("1___*_1__2__3__4__5__6__7__8__"));
    form_->setListEntry(1, QStringLiteral("2___*_9__10_11_12_13_14_15_16_"));
    // Item views receive the mouse on their viewport, and visualItemRect() is in the viewport's
    // coordinates, so both must be used together.
    auto clickEntry = [this](int row) {
        QListWidget* list = form_->list1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };

    clickEntry(1);
    action("TG1")->trigger();
    clickEntry(0);
    // Enter on the current entry counts as a click; the arrow keys do not.
    form_->list1()->setFocus();
    // Moves the current entry without picking it. If the arrow counted as a click, the record
    // below would hold four messages instead of three: one with no mode, one in GIOCO and one for
    // Return.
    QTest::keyClick(form_->list1(), Qt::Key_Down);
    QTest::keyClick(form_->list1(), Qt::Key_Return);

    QCOMPARE(dialogs_->calls.size(), 3);
    for (const auto& c : dialogs_->calls) {
        QCOMPARE(c.kind, Dialogs::Kind::OkInformation);
        QCOMPARE(c.text, kListText);
    }
    // The refused picks must leave no trace: both entries are still listed and no box of the grid
    // is marked.
    QCOMPARE(form_->listCount(), 2);
    QCOMPARE(form_->grid()->markedCount(), 0);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("GIOCO"));
}

// In "cancellazione" every pick deletes an entry: a double click is one pick.
void TestGates::doubleClickPicksOnce()
{
    enterMode(QStringLiteral("cancellazione"));
    QListWidget* list = form_->list1();
    QCOMPARE(list->count(), 3);
    const QString third = form_->listEntry(2);

    // What the window gets from a double click: press, release, then the
    // double-click press and its release.
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QWidget* vp = list->viewport();
    // The buttons argument is the state after the event: left held on a press, none on a release.
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    QCOMPARE(list->count(), 2);
    // A separate click afterwards must pick again, so whatever ignores the second press may not
    // last beyond the double click. With the first two entries deleted, the third is the one left.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(list->count(), 1);
    QCOMPARE(form_->listEntry(0), third);
    QVERIFY(dialogs_->calls.isEmpty());
}

// Holding Return down repeats the key press: in "cancellazione" the repeats
// must not delete one coupon each; a new press picks again.
void TestGates::heldKeyPicksOnce()
{
    enterMode(QStringLiteral("cancellazione"));
    QListWidget* list = form_->list1();
    list->setFocus();
    list->setCurrentRow(0);
    const QString second = form_->listEntry(1);
    const QString third = form_->listEntry(2);
    // The last argument of QKeyEvent marks an automatic repeat, the one thing that tells a held
    // key from a new press.
    auto press = [list](bool repeat) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QApplication::sendEvent(list, &e);
    };

    // One real press and three repeats, as from a key held down. Only the first may delete, so the
    // list goes from three entries to two, and the count held by the form follows.
    for (bool repeat : {false, true, true, true})
        press(repeat);
    QCOMPARE(list->count(), 2);
    QCOMPARE(form_->listEntry(0), second);
    QCOMPARE(form_->currentTotsk(), 2);

    // The current row is set again so that the new press has a definite entry to act on, whatever
    // the removal did to the selection.
    list->setCurrentRow(0);
    press(false);
    QCOMPARE(list->count(), 1);
    QCOMPARE(form_->listEntry(0), third);
    QVERIFY(dialogs_->calls.isEmpty());
}

// The listing opens the archive commands but not the list itself. CREAARK also refuses the click,
// though archiveEditInProgress() counts it as an edit.
void TestGates::listClickGateByMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("open");
    QTest::newRow("lista-archivio") << "lista-archivio" << false;
    QTest::newRow("CREAARK") << "CREAARK" << false;
    QTest::newRow("inserimento") << "inserimento" << true;
    QTest::newRow("correzione") << "correzione" << true;
    QTest::newRow("cancellazione") << "cancellazione" << true;
}

void TestGates::listClickGateByMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, open);

    enterMode(mode);
    // Some modes may leave the list empty, and there must be an entry to click.
    if (form_->listCount() == 0)
        form_->setListEntry(0, QStringLiteral("1___*_1__2__3__4__5__6__7__8__"));
    QListWidget* list = form_->list1();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());

    // In an open mode only the refusal is ruled out: what else the pick does, messages included,
    // depends on the mode. In a closed one the refusal must be the sole message, with entry and
    // grid untouched.
    if (open) {
        QVERIFY2(!dialogs_->texts().contains(kListText), "the list refused a click in an archive mode");
    } else {
        QCOMPARE(dialogs_->texts(), QStringList{kListText});
        QCOMPARE(form_->listEntry(0), QStringLiteral("1___*_1__2__3__4__5__6__7__8__"));
        QCOMPARE(form_->grid()->markedCount(), 0);
    }
    QCOMPARE(proceduraText(form_->procedura()), mode);
}

// Only CREAARK and inserimento insist on eight marks, refusing 7 and 9 alike. GIOCO wants more
// than eight and has its own message; the other modes accept OK silently with any of the counts
// tried here.
void TestGates::okEmptiesControlloInEveryMode_data()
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

void TestGates::okEmptiesControlloInEveryMode()
{
    QFETCH(QString, mode);
    QFETCH(int, marked);
    QFETCH(QStringList, messages);

    enterMode(mode);
    // Spreads the marks over different boxes: nine clicks land on 0, 3, 6 and so on up to 24.
    // Clicking a box twice would not give two marks, and the count is confirmed before OK is
    // pressed.
    for (int i = 0; i < marked; ++i)
        clickGridBox(3 * i % 32);
    QCOMPARE(form_->grid()->markedCount(), marked);
    // Counted just before OK. It is compared only where nothing may be added; an accepted coupon
    // in CREAARK or inserimento is left out of that comparison.
    const int entries = form_->listCount();

    QTest::mouseClick(control("Command1"), Qt::LeftButton);

    QCOMPARE(dialogs_->texts(), messages);
    // Emptied whether OK accepted the marks, refused them or had no use for them, while the mode
    // itself stays.
    QCOMPARE(form_->currentControllo(), QString());
    QCOMPARE(proceduraText(form_->procedura()), mode);
    // A refused coupon adds nothing to the list.
    if (!messages.isEmpty() || mode == QLatin1String("cancellazione") || mode.isEmpty()
        || mode == QLatin1String("lista-archivio"))
        QCOMPARE(form_->listCount(), entries);
}

// Listing and GIOCO do not count as edits; the three archive commands and CREAARK do.
void TestGates::archiveEditInProgressInEachMode_data()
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
void TestGates::archiveEditInProgressInEachMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, editing);
    enterMode(mode);
    QCOMPARE(archiveEditInProgress(form_->procedura()), editing);
}

void TestGates::listHelpers()
{
    // Setting an entry at the index equal to the count appends it, and setting an existing one
    // replaces it: a, b, c becomes a, B, c with the count still three.
    form_->setListEntry(0, QStringLiteral("a"));
    form_->setListEntry(1, QStringLiteral("b"));
    form_->appendListEntry(QStringLiteral("c"));
    form_->setListEntry(1, QStringLiteral("B"));
    QCOMPARE(form_->listCount(), 3);
    QCOMPARE(form_->listEntry(1), QStringLiteral("B"));

    // The entries after the removed one move up, so B is now at 0 and c at 1. Indexes kept from
    // before a removal no longer fit.
    form_->removeListEntry(0);
    QCOMPARE(form_->listEntry(0), QStringLiteral("B"));
    QCOMPARE(form_->listEntry(1), QStringLiteral("c"));
    // Removing or reading past the end is harmless: the count stays at two, and the entry reads as
    // an empty string.
    form_->removeListEntry(7);
    QCOMPARE(form_->listCount(), 2);
    QCOMPARE(form_->listEntry(5), QString());

    // Setting beyond the end fills the gap with empty entries: from two entries, index 4 gives
    // five, with 2 and 3 empty.
    form_->setListEntry(4, QStringLiteral("e"));
    QCOMPARE(form_->listCount(), 5);
    QCOMPARE(form_->listEntry(3), QString());
    QCOMPARE(form_->listEntry(4), QStringLiteral("e"));
}

QTEST_MAIN(TestGates)
#include "tst_gates.moc"
