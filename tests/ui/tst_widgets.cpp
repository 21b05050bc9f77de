// SPDX-License-Identifier: GPL-3.0-or-later
// The window's building blocks on their own: the 3-D stand-ins and what
// they tell accessibility tools, the statistics panel's labels, the real
// message boxes and their Italian buttons, and the fake boxes every window
// test relies on. The archive path has its own tests (tst_archivepath).

#include "fake_dialogs.h"

#include "ui/italian.h"
#include "ui/qtdialogs.h"
#include "ui/statspanel.h"
#include "ui/widgets.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace trelivo;

// Lets the enumeration travel in a QVariant, which is how the data table passes it to QFETCH. It
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Dialogs::Kind)

class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void checkRaisesClickOnlyForTheUser();
    void checkFromGreyState();
    void accessibleNamesRolesAndStates();
    void accessiblePressActions();
    void statsPanelLabels();
    void statsPanelClicks();

    void messageBoxKinds_data();
    void messageBoxKinds();
    void messageBoxText();
    void italianButtons();

    void fakeFailsOnUnscriptedBoxes();
};

void TestWidgets::checkRaisesClickOnlyForTheUser()
{
    SSCheck box(QStringLiteral("7"));
    // Fixes the area the click points below refer to: (31, 8) and (25, 15) lie near the right and
    // bottom edges but still inside.
    box.resize(33, 17);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QList<bool> seen; // the flag as the click handler finds it
    connect(&box, &SSCheck::clicked, &box, [&] { seen << box.isChecked(); });

    // Changes made by code must stay silent. The two calls also leave the box off again, so the
    // first real click has to report true.
    box.setChecked(true);
    box.setCheckState(Qt::Unchecked);
    box.setCaptionColor(Qt::red);
    QVERIFY(seen.isEmpty());
    QCOMPARE(box.captionColor(), QColor(Qt::red));
    // The caption colour has to reach the palette, not just the value the getter returns.
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::red));

    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(7, 8));
    QCOMPARE(seen, QList<bool>{true});
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(7, 8));
    QCOMPARE(seen, (QList<bool>{true, false}));
    // A key event is handled as a press only by a widget prepared to take it, so the focus is set
    // before Space is sent.
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
    QCOMPARE(seen, (QList<bool>{true, false, true}));

    // The whole box answers a click, also the blank right of a short caption.
    seen.clear();
    // The box is on after the Space key, so three answered clicks give off, on, off. A plain
    // QCheckBox reacts only over its indicator and text and would miss the blank part.
    for (const QPoint at : {QPoint(31, 8), QPoint(1, 1), QPoint(25, 15)})
        QTest::mouseClick(&box, Qt::LeftButton, {}, at);
    QCOMPARE(seen, (QList<bool>{false, true, false}));
}

void TestWidgets::checkFromGreyState()
{
    SSCheck box(QStringLiteral("x"));
    // A plain QCheckBox with three states goes from off to grey on a click, so the third click is
    // the one that tells the two apart. Here grey leads to on, and from then on the clicks only
    // switch between on and off.
    box.setTristate(true);
    box.setCheckState(Qt::PartiallyChecked);
    box.click();
    QCOMPARE(box.checkState(), Qt::Checked);
    box.click();
    QCOMPARE(box.checkState(), Qt::Unchecked);
    box.click();
    QCOMPARE(box.checkState(), Qt::Checked); // never grey again by a click
}

