// SPDX-License-Identifier: GPL-3.0-or-later
// The real boxes of QtDialogs, in a process that installs no Qt translation:
// every button must read Italian from the program itself, and the run's
// closing question must show its three words in its own order under every
// desktop's button order.

#include "ui/qtdialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QTextLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace trelivo;

namespace {

// The application's style with one desktop's order of dialog buttons.
class ButtonLayoutStyle : public QProxyStyle {
public:
    // The number is a QDialogButtonBox::ButtonLayout value held as an int, because styleHint()
    // answers with an int.
    explicit ButtonLayoutStyle(int layout) : layout_(layout) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        // QDialogButtonBox asks its style for this hint when it arranges its buttons. Every other
        // hint goes on to the proxied style, so nothing but the order changes between the rows of
        // the test.
        if (hint == SH_DialogButtonLayout)
            return layout_;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    int layout_;
};

// Keeps the order of the list it is given, so the caller decides what that order means. The
// ampersand that marks a shortcut is dropped: "&Annulla" reads "Annulla". text() returns a copy,
// so the button itself is unchanged.
QStringList buttonTexts(const QList<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (const QAbstractButton* b : buttons)
        texts << b->text().remove(QLatin1Char('&'));
    return texts;
}

// The visible buttons of a box, left to right.
QStringList textsLeftToRight(QWidget& box)
{
    QList<QAbstractButton*> buttons;
    // The search is recursive, so it reaches buttons nested inside the button box. isVisible() is
    // false until the box is shown; called before show(), this returns an empty list.
    for (QAbstractButton* b : box.findChildren<QAbstractButton*>())
        if (b->isVisible())
            buttons << b;
    std::sort(buttons.begin(), buttons.end(), [&](QAbstractButton* a, QAbstractButton* b) {
        // Positions are mapped to the outer box because x() alone is relative to each button's own
        // parent, and two buttons with different parents could not be compared.
        return a->mapTo(&box, QPoint(0, 0)).x() < b->mapTo(&box, QPoint(0, 0)).x();
    });
    return buttonTexts(buttons);
}

} // namespace

// The boxes are built by QtDialogs and handed over in a unique_ptr without being run, so each test
// can inspect them, show them or send them keys without blocking in a modal loop.
class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void messageBoxButtonsSpeakItalian_data();
    void messageBoxButtonsSpeakItalian();
    void closingQuestionInItsOwnOrder_data();
    void closingQuestionInItsOwnOrder();
    void inputBoxSpeaksItalian();
    void toolDialogButtonsSpeakItalian();
    void boxesAreTitledAndKeepPathsWhole();
};

void TestDialogs::messageBoxButtonsSpeakItalian_data()
{
    QTest::addColumn<Dialogs::Kind>("kind");
    QTest::addColumn<QStringList>("texts"); // the buttons in the order of their standard codes

    using K = Dialogs::Kind;
    QTest::newRow("OK") << K::OkInformation << QStringList{"OK"};
    QTest::newRow("OK/Annulla") << K::OkCancelQuestion << QStringList{"OK", "Annulla"};
    QTest::newRow("OK/Annulla, Annulla default") << K::OkCancelQuestionCancelDefault << QStringList{"OK", "Annulla"};
    QTest::newRow("OK, stop") << K::OkStop << QStringList{"OK"};
    QTest::newRow("Sì/No") << K::YesNoStop << QStringList{"Sì", "No"};
    // Qt's codes rise from Abort through Retry to Ignore, so this row lists the words in that
    // order, whatever the desktop would do on screen.
    QTest::newRow("closing question") << K::AbortRetryIgnoreStop << QStringList{"ESCI", "RIPROVI", "STAMPI"};
}

void TestDialogs::messageBoxButtonsSpeakItalian()
{
    QFETCH(Dialogs::Kind, kind);
    QFETCH(QStringList, texts);
    std::unique_ptr<QMessageBox> box = QtDialogs::build(kind, QStringLiteral("testo"));
    QList<QAbstractButton*> buttons = box->buttons();
    // The box is not shown here, so there are no positions to sort by. Sorting by standard code
    // gives an order that does not depend on the platform and also ties each text to its role:
    // swapped words would fail.
    std::sort(buttons.begin(), buttons.end(),
              [&](QAbstractButton* a, QAbstractButton* b) { return box->standardButton(a) < box->standardButton(b); });
    QCOMPARE(buttonTexts(buttons), texts);
}

void TestDialogs::closingQuestionInItsOwnOrder_data()
{
    QTest::addColumn<int>("layout");
    // The layout values of Qt start at 0, so -1 is free to mean that no style is installed and the
    // box keeps the one it has.
    QTest::newRow("style's own") << -1;
    QTest::newRow("Windows") << int(QDialogButtonBox::WinLayout);
    QTest::newRow("macOS") << int(QDialogButtonBox::MacLayout);
    QTest::newRow("KDE") << int(QDialogButtonBox::KdeLayout);
    QTest::newRow("GNOME") << int(QDialogButtonBox::GnomeLayout);
}

