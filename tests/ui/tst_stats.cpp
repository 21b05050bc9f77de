// SPDX-License-Identifier: GPL-3.0-or-later
// FILTRAGGIO  ARCHIVIO on the real window: the statistics panel, its
// captions, the reports a click shows, and what happens with an archive that
// cannot be analysed.

#include "window_test.h"

#include "archive/reader.h"
#include "stats/analysis.h"
#include "ui/fitting.h"
#include "ui/form1.h"
#include "ui/numbergrid.h"
#include "ui/statspanel.h"
#include "ui/widgets.h"
#include "worked_archive.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace trelivo;

namespace {

// Records whether the pointer was still the hourglass when a box came up.
class PointerDialogs : public FakeDialogs {
public:
    // One entry for each message box, in the order they came up, true where an override cursor was
    // still set. It is declared here and not in FakeDialogs, so a test that starts afresh empties
    // it apart from calls.
    QList<bool> hourglassAtBox;
    // The cursor is looked at while the box is being asked for, since after the menu action has
    // returned nothing would tell whether it was put back before or after the box.
    Answer message(Kind kind, const QString& text) override
    {
        hourglassAtBox << (QApplication::overrideCursor() != nullptr);
        return FakeDialogs::message(kind, text);
    }
};

} // namespace

// QtTest calls init() and cleanup() around each test function and each data row, so every case has
// a window of its own and no captions or reports carry over. The tests write the archive after the
// window is open, so the analysis must read the file when it is asked for.
class TstStats : public QObject, private WindowTest<PointerDialogs> {
    Q_OBJECT

private:
    void analyse() { menu("FL1"); }

    // Null when no label has that name. The number is the category, from 0 to kCategories - 1.
    ClickLabel* fil(int i) const { return form_->findChild<ClickLabel*>(QStringLiteral("FIL(%1)").arg(i)); }

    QStringList captions() const { return counterTexts(*form_); }

    // The text of the box a click on FIL(i) shows.
    QString clickReport(int i)
    {
        // Boxes shown earlier stay in the list, so the click is judged by the growth of the list:
        // exactly one more. On failure a marker text is returned, because QVERIFY leaves with a
        // plain return and cannot stand in a function that gives a QString; the caller's
        // comparison then fails and shows the marker.
        const qsizetype before = dialogs_->calls.size();
        QTest::mouseClick(fil(i), Qt::LeftButton);
        if (dialogs_->calls.size() != before + 1)
            return QStringLiteral("<no box>");
        const FakeDialogs::Call& call = dialogs_->calls.last();
        if (call.kind != Dialogs::Kind::OkInformation || call.input)
            return QStringLiteral("<wrong kind of box>");
        return call.text;
    }

private slots:
    void init()
    {
        openWindow(QStringLiteral("ARCHIVIO"), [] { QFAIL("the program must not end here"); });
    }
    void cleanup() { closeWindow(); }