void TestWidgets::accessibleNamesRolesAndStates()
{
    // Owns the widgets created below and deletes them at the end of the test. It is never shown:
    // names, roles and states must be available without a visible window.
    QWidget top;
    auto* panel = new SSPanel(QStringLiteral("MIRALTO"), &top);
    auto* check = new SSCheck(QStringLiteral("12"), &top);
    auto* command = new SSCommand(QStringLiteral("ELABORA"), &top);
    auto* label = new ClickLabel(QStringLiteral("57"), &top);

    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    };
    const QList<Case> cases = {
        {panel, QAccessible::Pane, QStringLiteral("MIRALTO")},
        {check, QAccessible::CheckBox, QStringLiteral("12")},
        {command, QAccessible::Button, QStringLiteral("ELABORA")},
        {label, QAccessible::StaticText, QStringLiteral("57")},
    };
    for (const Case& c : cases) {
        // A missing interface would be a null pointer, so it is checked, with the class name as
        // the message, before its role is read.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.widget);
        QVERIFY2(a, c.widget->metaObject()->className());
        QCOMPARE(a->role(), c.role);
        QCOMPARE(a->text(QAccessible::Name), c.name);
    }

    // Captions that change at run time change the name.
    panel->setCaption(QStringLiteral("N.COL.ELIM.*.FILTRO"));
    command->setCaption(QStringLiteral("56COL."));
    label->setText(QStringLiteral("  5  2"));
    QCOMPARE(QAccessible::queryAccessibleInterface(panel)->text(QAccessible::Name),
             QStringLiteral("N.COL.ELIM.*.FILTRO"));
    QCOMPARE(QAccessible::queryAccessibleInterface(command)->text(QAccessible::Name), QStringLiteral("56COL."));
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), QStringLiteral("  5  2"));

    // The same interface is kept across setChecked(), so its state must be read live from the
    // widget.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(check);
    QVERIFY(a->state().checkable);
    QVERIFY(!a->state().checked);
    check->setChecked(true);
    QVERIFY(a->state().checked);
}

void TestWidgets::accessiblePressActions()
{
    QWidget top;
    auto* check = new SSCheck(QStringLiteral("3"), &top);
    auto* command = new SSCommand(QStringLiteral("ELABORA"), &top);
    // The label is empty on purpose: it must offer the press action even when it has no text to
    // read out.
    auto* label = new ClickLabel(QString(), &top);
    QSignalSpy checkClicks(check, &SSCheck::clicked);
    QSignalSpy commandClicks(command, &SSCommand::clicked);
    QSignalSpy labelClicks(label, &ClickLabel::clicked);

    for (QWidget* w : QList<QWidget*>{check, command, label}) {
        // Going through the action interface is the route a screen reader takes; no mouse or key
        // event is sent.
        QAccessibleActionInterface* act = QAccessible::queryAccessibleInterface(w)->actionInterface();
        QVERIFY2(act, w->metaObject()->className());
        const QString press = QAccessibleActionInterface::pressAction();
        QVERIFY2(act->actionNames().contains(press), qPrintable(act->actionNames().join(',')));
        act->doAction(press);
    }
    // Unlike setChecked(), an accessible press counts as the user's own and must raise clicked
    // once.
    QCOMPARE(checkClicks.count(), 1);
    QVERIFY(check->isChecked()); // the flag toggled, as for a user click
    // A check box must answer to the toggle action as well. It adds a second click and turns the
    // flag off again.
    QAccessible::queryAccessibleInterface(check)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    QCOMPARE(checkClicks.count(), 2);
    QVERIFY(!check->isChecked());
    QTRY_COMPARE(commandClicks.count(), 1); // Qt animates the press of a push button
    // Compared without waiting, since the label answers at once; only the push button is delayed.
    QCOMPARE(labelClicks.count(), 1);
}

