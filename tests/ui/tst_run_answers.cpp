// SPDX-License-Identifier: GPL-3.0-or-later
// ELABORA's questions and troubles: bad answers asked again, the closing
// question, failed printing, a missing, empty or damaged archive, a run
// during an archive edit, the signs after an archive pick, and a window that
// takes no input while the run works.

#include "run_window.h"

using namespace trelivo;
using namespace trelivo::runwindow;

// Checks how a run goes on when an answer, the printer, the archive or the player gets in its way.
// A test puts a system and an archive in place, queues its answers box by box, starts ELABORA and
// then reads the recorded boxes, the printed lines, the list and the counters. The order of the
// boxes matters throughout: count, size, a notice about the archive if there is one, reduction,
// then the number box or the closing question. Where a given number of accepted columns is needed,
// systemAccepting() looks for a system that leaves just that many.
class TestRunAnswers : public QObject, private RunWindowTest {
    Q_OBJECT

private slots:
    void init() { openRunWindow(); }
    void cleanup() { closeWindow(); }

    void badAnswersAskAgain_data();
    void badAnswersAskAgain();
    void cancelledInputBoxAsksTheClosingQuestion();
    void closingQuestion_data();
    void closingQuestion();
    void failedPrintingIsReported();
    void missingOrEmptyArchive_data();
    void missingOrEmptyArchive();
    void damagedArchiveEndsTheRun_data();
    void damagedArchiveEndsTheRun();
    void runDuringAnInsertionThenFine();
    void signsComeFromTheStatesAfterAPick();
    void windowTakesNoInputWhileRunning();
};

// Texts the number box must not take. The last has twenty digits and passes the largest signed
// 64-bit value, 9223372036854775807. The empty row is an answer with no text, which differs from
// closing the box: that is std::nullopt and leads to the closing question.
void TestRunAnswers::badAnswersAskAgain_data()
{
    QTest::addColumn<QString>("bad");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral("   ");
    QTest::newRow("text") << QStringLiteral("venti");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("negative") << QStringLiteral("-5");
    QTest::newRow("fraction") << QStringLiteral("2.5");
    QTest::newRow("number and text") << QStringLiteral("12 colonne");
    QTest::newRow("too large for a number") << QStringLiteral("99999999999999999999");
}

// The bad text is given twice to show that the box comes back until the answer is usable, not just
// once.
void TestRunAnswers::badAnswersAskAgain()
{
    QFETCH(QString, bad);
    const Signs s = systemAccepting(12);
    QVERIFY(!s.variable.empty());
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);

    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Yes);
    dialogs_->queueInput(bad);
    dialogs_->queueInput(bad);
    dialogs_->queueInput(QStringLiteral("6"));
    elabora();

    // Count, size and reduction are the first three calls. The rest alternate between box and
    // notice, ending with the box that gets 6: input at 0, 2 and 4, notices at 1 and 3.
    const QList<FakeDialogs::Call> calls = dialogs_->calls.mid(3);
    QCOMPARE(calls.size(), 5);
    for (int k : {0, 2, 4}) {
        QVERIFY(calls[k].input);
        QCOMPARE(calls[k].proposed, QStringLiteral("20"));
    }
    for (int k : {1, 3}) {
        QVERIFY(!calls[k].input);
        QCOMPARE(calls[k].kind, Kind::OkInformation);
        QVERIFY2(calls[k].text.startsWith(QStringLiteral("***  ATTENZIONE  ***")), qPrintable(calls[k].text));
    }
    // Stride 3 over 12 accepted columns prints numbers 1, 4, 7 and 10.
    QCOMPARE(printer_->lines, resultLines(expected, 3)); // 12 / 6 + 1
}

// Closing the number box counts as giving up the reduction: the closing question follows, and
// Ignore prints all five columns with stride 1.
void TestRunAnswers::cancelledInputBoxAsksTheClosingQuestion()
{
    const Signs s = systemAccepting(5);
    QVERIFY(!s.variable.empty());
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);

    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Yes);
    dialogs_->queueInput(std::nullopt);
    dialogs_->queue(Answer::Ignore);
    elabora();
    QCOMPARE(dialogs_->texts().mid(2), (QStringList{kRidurre, kPesca, kEsciRiprovi}));
    QCOMPARE(printer_->lines, resultLines(expected, 1));
}

