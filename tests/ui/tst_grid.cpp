// SPDX-License-Identifier: GPL-3.0-or-later
// The number grid as a player uses it: the click cycle from every state a
// box can be in, REIMPOSTA, and OK in play mode.

#include "window_test.h"

#include "ui/form1.h"
#include "ui/numbergrid.h"

#include <QTest>

using namespace trelivo;

namespace {

// Exact wording of the refusal given when OK finds 8 or fewer boxes marked. The tests compare it
// whole, so any change of spacing in the program's text fails them.
const QString kSystemText = QStringLiteral(
    "***  ATTEMZIONE  *** IL SISTEMA deve essere impostato marcando PIU' DI 8 CASELLE");

using Colour = NumberGrid::BoxColour;

// What a player sees of one box.
struct BoxLook {
    // Kept apart from the colour because the two can disagree: after unmarkAll() a box is unmarked
    // yet still red or blue.
    bool marked;
    Colour colour;
    // 0 for an untouched box, 1 after one click, 2 after two. Like the colour, it outlives
    // unmarkAll().
    int state;
};

// Puts all three properties into one string, so a single QCOMPARE checks them together and a
// failure prints both looks in words.
QString describe(const BoxLook& b)
{
    // Indexed by the enum's value, so the order here must follow that of NumberGrid::BoxColour.
    static const char* const names[] = {"text colour", "red", "blue"};
    return QStringLiteral("%1, %2, state %3")
        .arg(b.marked ? "marked" : "unmarked")
        .arg(names[int(b.colour)])
        .arg(b.state);
}

// The leftover states come from the program actions an archive pick uses.
enum class Setup { Empty, Variable, Fixed, MarkedByPick, RedUnmarkedByPick, BlueUnmarkedByPick };

} // namespace

// Lets QTest carry these types in data columns; addColumn and QFETCH need them known to the
// meta-type system.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(BoxLook)

class TestGrid : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clickCycle_data();
    void clickCycle();
    void clickCycleLeavesOtherBoxesAlone();
    void reimpostaEmptiesGrid();
    void okInGioco_data();
    void okInGioco();
    void okInGiocoKeepsGiocataOnceSet();
    void okOutsideGiocoDoesNothing();

private:
    BoxLook look(int i) const;
    void prepare(int i, Setup s);
};

// QTest runs this before every test function and before every data row, so each case starts on a
// newly opened window with nothing left from the one before.
void TestGrid::init()
{
    openWindow(QStringLiteral("ARCHIVIO"), [] { QFAIL("the program ended unasked"); });
}

void TestGrid::cleanup() { closeWindow(); }

BoxLook TestGrid::look(int i) const
{
    return {form_->grid()->isMarked(i), form_->grid()->colour(i), form_->grid()->casella(i)};
}

// Brings box i to the wanted start by clicks or program actions alone. It counts on the box being
// untouched: two clicks give "fixed" only from empty.
void TestGrid::prepare(int i, Setup s)
{
    switch (s) {
    case Setup::Empty: break;
    case Setup::Variable: clickGridBox(i); break;
    case Setup::Fixed: clickGridBox(i, 2); break;
    case Setup::MarkedByPick: form_->grid()->markBox(i); break;
    case Setup::RedUnmarkedByPick:
        clickGridBox(i);
        // Clears the mark of every box in the grid, not just box i, but leaves colour and state,
        // which is the leftover wanted here.
        form_->grid()->unmarkAll();
        break;
    case Setup::BlueUnmarkedByPick:
        clickGridBox(i, 2);
        form_->grid()->unmarkAll();
        break;
    }
}

// ---------------------------------------------------------------- the grid