void TestDialogs::closingQuestionInItsOwnOrder()
{
    QFETCH(int, layout);
    std::unique_ptr<QMessageBox> box = QtDialogs::build(Dialogs::Kind::AbortRetryIgnoreStop,
                                                        QStringLiteral("ESCI  RIPROVI  o  STAMPI ?"));
    ButtonLayoutStyle style(layout);
    // The style goes on the inner button box, the widget that reads the hint, and before show(),
    // so the box first appears under the order being tested.
    if (layout >= 0)
        box->findChild<QDialogButtonBox*>()->setStyle(&style);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // Retried while events are processed, because the layout may settle only after the window is
    // exposed. The expected words are the same for all five rows: that is the point of the test.
    QTRY_COMPARE(textsLeftToRight(*box), (QStringList{"ESCI", "RIPROVI", "STAMPI"}));

    // The roles stay those of the question: Abort ends, Retry is the default
    // and the escape, Ignore prints.
    QCOMPARE(box->button(QMessageBox::Abort)->text(), QStringLiteral("ESCI"));
    QCOMPARE(box->button(QMessageBox::Retry)->text(), QStringLiteral("RIPROVI"));
    QCOMPARE(box->button(QMessageBox::Ignore)->text(), QStringLiteral("STAMPI"));
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::Retry));
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::Retry));
    QCOMPARE(box->icon(), QMessageBox::Critical);

    // Tab goes left to right too.
    QCOMPARE(box->button(QMessageBox::Abort)->nextInFocusChain(), box->button(QMessageBox::Retry));
    QCOMPARE(box->button(QMessageBox::Retry)->nextInFocusChain(), box->button(QMessageBox::Ignore));

    // Escape answers Retry.
    QTest::keyClick(box.get(), Qt::Key_Escape);
    // Escape closes the box without destroying it, since the unique_ptr still owns it, so the
    // recorded button can be read afterwards.
    QCOMPARE(box->clickedButton(), box->button(QMessageBox::Retry));
    // setStyle() takes no ownership, and locals are destroyed in reverse order: style goes before
    // box. The button box therefore lets go of it first.
    box->findChild<QDialogButtonBox*>()->setStyle(nullptr);
}

void TestDialogs::inputBoxSpeaksItalian()
{
    std::unique_ptr<QInputDialog> box = QtDialogs::buildInput(QStringLiteral(
                                                                  "DICI QUANTE COLONNE VUOI DA QUELLE GENERATE"),
                                                              QStringLiteral("PESCA CASUALE"), QStringLiteral("20"));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->windowTitle(), QStringLiteral("PESCA CASUALE"));
    QCOMPARE(box->labelText(), QStringLiteral("DICI QUANTE COLONNE VUOI DA QUELLE GENERATE"));
    QCOMPARE(box->textValue(), QStringLiteral("20"));
    QStringList texts = textsLeftToRight(*box);
    // Sorted because here the order belongs to the desktop, unlike that of the closing question;
    // only the two words matter.
    texts.sort();
    QCOMPARE(texts, (QStringList{"Annulla", "OK"}));
}

void TestDialogs::toolDialogButtonsSpeakItalian()
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close
                                             | QDialogButtonBox::Save,
                                         &dialog);
    // A text the dialog chose itself stays.
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("Salva colonne"));
    layout->addWidget(buttons);
    // Runs after the Save text has been set, so the call meets one button with its own words and
    // three with Qt's. It is given only the dialog and has to find the button box inside it.
    QtDialogs::italianButtons(dialog);
    // These texts are compared raw, without buttonTexts(), so a leftover ampersand would fail.
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
    QCOMPARE(buttons->button(QDialogButtonBox::Close)->text(), QStringLiteral("Chiudi"));
    QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("Salva colonne"));
}

// Every message box bears the program's name; a long path in a message is
// laid out on one line however narrow the box, and reads as it was written.
void TestDialogs::boxesAreTitledAndKeepPathsWhole()
{
    const QString path = QStringLiteral("/home/giocatore/.local/share/MIRALTO/una-cartella-lunga/ARCHIVIO.bak");
    const std::unique_ptr<QMessageBox> box = QtDialogs::build(
        Dialogs::Kind::OkInformation, QStringLiteral("l'archivio precedente è conservato in ") + path);
    QCOMPARE(box->windowTitle(), QStringLiteral("trelivo"));
    QString shown = box->text();
    // The stored text must differ from the written one, which shows that something was inserted.
    // Removing U+2060, the word joiner, must then give back the original exactly. remove() edits
    // the copy in place, so the text is fetched anew below.
    QVERIFY(shown != QStringLiteral("l'archivio precedente è conservato in ") + path);
    QCOMPARE(shown.remove(QChar(0x2060)), QStringLiteral("l'archivio precedente è conservato in ") + path);

    // Laid out at a fifth of the path's width, as a word-wrapping label does.
    const QString text = box->text();
    const QFontMetrics metrics(box->font());
    QTextLayout layout(text, box->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set on each line before the next is created, since it decides how much
        // text the line takes. With WordWrap, a run that has no break point overflows the width
        // instead of being cut, so a joined path stays on one line.
        line.setLineWidth(metrics.horizontalAdvance(path) / 5.0);
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed();
    }
    layout.endLayout();
    // More than one line proves that wrapping took place. contains() compares whole entries, so
    // the path must fill a line of its own, not merely appear inside a longer one.
    QVERIFY2(lines.size() > 1 && lines.contains(path), qPrintable(lines.join(QLatin1Char('|'))));
    // Words that name no file are left as they are.
    for (const char* plain : {"<b>1</b> & 2", "a / b", "e/o"})
        QCOMPARE(QtDialogs::unbrokenPaths(QString::fromLatin1(plain)).contains(QChar(0x2060)),
                 QByteArray(plain) == "e/o");
    const QChar j(0x2060);
    // The spaced slash stays bare, and the six characters of C:\M\A get five joiners, one between
    // each two neighbours and none at either end.
    QCOMPARE(QtDialogs::unbrokenPaths(QStringLiteral("a / b C:\\M\\A")),
             QStringLiteral("a / b C") + j + ':' + j + '\\' + j + 'M' + j + '\\' + j + 'A');
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