void TestRunAnswers::closingQuestion_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("ESCI") << Answer::Abort;
    QTest::newRow("RIPROVI") << Answer::Retry;
    QTest::newRow("STAMPI") << Answer::Ignore;
}

// Abort calls the quit handler once and leaves the counters blank; Retry shows the counts but
// lists and prints nothing; Ignore lists, prints and sets the accepted count back to 0.
void TestRunAnswers::closingQuestion()
{
    QFETCH(Answer, answer);
    const Signs s = systemAccepting(5);
    QVERIFY(!s.variable.empty());
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);
    // An entry already in the list tells the answers apart: Ignore writes over it, the other two
    // must leave it.
    form_->setListEntry(0, QStringLiteral("archive entry 0"));

    elaboraWithoutReduction(answer);

    QCOMPARE(dialogs_->texts().last(), kEsciRiprovi);
    QCOMPARE(quits_, answer == Answer::Abort ? 1 : 0);
    if (answer == Answer::Ignore) {
        QCOMPARE(printer_->lines, resultLines(expected, 1));
        QCOMPARE(entries(), resultLines(expected, 1));
        QCOMPARE(form_->currentColfin(), 0);
    } else {
        QVERIFY(printer_->lines.isEmpty());
        QCOMPARE(entries(), QStringList{QStringLiteral("archive entry 0")});
        QCOMPARE(form_->statsPanel()->caption(), QStringLiteral("ANALISI  STATISTICA  DEI  FILTRI"));
        QCOMPARE(form_->currentColfin(), 5);
    }
    // ESCI ends at once: not even the counts are shown.
    QCOMPARE(fil(), answer == Answer::Abort ? QStringList(kCategories, QString()) : elimTexts(expected.elim));
    // The caption is set before the question is asked, so it is the same after all three answers.
    QCOMPARE(caption(), QStringLiteral("5ciao"));
}

// No printer and no PDF: the player is told once, and the columns stay
// listed.
void TestRunAnswers::failedPrintingIsReported()
{
    const Signs s = systemAccepting(5);
    QVERIFY(!s.variable.empty());
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);
    printer_->broken = true;

    elaboraWithoutReduction(Answer::Ignore);

    // The four boxes of a normal run and one more. Printing comes after the closing question, so
    // the notice of its failure is the last.
    QCOMPARE(dialogs_->texts().size(), 5);
    const QString last = dialogs_->texts().last();
    QVERIFY2(last.startsWith(QStringLiteral("***  ATTENZIONE  *** le colonne non sono state stampate")),
             qPrintable(last));
    QCOMPARE(dialogs_->calls.last().kind, Kind::OkStop);
    QCOMPARE(entries(), resultLines(expected, 1));
    // The title has changed, so the closing steps go on although the printing failed.
    QCOMPARE(form_->statsPanel()->caption(), QStringLiteral("N.COL.ELIM.*.FILTRO"));
}

void TestRunAnswers::missingOrEmptyArchive_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << false << QStringLiteral("non esiste");
    QTest::newRow("empty") << true << QStringLiteral("è vuoto");
}

// The missing row writes no file; the empty one has a count line that says 0. Both runs go on, and
// the reference gets an empty list of coupons to match.
void TestRunAnswers::missingOrEmptyArchive()
{
    QFETCH(bool, present);
    QFETCH(QString, says);
    if (present)
        writeArchive(QByteArray(" 0 \r\n"));
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    markSystem(s);
    allowAllShapes();
    const RunResult expected = reference(s, {});

    elaboraWithoutReduction(Answer::Ignore);

    QCOMPARE(dialogs_->calls.size(), 5);
    // The notice is the third box, between the size and the reduction question. It opens before
    // any progress is shown: the caption still gives the size, 10COL.
    const FakeDialogs::Call& info = dialogs_->calls[2];
    QCOMPARE(info.kind, Kind::OkInformation);
    QVERIFY2(info.text.contains(says)
                 && info.text.contains(QStringLiteral("i confronti con l'archivio non vengono applicati")),
             qPrintable(info.text));
    QCOMPARE(dialogs_->seen[2].ssCommand1, QStringLiteral("10COL."));
    QCOMPARE(printer_->lines, resultLines(expected, 1));
    QCOMPARE(fil(), elimTexts(expected.elim));
    // The run must neither create the missing file nor rewrite the empty one.
    QCOMPARE(archiveBytes(), present ? QByteArray(" 0 \r\n") : QByteArray("<no file>"));
}