void TestGrid::clickCycle_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<BoxLook>("before");
    QTest::addColumn<BoxLook>("afterOne");
    QTest::addColumn<BoxLook>("afterTwo");

    // The three stops of the normal cycle. Rows for leftover states spell out only their odd
    // start, since one click brings them back onto one of these.
    const BoxLook empty{false, Colour::System, 0};
    const BoxLook variable{true, Colour::Red, 1};
    const BoxLook fixed{true, Colour::Blue, 2};

    QTest::newRow("empty -> variable -> fixed") << Setup::Empty << empty << variable << fixed;
    QTest::newRow("variable -> fixed -> empty") << Setup::Variable << variable << fixed << empty;
    QTest::newRow("fixed -> empty -> variable") << Setup::Fixed << fixed << empty << variable;
    // A mark without a colour has state 0, yet the click unmarks it instead of turning it red; the
    // second click then starts the cycle.
    QTest::newRow("marked in text colour by a pick: unmarked first")
        << Setup::MarkedByPick << BoxLook{true, Colour::System, 0} << empty << variable;
    // The click only restores the mark and does not advance the state: red stays at 1, and the
    // next click moves to 2.
    QTest::newRow("red unmarked by a pick: marked red, then fixed")
        << Setup::RedUnmarkedByPick << BoxLook{false, Colour::Red, 1} << variable << fixed;
    QTest::newRow("blue unmarked by a pick: marked blue, then empty")
        << Setup::BlueUnmarkedByPick << BoxLook{false, Colour::Blue, 2} << fixed << empty;
}

void TestGrid::clickCycle()
{
    QFETCH(Setup, setup);
    QFETCH(BoxLook, before);
    QFETCH(BoxLook, afterOne);
    QFETCH(BoxLook, afterTwo);

    // First box, one inside and last. Each is used once per row, so prepare() finds it empty. The
    // unmarkAll() of a later box also unmarks earlier ones, whose checks are already done.
    for (int i : {0, 20, 31}) {
        prepare(i, setup);
        QCOMPARE(describe(look(i)), describe(before));
        clickGridBox(i);
        QCOMPARE(describe(look(i)), describe(afterOne));
        clickGridBox(i);
        QCOMPARE(describe(look(i)), describe(afterTwo));
        // Boxes count from 0 and their numbers from 1, so box 31 must still read 32 after the
        // clicks.
        QCOMPARE(gridBox(i)->text(), QString::number(i + 1));
        QCOMPARE(gridBox(i)->captionColor(), afterTwo.colour == Colour::Red    ? NumberGrid::red()
                                             : afterTwo.colour == Colour::Blue ? NumberGrid::blue()
                                                                               : systemTextColor());
    }
    QVERIFY(dialogs_->calls.isEmpty());
}

// Clicks on two neighbours are interleaved: box 4 must reach "fixed" on its own second click,
// whatever happened to box 5 in between.
void TestGrid::clickCycleLeavesOtherBoxesAlone()
{
    clickGridBox(4);
    clickGridBox(5, 2);
    clickGridBox(4);
    QCOMPARE(describe(look(4)), describe({true, Colour::Blue, 2}));
    QCOMPARE(describe(look(5)), describe({true, Colour::Blue, 2}));
    for (int i = 0; i < 32; ++i)
        if (i != 4 && i != 5)
            QCOMPARE(describe(look(i)), describe({false, Colour::System, 0}));
    QCOMPARE(form_->grid()->markedNumbers(), (std::vector<int>{5, 6}));
}

void TestGrid::reimpostaEmptiesGrid()
{
    action("TG1")->trigger();
    // One click for even boxes and two for odd ones, so both red and blue leftovers exist once
    // unmarkAll() has run.
    for (int i = 0; i < 9; ++i)
        clickGridBox(i, 1 + i % 2);
    form_->grid()->markBox(30);
    clickGridBox(12);
    form_->grid()->unmarkAll(); // boxes left unmarked in red and in blue
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    // Eleven boxes had been marked by now. OK goes by the marks and not by the leftover colours,
    // so it refuses, which accounts for the one dialog expected at the end.
    QCOMPARE(form_->currentGiocata(), 0); // nothing marked any more

    // Nine boxes not touched so far, where one click is sure to mark. On a blue leftover two
    // clicks would end empty.
    for (int i = 13; i < 22; ++i)
        clickGridBox(i);
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(form_->currentGiocata(), 1);

    QTest::mouseClick(control("Command2"), Qt::LeftButton);
    // Covers both the boxes marked now and the unmarked ones still coloured.
    for (int i = 0; i < 32; ++i)
        QCOMPARE(describe(look(i)), describe({false, Colour::System, 0}));
    // Clearing the grid takes back neither the accepted system nor the play mode.
    QCOMPARE(form_->currentGiocata(), 1);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("GIOCO"));
    QCOMPARE(dialogs_->texts(), QStringList{kSystemText});
}