void TestWidgets::statsPanelLabels()
{
    StatsPanel panel;
    QCOMPARE(panel.objectName(), QStringLiteral("SSPanel3"));
    QCOMPARE(panel.caption(), QStringLiteral("ANALISI  STATISTICA  DEI  FILTRI"));
    QCOMPARE(panel.captionColor(), QColor(0x80, 0x00, 0x00));

    for (int i = 0; i < kCategories; ++i) {
        // The labels stand in two columns of twelve rows, 24 pixels apart. For i = 13 the row is
        // 1, so top is (360 + 360) / 15 = 48.
        const int top = (360 + 360 * (i % 12)) / 15;
        ClickLabel* fil = panel.findChild<ClickLabel*>(QStringLiteral("FIL(%1)").arg(i));
        QVERIFY(fil);
        // The object name with the index in brackets and the accessor must lead to the same label.
        QCOMPARE(fil, panel.resultLabel(i));
        // In pixels: x is 88 in the left column and 232 in the right one, and each label is 65
        // wide and 17 high.
        QCOMPARE(fil->geometry(), QRect((i < 12 ? 1320 : 3480) / 15, top, 975 / 15, 255 / 15));
        QCOMPARE(fil->text(), QString());
        QCOMPARE(fil->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
        QCOMPARE(fil->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(fil->frameShape(), QFrame::Box);

        QLabel* name = panel.nameLabel(i);
        QCOMPARE(name->text(), QString::fromLatin1(categoryName(i)));
        // The names stand at x = 24 or 168 and are 65 pixels wide like the results, except
        // UnaTerna, whose label is 57.
        QCOMPARE(name->geometry(), QRect((i < 12 ? 360 : 2520) / 15, top, (i == UnaTerna ? 855 : 975) / 15, 255 / 15));
        QCOMPARE(name->palette().color(QPalette::WindowText), QColor(0xC0, 0x00, 0x00));
        QCOMPARE(name->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        // QFontInfo reports the family really in use, which may be a substitute for the one asked
        // for, so the check accepts either of two name parts.
        const QString family = QFontInfo(name->font()).family();
        const bool serif = family.contains(QLatin1String("Times")) || family.contains(QLatin1String("Serif"));
        // The comparison works both ways: labels from IntSing to ConfTotale must have a serif
        // font, and those outside that range must not.
        QVERIFY2(serif == (i >= IntSing && i <= ConfTotale), qPrintable(QStringLiteral("%1: %2").arg(i).arg(family)));
    }

    panel.setResultText(20, QStringLiteral(" 5  0"));
    QCOMPARE(panel.resultText(20), QStringLiteral(" 5  0"));
    // The labels run from 0 to 23, so 24 is the first index past the end. Writing there is ignored
    // and reading gives an empty string.
    panel.setResultText(24, QStringLiteral("x")); // no such label: nothing happens
    QCOMPARE(panel.resultText(24), QString());
}

void TestWidgets::statsPanelClicks()
{
    StatsPanel panel;
    // Shown and exposed before the mouse events, so that the labels are laid out as they are in
    // use.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy clicks(&panel, &StatsPanel::resultClicked);

    // The first and last label of each column, where a mistake in turning a label into its index
    // would show.
    for (int i : {0, 11, 12, 23})
        QTest::mouseClick(panel.resultLabel(i), Qt::LeftButton);
    // A press that ends off the label is no click.
    ClickLabel* fil = panel.resultLabel(5);
    // The release lands 20 pixels beyond the right edge; press and release are sent separately
    // because mouseClick() puts both at one point.
    QTest::mousePress(fil, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(fil, Qt::LeftButton, {}, QPoint(fil->width() + 20, 3));
    // Neither is a click on the name label beside it.
    QTest::mouseClick(panel.nameLabel(5), Qt::LeftButton);

    // Four signals for the four plain clicks: the press that ended outside and the click on the
    // name have added none.
    QCOMPARE(clicks.count(), 4);
    QCOMPARE(clicks.at(0).at(0).toInt(), 0);
    QCOMPARE(clicks.at(1).at(0).toInt(), 11);
    QCOMPARE(clicks.at(2).at(0).toInt(), 12);
    QCOMPARE(clicks.at(3).at(0).toInt(), 23);
}

void TestWidgets::messageBoxKinds_data()
{
    using B = QMessageBox::StandardButton;
    // Each row gives what one kind of box must look like. Icon and buttons are stored as int,
    // which lets a combination such as Ok | Cancel be compared as a single number.
    QTest::addColumn<Dialogs::Kind>("kind");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    // The button that Esc or closing the window stands for, as opposed to the default one, which
    // Enter presses.
    QTest::addColumn<int>("escapeButton");

    QTest::newRow("OK, information") << Dialogs::Kind::OkInformation << int(QMessageBox::Information) << int(B::Ok)
                                     << int(B::Ok) << int(B::Ok);
    QTest::newRow("OK/Cancel, question") << Dialogs::Kind::OkCancelQuestion << int(QMessageBox::Question)
                                         << int(B::Ok | B::Cancel) << int(B::Ok) << int(B::Cancel);
    // Enter and Esc both cancel here, so going on takes a deliberate choice of OK.
    QTest::newRow("OK/Cancel, question, Cancel default")
        << Dialogs::Kind::OkCancelQuestionCancelDefault << int(QMessageBox::Question) << int(B::Ok | B::Cancel)
        << int(B::Cancel) << int(B::Cancel);
    QTest::newRow("OK, stop") << Dialogs::Kind::OkStop << int(QMessageBox::Critical) << int(B::Ok) << int(B::Ok)
                              << int(B::Ok);
    QTest::newRow("Yes/No, stop") << Dialogs::Kind::YesNoStop << int(QMessageBox::Critical) << int(B::Yes | B::No)
                                  << int(B::Yes) << int(B::No);
    // Retry is both the default and the escape button, so Abort has to be chosen on purpose.
    QTest::newRow("Abort/Retry/Ignore, stop: neither key ends the program")
        << Dialogs::Kind::AbortRetryIgnoreStop << int(QMessageBox::Critical) << int(B::Abort | B::Retry | B::Ignore)
        << int(B::Retry) << int(B::Retry);
}

void TestWidgets::messageBoxKinds()
{
    QFETCH(Dialogs::Kind, kind);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, escapeButton);

    // The box is built but not run, so its properties can be read without anyone having to answer
    // it.
    std::unique_ptr<QMessageBox> box = QtDialogs::build(kind, QStringLiteral("testo"));
    QCOMPARE(int(box->icon()), icon);
    QCOMPARE(int(box->standardButtons()), buttons);
    // The pointer is null when no default was set, so this has to hold before it is used to look
    // up the standard button. The escape button is checked the same way below.
    QVERIFY(box->defaultButton());
    QCOMPARE(int(box->standardButton(box->defaultButton())), defaultButton);
    QVERIFY(box->escapeButton());
    QCOMPARE(int(box->standardButton(box->escapeButton())), escapeButton);
    // Every box bears the program's name, whatever its kind.
    QCOMPARE(box->windowTitle(), QStringLiteral("trelivo"));

    // Each button gives back the answer it stands for.
    for (QAbstractButton* b : box->buttons()) {
        const int sb = box->standardButton(b);
        const Dialogs::Answer a = QtDialogs::answerOf(sb);
        // Turns the answer back into a button, so each button must survive the round trip: Retry
        // must become Answer::Retry and then Retry again. An answer not named in the chain ends up
        // as Ignore and fails for the other buttons.
        const int back = a == Dialogs::Answer::Ok       ? QMessageBox::Ok
                         : a == Dialogs::Answer::Cancel ? QMessageBox::Cancel
                         : a == Dialogs::Answer::Yes    ? QMessageBox::Yes
                         : a == Dialogs::Answer::No     ? QMessageBox::No
                         : a == Dialogs::Answer::Abort  ? QMessageBox::Abort
                         : a == Dialogs::Answer::Retry  ? QMessageBox::Retry
                                                        : QMessageBox::Ignore;
        QCOMPARE(back, sb);
    }
}

void TestWidgets::messageBoxText()
{
    // Each \r must come out as \n, with the spaces around it and the rest of the wording
    // unchanged.
    std::unique_ptr<QMessageBox> box = QtDialogs::build(
        Dialogs::Kind::OkCancelQuestionCancelDefault,
        QStringLiteral("***  ATTEMZIONE  *** se premi OK \r l'archivio precedentemente creato \r sarà eliminato"));
    QCOMPARE(box->text(), QStringLiteral("***  ATTEMZIONE  *** se premi OK \n l'archivio precedentemente "
                                         "creato \n sarà eliminato"));
    QCOMPARE(box->textFormat(), Qt::PlainText);

    // Text that looks like markup is shown as it is.
    box = QtDialogs::build(Dialogs::Kind::OkInformation, QStringLiteral("<b>1</b> & 2"));
    // With Qt's default automatic format this text would be taken for rich text and the tags would
    // vanish from view.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), QStringLiteral("<b>1</b> & 2"));
}

void TestWidgets::italianButtons()
{
    // The buttons get their text from Qt's own catalogue, so the test depends on that file being
    // installed. The translation is set up before the box below is created, so its buttons are
    // made with Italian text.
    QVERIFY2(installQtItalian(*QCoreApplication::instance()), "qtbase_it not found in Qt's translations folder");
    struct Case {
        QMessageBox::StandardButton button;
        const char* text;
    };
    const QList<Case> cases = {
        {QMessageBox::Ok, "OK"},         {QMessageBox::Cancel, "Annulla"},   {QMessageBox::Yes, "Sì"},
        {QMessageBox::No, "No"},         {QMessageBox::Abort, "Interrompi"}, {QMessageBox::Retry, "Riprova"},
        {QMessageBox::Ignore, "Ignora"},
    };
    QMessageBox box;
    for (const Case& c : cases) {
        // Replaces the previous set, so the box holds just the one button being checked.
        box.setStandardButtons(c.button);
        QString shown = box.button(c.button)->text();
        // The ampersand marks the shortcut letter and may sit anywhere in the word, so it is taken
        // out before comparing.
        shown.remove(QLatin1Char('&'));
        // The expected words are read as UTF-8, which "Sì" needs for its accent.
        QCOMPARE(shown, QString::fromUtf8(c.text));
    }
}

// A box a test did not script must not pass unnoticed.
void TestWidgets::fakeFailsOnUnscriptedBoxes()
{
    FakeDialogs d;
    // Boxes with OK as their only button have one possible answer, so the fake gives it without
    // anything queued.
    QCOMPARE(d.message(Dialogs::Kind::OkInformation, QStringLiteral("a")), Dialogs::Answer::Ok);
    QCOMPARE(d.message(Dialogs::Kind::OkStop, QStringLiteral("b")), Dialogs::Answer::Ok);
    d.queue(Dialogs::Answer::Yes);
    QCOMPARE(d.message(Dialogs::Kind::YesNoStop, QStringLiteral("c")), Dialogs::Answer::Yes);
    d.queueInput(QStringLiteral("20"));
    QCOMPARE(d.inputBox(QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("20")),
             std::optional<QString>(QStringLiteral("20")));
    QVERIFY(d.failures.isEmpty());
    // The prompt of an input box is recorded in the same list as the messages, in the order of the
    // calls; that is why the input box is call 3.
    QCOMPARE(d.texts(), (QStringList{"a", "b", "c", "p"}));
    QVERIFY(d.calls[3].input);
    QCOMPARE(d.calls[3].title, QStringLiteral("t"));

    // The mark applies to the next check that runs. The argument of QCOMPARE is evaluated first,
    // so the fake's own failing check uses up the mark and the comparison then passes normally. If
    // the fake stayed silent, the comparison would count as an unexpected pass and fail the test.
    QEXPECT_FAIL("", "nothing queued for an OK/Cancel box", Continue);
    // With nothing queued the fake falls back to the declining answer: Cancel here, No for the
    // Yes/No box and an empty optional for the input box. The code under test can then still run
    // to its end.
    QCOMPARE(d.message(Dialogs::Kind::OkCancelQuestion, QStringLiteral("d")), Dialogs::Answer::Cancel);
    d.queue(Dialogs::Answer::Ok);
    QEXPECT_FAIL("", "Ok is no button of a Yes/No box", Continue);
    QCOMPARE(d.message(Dialogs::Kind::YesNoStop, QStringLiteral("e")), Dialogs::Answer::No);
    QEXPECT_FAIL("", "nothing queued for an input box", Continue);
    QCOMPARE(d.inputBox(QStringLiteral("q"), QString(), QString()), std::optional<QString>());
    // One entry for each of the three misuses; the five proper calls before them have added none.
    QCOMPARE(d.failures.size(), 3);
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