// The format is a count line followed by that many coupon lines. The rows break it with a count of
// 3 before a single coupon, a word as the count, a field of 40 where numbers end at 32, and a
// coupon holding 8 twice.
void TestRunAnswers::damagedArchiveEndsTheRun_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray a = QByteArray::fromStdString(couponLine(kSmallArchive[0]));
    QTest::newRow("short file") << QByteArray(" 3 \r\n" + a + "\r\n");
    QTest::newRow("count not a number") << QByteArray("tre\r\n" + a + "\r\n");
    QTest::newRow("field out of range") << QByteArray(" 2 \r\n" + a + "\r\n1__2__3__4__5__6__7__40_\r\n");
    QTest::newRow("repeated number") << QByteArray(" 1 \r\n1__2__3__4__5__6__8__8__\r\n");
}

// A damaged archive, unlike a missing one, keeps the enumeration from taking place. ELABORA still
// asks about the reduction and the closing with 0 accepted columns, and STAMPI then has nothing to
// print.
void TestRunAnswers::damagedArchiveEndsTheRun()
{
    QFETCH(QByteArray, file);
    writeArchive(file);
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    markSystem(s);
    allowAllShapes();

    elaboraWithoutReduction(Answer::Ignore);

    // The expected text comes from reading the same file with readArchiveFile(), so the player
    // must see the reader's own message. The check for an empty one catches a row whose file would
    // be read without error.
    const QString reason = QString::fromStdString(readArchiveFile(path_.toStdString()).error.message);
    QVERIFY(!reason.isEmpty());
    QCOMPARE(dialogs_->texts(), (QStringList{segni(5, 5), dimensione(10), reason, kRidurre, kEsciRiprovi}));
    QCOMPARE(dialogs_->calls[2].kind, Kind::OkStop);
    QCOMPARE(dialogs_->seen[3].ssCommand1, QStringLiteral("0ciao"));
    QVERIFY(printer_->lines.isEmpty());
    QVERIFY(entries().isEmpty());
    // No run reached its counters: the labels show nothing.
    QCOMPARE(fil(), QStringList(kCategories, QString()));
    QCOMPARE(archiveBytes(), file);
}

// Two insertions are tried. In the first a run lists its results over the archive's entries, so
// FINE has to refuse, or result lines would end up in the file. In the second the run ends with
// RIPROVI and lists nothing, so FINE writes the old coupons and the new one.
void TestRunAnswers::runDuringAnInsertionThenFine()
{
    const QByteArray file = archiveOf(kSmallArchive);
    writeArchive(file);
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    markSystem(s);
    allowAllShapes();
    const RunResult expected = reference(s, kSmallArchive);
    QVERIFY(expected.colfin > 0);

    // The order matters: AG2 opens INSERIMENTO only from the archive listing that CS2 makes.
    menu("CS2");
    menu("AG2");
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));
    elaboraWithoutReduction(Answer::Ignore);
    // Entry 0 held a coupon and now holds the first result, while the procedure is still
    // inserimento.
    QCOMPARE(form_->listEntry(0), resultLines(expected, 1)[0]);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));

    // The run's boxes are dropped so that the single call counted next is the one FINE opens.
    dialogs_->calls.clear();
    click(QStringLiteral("Command4"));
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, Kind::OkStop);
    QCOMPARE(archiveBytes(), file);
    QVERIFY2(form_->command4()->isVisible(), "FINE must stay so the player can list the archive again");

    // A run that lists nothing leaves the insertion as it was: the coupon
    // added before it is written by FINE.
    menu("CS2");
    menu("AG2");
    const Column added = {2, 4, 6, 8, 10, 12, 14, 16};
    markNumbers(*form_, added);
    click(QStringLiteral("Command1"));
    // The archive's two coupons have entries 0 and 1, so the new one is entry 2 and is numbered 3.
    QCOMPARE(form_->listEntry(2), QString::fromStdString(entryPrefix(3) + couponLine(added)));
    // The grid now holds 8 variable signs, all even: one column, rejected.
    elaboraWithoutReduction(Answer::Retry);
    click(QStringLiteral("Command4"));
    std::vector<Column> three = kSmallArchive;
    three.push_back(added);
    QCOMPARE(archiveBytes(), archiveOf(three));
}