// The limit is more than 8 marked boxes, whatever their colour and however they were marked: 8
// clicked plus 1 picked is 9 and passes, 7 plus 1 is 8 and does not.
void TestGrid::okInGioco_data()
{
    QTest::addColumn<QList<int>>("clicks"); // clicks per box, from box 0 on
    QTest::addColumn<QList<int>>("picked"); // boxes marked by a program action
    QTest::addColumn<int>("giocata");

    QTest::newRow("nothing marked") << QList<int>{} << QList<int>{} << 0;
    QTest::newRow("8 red and blue") << QList<int>{1, 2, 1, 2, 1, 2, 1, 2} << QList<int>{} << 0;
    QTest::newRow("8 all fixed") << QList<int>{2, 2, 2, 2, 2, 2, 2, 2} << QList<int>{} << 0;
    QTest::newRow("9 red and blue") << QList<int>{1, 2, 1, 2, 1, 2, 1, 2, 1} << QList<int>{} << 1;
    // Box 25 lies beyond the clicked boxes 0 to 7, so the pick adds a mark instead of repeating
    // one.
    QTest::newRow("8 clicked, 1 from a pick") << QList<int>{1, 1, 1, 1, 1, 1, 2, 2} << QList<int>{25} << 1;
    QTest::newRow("7 clicked, 1 from a pick") << QList<int>{1, 1, 1, 1, 1, 1, 2} << QList<int>{25} << 0;
    QTest::newRow("32 variable") << QList<int>(32, 1) << QList<int>{} << 1;
}

void TestGrid::okInGioco()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, picked);
    QFETCH(int, giocata);

    action("TG1")->trigger();
    for (int i = 0; i < clicks.size(); ++i)
        clickGridBox(i, clicks[i]);
    for (int i : picked)
        form_->grid()->markBox(i);
    // Taken just before OK, to show that neither outcome changes the marks.
    const std::vector<int> before = form_->grid()->markedNumbers();

    QTest::mouseClick(control("Command1"), Qt::LeftButton);

    QCOMPARE(form_->currentGiocata(), giocata);
    if (giocata) {
        QVERIFY(dialogs_->calls.isEmpty());
    } else {
        // QCOMPARE leaves the test on a mismatch, so calls[0] below is read only when exactly one
        // dialog was recorded.
        QCOMPARE(dialogs_->calls.size(), 1);
        QCOMPARE(dialogs_->calls[0].kind, Dialogs::Kind::OkInformation);
        QCOMPARE(dialogs_->calls[0].text, kSystemText);
        QCOMPARE(form_->currentMessaggio(), kSystemText);
    }
    QCOMPARE(form_->grid()->markedNumbers(), before);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("GIOCO"));
    QCOMPARE(form_->currentControllo(), QString());
}

void TestGrid::okInGiocoKeepsGiocataOnceSet()
{
    action("TG1")->trigger();
    for (int i = 0; i < 9; ++i)
        clickGridBox(i);
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(form_->currentGiocata(), 1);

    // Box 0 is red from the loop, so two clicks take it through blue to empty: 9 marks become 8.
    clickGridBox(0, 2); // back to 8 marked
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(dialogs_->texts(), QStringList{kSystemText});
    // The refusal shows its message but does not reset the value set by the earlier OK.
    QCOMPARE(form_->currentGiocata(), 1);
}

void TestGrid::okOutsideGiocoDoesNothing()
{
    // Nine marks would be enough in play mode. As TG1 is not triggered here, the missing mode
    // alone explains that OK neither accepts nor complains.
    for (int i = 0; i < 9; ++i)
        clickGridBox(i);
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(form_->currentGiocata(), 0);
    QCOMPARE(proceduraText(form_->procedura()), QString());
    QCOMPARE(form_->currentControllo(), QString());
    QVERIFY(dialogs_->calls.isEmpty());
    QCOMPARE(form_->grid()->markedCount(), 9);
}

// Supplies main() with the application object the widgets need. The .moc include must follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