    void panelHasItsNamesColoursAndFonts()
    {
        StatsPanel* panel = form_->statsPanel();
        QCOMPARE(panel->objectName(), QStringLiteral("SSPanel3"));
        QVERIFY2(!panel->isVisible(), "the statistics panel shows before the first analysis");
        // The rectangles below are those of the design size, so the window is brought to it before
        // any label is measured.
        showAtDesignSize(*form_);
        const QFont defaultFont = panel->font();
        for (int i = 0; i < kCategories; ++i) {
            QLabel* name = panel->nameLabel(i);
            ClickLabel* result = fil(i);
            QVERIFY2(result, qPrintable(QStringLiteral("FIL(%1) not found").arg(i)));
            QCOMPARE(name->text(), QString::fromLatin1(categoryName(i)));
            QCOMPARE(name->palette().color(QPalette::WindowText), QColor(0xC0, 0x00, 0x00));
            QCOMPARE(name->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
            // Positions are written in units of 15 to the pixel, in two columns of 12 rows, 24
            // pixels apart. Category 13 is in row 1 of the right column: (360 + 360) / 15 gives a
            // top of 48, its name starts at 2520 / 15 = 168 and its result at 3480 / 15 = 232.
            const int top = (360 + 360 * (i % 12)) / 15;
            QCOMPARE(name->geometry(),
                     QRect((i < 12 ? 360 : 2520) / 15, top, (i == UnaTerna ? 855 : 975) / 15, 255 / 15));
            QCOMPARE(result->geometry(), QRect((i < 12 ? 1320 : 3480) / 15, top, 975 / 15, 255 / 15));
            QCOMPARE(result->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
            QCOMPARE(result->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
            QVERIFY(result->text().isEmpty());
            // The test relies on the order of the enumeration: the categories from IntSing to
            // ConfTotale have the serif face, the others the panel's own font.
            if (i >= IntSing && i <= ConfTotale) {
                // Set in 8.25 points, made a little smaller where the caption
                // would otherwise run into its result box.
                QCOMPARE(static_cast<FitLabel*>(name)->baseFont().pointSizeF(), 8.25);
                QVERIFY(name->font().pointSizeF() >= 7.0 && name->font().pointSizeF() <= 8.25);
                // QFontInfo tells the family really used, which may differ from the one asked for;
                // Liberation Serif has the same metrics as Times New Roman and is accepted in its
                // place.
                const QString family = QFontInfo(name->font()).family();
                QVERIFY2(family == QLatin1String("Times New Roman") || family == QLatin1String("Liberation Serif"),
                         qPrintable(QStringLiteral("category %1 is set in %2").arg(i).arg(family)));
            } else {
                QCOMPARE(QFontInfo(name->font()).family(), QFontInfo(defaultFont).family());
            }
        }
    }

    void analysisFillsTheCaptionsAndEveryClickShowsItsReport()
    {
        writeArchive(kWorkedFile);
        analyse();
        QVERIFY2(form_->statsPanel()->isVisible(), "the statistics panel did not show");
        // An analysis that succeeds shows its results in the panel alone, with no box, and starts
        // no procedure.
        QVERIFY2(dialogs_->calls.isEmpty(), qPrintable(dialogs_->texts().join(QLatin1Char('\n'))));
        QCOMPARE(proceduraText(form_->procedura()), QString());

        const QStringList c = captions();
        // The doubled percent sign is literal: QStringLiteral does no formatting, so the caption
        // itself has both characters. These fixed texts also catch an error in analisiarchivio(),
        // which the loop below could not, as it would find the same error on both sides.
        QCOMPARE(c[Zona1], QStringLiteral(" 8   29%%"));
        QCOMPARE(c[ZoneEguali], QStringLiteral(" 2"));
        QCOMPARE(c[PariDispari], QStringLiteral(" 18  /  14"));
        QCOMPARE(c[ConfPrec], QStringLiteral(" 4   0"));
        QCOMPARE(c[QuintinePrec], QStringLiteral(" 8%"));
        QCOMPARE(c[MaxVuoti], QStringLiteral(" 5   4"));

        const AnalisiArchivio expected = analisiarchivio(kWorked);
        for (int i = 0; i < kCategories; ++i) {
            QCOMPARE(c[i], QString::fromStdString(expected.captions[i]));
            QCOMPARE(clickReport(i), QString::fromStdString(expected.report(i)));
        }
        // Line breaks reach the box as single CRs, accented letters intact.
        QVERIFY(clickReport(MaxVuoti).startsWith(QStringLiteral("IL NUMERO MASSIMO DI VUOTI - e - NUMERO DI VOLTE "
                                                                "RISCONTRATO è stato \r\r * 4_3 * 5_1\r\r")));
    }

    // Texts are copied before the second analysis, so counters or report lines added to the old
    // ones instead of starting again would show as a difference.
    void secondAnalysisGivesTheSameCaptionsAndReports()
    {
        writeArchive(kWorkedFile);
        analyse();
        const QStringList first = captions();
        QStringList firstReports;
        for (int i = 0; i < kCategories; ++i)
            firstReports << clickReport(i);
        analyse();
        QCOMPARE(captions(), first);
        for (int i = 0; i < kCategories; ++i)
            QCOMPARE(clickReport(i), firstReports[i]);
    }

    // Tab walks the 24 labels in their order, and Enter, Return or Space on
    // one opens its report as a click does; a key held down opens it once.
    void reportsFromTheKeyboard()
    {
        writeArchive(kWorkedFile);
        analyse();
        const AnalisiArchivio expected = analisiarchivio(kWorked);

        fil(0)->setFocus(Qt::TabFocusReason);
        // Focus may come only once the window is active, which takes a turn of the event loop,
        // hence the wait.
        QTRY_VERIFY(fil(0)->hasFocus());
        for (int i = 0; i < kCategories; ++i) {
            QVERIFY2(fil(i)->hasFocus(), qPrintable(QStringLiteral("Tab did not reach FIL(%1)").arg(i)));
            // The three keys take turns: label 3 gets Return, label 4 Space and label 5 Enter,
            // sent with the keypad modifier as the keypad's key is.
            const Qt::Key key = i % 3 == 0 ? Qt::Key_Return : i % 3 == 1 ? Qt::Key_Space : Qt::Key_Enter;
            const qsizetype before = dialogs_->calls.size();
            QTest::keyClick(fil(i), key, i % 3 == 2 ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(dialogs_->calls.size(), before + 1);
            QCOMPARE(dialogs_->calls.last().text, QString::fromStdString(expected.report(i)));
            // Tab is sent to the window, which moves the focus on from the label that has it; the
            // next round checks where it arrived.
            QTest::keyClick(form_.get(), Qt::Key_Tab);
        }

        const qsizetype before = dialogs_->calls.size();
        QTest::keyPress(fil(5), Qt::Key_Space);
        for (int k = 0; k < 3; ++k) {
            // QTest::keyPress sends presses without the auto-repeat flag, so the repeats are built
            // by hand, the last argument setting it. The first press opens one box; the three
            // repeats and the release must add none.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QApplication::sendEvent(fil(5), &repeat);
        }
        QTest::keyRelease(fil(5), Qt::Key_Space);
        QCOMPARE(dialogs_->calls.size(), before + 1);
    }

    void clickAfterARunShowsTheReportOfTheAnalysis()
    {
        writeArchive(kWorkedFile);
        analyse();
        const QString report20 = clickReport(ConfPrec);
        const QString report6 = clickReport(TutteSingole);
        // Emptied so that the count of four below takes in only the boxes of the run.
        dialogs_->clear();

        // A system of five variable and five fixed signs, run to its end.
        triggerMenu(*form_, "TG1");
        const auto click = [this](const QString& name) {
            auto* b = form_->findChild<QAbstractButton*>(name);
            QVERIFY2(b && b->isVisible(), qPrintable(name));
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        };
        // Control names count from 0 and the numbers from 1, so number 3 is SSCheck1(2). One click
        // makes a sign variable, a second one makes it fixed.
        for (int n : {3, 9, 14, 20, 27})
            click(QStringLiteral("SSCheck1(%1)").arg(n - 1));
        for (int n : {1, 5, 11, 22, 30}) {
            click(QStringLiteral("SSCheck1(%1)").arg(n - 1));
            click(QStringLiteral("SSCheck1(%1)").arg(n - 1));
        }
        click(QStringLiteral("Command1"));
        QCOMPARE(form_->currentGiocata(), 1);
        // The answers are queued before the click because the run asks for them, in this order,
        // before the click returns.
        dialogs_->queue(Dialogs::Answer::Ok);
        dialogs_->queue(Dialogs::Answer::Ok);
        dialogs_->queue(Dialogs::Answer::No);
        dialogs_->queue(Dialogs::Answer::Ignore);
        click(QStringLiteral("SSCommand1"));
        QCOMPARE(dialogs_->calls.size(), 4);

        StatsPanel* panel = form_->statsPanel();
        QCOMPARE(panel->caption(), QStringLiteral("N.COL.ELIM.*.FILTRO"));
        bool ok = false;
        // A rejection count is a single integer, while the analysis caption " 4   0" holds two and
        // would not convert, so this tells which of the two the label shows.
        panel->resultText(ConfPrec).toInt(&ok);
        QVERIFY2(ok, qPrintable(QStringLiteral("FIL(20) shows ") + panel->resultText(ConfPrec)));

        // The labels show rejection counts; their reports are the analysis'.
        QCOMPARE(clickReport(ConfPrec), report20);
        QCOMPARE(clickReport(TutteSingole), report6);
        // The fixed text makes the two comparisons above mean something: had both clicks failed,
        // the same marker would have compared equal.
        QCOMPARE(report6, QStringLiteral("LE - 4 - COLONNE CON TUTTE SINGOLE SONO \r\r_  1  2  3  4"));

        // A new analysis sets every caption again but keeps the run's panel caption.
        analyse();
        QCOMPARE(panel->caption(), QStringLiteral("N.COL.ELIM.*.FILTRO"));
        QCOMPARE(panel->resultText(ConfPrec), QStringLiteral(" 4   0"));
        QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("GIOCO"));
    }

    void analysisDuringAnInsertionKeepsTheNewCoupon()
    {
        writeArchive(kWorkedFile);
        triggerMenu(*form_, "CS2");
        triggerMenu(*form_, "AG2");
        QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));
        for (int n : {4, 8, 9, 15, 17, 21, 26, 27})
            form_->grid()->markBox(n - 1);
        QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        // Four coupons from the file and the new one, which is so far only in the list.
        QCOMPARE(form_->listCount(), 5);

        // The analysis reads the four coupons of the file and leaves the
        // insertion as it was, so FINE still writes all five.
        analyse();
        QCOMPARE(form_->statsPanel()->resultText(ConfTotale), QStringLiteral(" 4   0"));
        QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));
        QTest::mouseClick(form_->command4(), Qt::LeftButton);
        QVERIFY2(dialogs_->calls.isEmpty(), qPrintable(dialogs_->texts().join(QLatin1Char('\n'))));
        // The file is read again from the disk, apart from the window's own list, to see what FINE
        // wrote; the new coupon must come last, at index 4.
        const ArchiveReadResult r = readArchiveFile(QFile::encodeName(path_).toStdString());
        QVERIFY(r.ok);
        QCOMPARE(int(r.coupons.size()), 5);
        QCOMPARE(r.coupons[4], (Column{4, 8, 9, 15, 17, 21, 26, 27}));
    }

    void unreadableArchiveChangesNothing_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("missing") << false << QByteArray();
        QTest::newRow("bad field") << true
                                   << QByteArray(" 2 \r\n2__5__10_13_18_22_25_28_\r\n1__6__10_13_18_20_25_99_\r\n");
        // The first line announces the number of coupons: here 3, with only one following.
        QTest::newRow("short file") << true << QByteArray(" 3 \r\n2__5__10_13_18_22_25_28_\r\n");
        QTest::newRow("count not a number") << true << QByteArray(" x \r\n");
    }

    void unreadableArchiveChangesNothing()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, text);

        // A first analysis that worked...
        writeArchive(kWorkedFile);
        analyse();
        const QStringList before = captions();
        const QString report22 = clickReport(ConfTotale);
        dialogs_->clear();
        // clickReport() above has itself shown a box and left an entry here, which would spoil the
        // comparison with a single false.
        dialogs_->hourglassAtBox.clear();

        // ...then the file goes missing or is damaged.
        if (present)
            writeArchive(text);
        else
            QVERIFY(QFile::remove(path_));
        analyse();

        QCOMPARE(dialogs_->calls.size(), 1);
        QCOMPARE(dialogs_->calls[0].kind, Dialogs::Kind::OkStop);
        // The expected message is taken from the reader on the same file, so the test holds the
        // window to showing the reader's own words, whatever they are.
        const ArchiveReadResult r = readArchiveFile(QFile::encodeName(path_).toStdString());
        QVERIFY(!r.ok);
        QCOMPARE(dialogs_->calls[0].text, QString::fromStdString(r.error.message));
        QCOMPARE(dialogs_->hourglassAtBox, QList<bool>{false});
        QCOMPARE(captions(), before);
        QCOMPARE(clickReport(ConfTotale), report22);
    }

    void archiveOfFewerThanTwoCoupons_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray(" 0 \r\n");
        QTest::newRow("one coupon") << QByteArray(" 1 \r\n2__5__10_13_18_22_25_28_\r\n");
    }

    // Unlike a file that cannot be read, a short archive is valid: the panel shows, and the box
    // warns that at least two coupons are needed.
    void archiveOfFewerThanTwoCoupons()
    {
        QFETCH(QByteArray, text);
        writeArchive(text);
        analyse();
        QVERIFY2(form_->statsPanel()->isVisible(), "the statistics panel did not show");
        QCOMPARE(dialogs_->calls.size(), 1);
        const QString message = dialogs_->calls[0].text;
        QVERIFY2(message.startsWith(QStringLiteral("***  ATTENZIONE  *** ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("almeno 2 schedine")), qPrintable(message));
        QCOMPARE(dialogs_->hourglassAtBox, QList<bool>{false});
        // No analysis: the labels stay empty and a click shows an empty report.
        for (const QString& c : captions())
            QVERIFY2(c.isEmpty(), qPrintable(c));
        // Only the heading, with nothing after it. The click comes last because its own box would
        // add to calls and to hourglassAtBox, both checked above.
        QCOMPARE(clickReport(ZoneEguali),
                 QStringLiteral("I NUMERI D'ORDINE DELLE COLONNE AVENTI ZONE EGUALI sono: \r\r"));
    }
};

// Gives the program its main() with the QApplication the widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstStats)
#include "tst_stats.moc"