// A pick in INSERIMENTO marks a coupon's boxes without touching colours or
// states; the run still combines the signs the states hold, so every column
// has eight numbers and the counts shown are what is combined.
void TestRunAnswers::signsComeFromTheStatesAfterAPick()
{
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);
    menu("CS2");
    menu("AG2");
    clickListEntry(*form_, 0);
    // Indexes are numbers less one: the pick marked 4 and left 3 unmarked, though 3 is a variable
    // sign. Marks and states now disagree, so a run that went by the marks would not show 5 and 5.
    QVERIFY2(form_->grid()->isMarked(3) && !form_->grid()->isMarked(2), "the pick did not mark the coupon");

    elaboraWithoutReduction(Answer::Ignore);
    QCOMPARE(dialogs_->texts().mid(0, 2), (QStringList{segni(5, 5), dimensione(10)}));
    QCOMPARE(printer_->lines, resultLines(expected, 1));
    QCOMPARE(fil(), elimTexts(expected.elim));
}

// The run lets events through to refresh the window, and a timer uses those moments to click, type
// and close. None of it may change the settings or the grid, open a box or close the window.
void TestRunAnswers::windowTakesNoInputWhileRunning()
{
    // A long run: all 32 numbers variable, FF(5) = 4 and every shape
    // allowed, so most columns go through the test against 999 coupons.
    writeArchive(archiveOf(archive999()));
    const Signs s{numbersUpTo(32), {}};
    markSystem(s);
    click(QStringLiteral("FF(5)"));
    allowAllShapes();
    // Taken after the clicks that set up the system, so a difference found later comes from input
    // sent during the run.
    const FilterSettings before = form_->filterPanel()->settings();

    int ticks = 0;
    QStringList captionsWhileRunning;
    bool closed = false;
    QTimer poke;
    poke.setInterval(1);
    connect(&poke, &QTimer::timeout, this, [&] {
        // The timer also fires around the enumeration, when input may be taken as usual; those
        // ticks are left out.
        if (!form_->isEnumerating())
            return;
        ++ticks;
        captionsWhileRunning << caption();
        QTest::mouseClick(form_->findChild<SSCommand*>(QStringLiteral("FF(0)")), Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseClick(form_->findChild<SSCheck*>(QStringLiteral("FFF(0)")), Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        QTest::keyClick(form_->filterPanel()->elaboraButton(), Qt::Key_Space);
        // close() returns true when the window accepts it. The result is kept over later ticks,
        // and a window once closed is not asked again.
        closed = closed || form_->close();
    });
    // Started before ELABORA, because that call returns only at the end of the run and the timer
    // gets its turns inside it.
    poke.start();

    QElapsedTimer clock;
    clock.start();
    elaboraWithoutReduction(Answer::Retry);
    const qint64 took = clock.elapsed();
    poke.stop();

    // Refreshed at least every 50 ms or so: a run this long must have been.
    if (took >= 150)
        QVERIFY2(ticks > 0, qPrintable(QStringLiteral("no refresh in a run of %1 ms").arg(took)));
    for (const QString& c : captionsWhileRunning) {
        bool number = false;
        const long long n = c.toLongLong(&number);
        // Two captions are possible meanwhile: the size, C(32,8) = 10518300, before the first
        // progress, and after that a multiple of 20.
        QVERIFY2((number && n % 20 == 0) || c == QStringLiteral("10518300COL."), qPrintable(c));
    }
    // Checked before events are let through again: closeDuringARunIsHeldUntilItEnds() in
    // tst_rungate.cpp shows that a close asked for during a run is carried out after it.
    QVERIFY2(!closed && form_->isVisible(), "the window closed during the run");
    QVERIFY(form_->filterPanel()->settings().limitifiltri == before.limitifiltri);
    QVERIFY(form_->filterPanel()->settings().formeammesse == before.formeammesse);
    QCOMPARE(form_->grid()->casella(0), 1);
    // The four are count, size, reduction and closing question; a run started by the space key
    // would have added its own.
    QCOMPARE(dialogs_->texts().size(), 4); // no second ELABORA started
    QVERIFY(!form_->isEnumerating());
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestRunAnswers)
#include "tst_run_answers.moc"
