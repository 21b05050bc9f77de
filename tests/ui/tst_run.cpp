// SPDX-License-Identifier: GPL-3.0-or-later
// ELABORA as a player uses it: the whole run listed, printed and counted,
// the sizes of special systems, the stop at the 501st column, the runs
// refused or cancelled, and the reduction by stride. The engine run on the
// same system is the reference for which columns pass and how many each
// category rejects; the texts, captions, listing and stride are checked as
// the player reads them.

#include "run_window.h"

using namespace trelivo;
using namespace trelivo::runwindow;

// Drives the window through whole runs and compares what it shows, lists and prints with
// reference(), which works out the same signs and archive on its own. A test first marks a system,
// then sets the answers in the order the boxes will ask for them, and only then starts ELABORA,
// because that call returns when the run and its boxes are over. The fake dialogs keep each box
// with the captions seen as it opened, and the fake printer keeps lines and headers, so the checks
// can come afterwards. The window, dialogs and printer come from RunWindowTest and are shared by
// the steps of a test.
class TestRun : public QObject, private RunWindowTest {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each row of a
    // data-driven one, so every row works with a window opened for it.
    void init() { openRunWindow(); }
    void cleanup() { closeWindow(); }

    void wholeRunListsPrintsAndCounts();
    void sizesOfSpecialSystems_data();
    void sizesOfSpecialSystems();
    void stopsAtThe501stColumn();
    void refusedAndCancelledRuns_data();
    void refusedAndCancelledRuns();
    void reductionByStride_data();
    void reductionByStride();
};

// A column has eight numbers: the five fixed signs and three of the five variable ones, hence
// C(5,3) = 10 columns. Ignore at the closing question makes the run list and print all accepted
// columns with stride 1.
void TestRun::wholeRunListsPrintsAndCounts()
{
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    playOnSmallArchive(s);
    click(QStringLiteral("FF(26)")); // sum at most 150
    const RunResult expected = reference(s, kSmallArchive);
    // Guards the test itself: with nothing accepted the comparisons below would prove little, and
    // a stopped run opens other boxes.
    QVERIFY2(expected.colfin > 0 && !expected.stopped, "the system should leave some columns");

    elaboraWithoutReduction(Answer::Ignore);

    const QList<WatchingDialogs::Seen>& seen = dialogs_->seen;
    QCOMPARE(dialogs_->texts(), (QStringList{segni(5, 5), dimensione(10), kRidurre, kEsciRiprovi}));
    QCOMPARE(dialogs_->calls[0].kind, Kind::OkCancelQuestion);
    QCOMPARE(dialogs_->calls[1].kind, Kind::OkCancelQuestion);
    QCOMPARE(dialogs_->calls[2].kind, Kind::YesNoStop);
    QCOMPARE(dialogs_->calls[3].kind, Kind::AbortRetryIgnoreStop);
    // seen[i] holds the captions as box i opened, so these lines fix when each one changes:
    // ELABORA at the count, ok at the size, and the accepted count with ciao once the columns have
    // been gone through.
    QCOMPARE(seen[0].ssCommand1, QStringLiteral("ELABORA"));
    QCOMPARE(seen[1].ssCommand1, QStringLiteral("ok"));
    QCOMPARE(seen[2].ssCommand1, QString::number(expected.colfin) + QStringLiteral("ciao"));
    QCOMPARE(seen[2].label1, QStringLiteral("col.risultanti ") + QString::number(expected.colfin));

    const QStringList lines = resultLines(expected, 1);
    QCOMPARE(entries(), lines);
    QCOMPARE(printer_->lines, lines);
    QVERIFY2(lines[0].startsWith(QStringLiteral("1___*__")), qPrintable(lines[0]));
    // The pages' header: the run's signs, its accepted columns and stride.
    QCOMPARE(printer_->headers.size(), 1);
    QCOMPARE(printer_->listingsEnded, 1);
    QCOMPARE(printer_->headers[0].fixed, (QList<int>{1, 5, 11, 22, 30}));
    QCOMPARE(printer_->headers[0].variable, (QList<int>{3, 9, 14, 20, 27}));
    QCOMPARE(printer_->headers[0].accepted, expected.colfin);
    QCOMPARE(printer_->headers[0].stride, 1LL);
    QVERIFY(qAbs(printer_->headers[0].when.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(fil(), elimTexts(expected.elim));
    QCOMPARE(form_->statsPanel()->caption(), QStringLiteral("N.COL.ELIM.*.FILTRO"));
    QVERIFY2(!form_->statsPanel()->isVisible(), "a run must not show the statistics panel");
    QCOMPARE(caption(), QString::number(expected.colfin) + QStringLiteral("ciao"));
    QCOMPARE(form_->label1()->text(), QStringLiteral("col.risultanti ") + QString::number(expected.colfin));
    // Listing ends with the accepted count back at 0. After RIPROVI or ESCI it keeps its value,
    // which closingQuestion() in tst_run_answers.cpp checks.
    QCOMPARE(form_->currentColfin(), 0);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("GIOCO"));
    // casella() takes the number less one: casella(2) is number 3, variable and so 1; casella(0)
    // is number 1, fixed and so 2. The run must leave these states alone.
    QCOMPARE(form_->grid()->casella(2), 1);
    QCOMPARE(form_->grid()->casella(0), 2);
    QVERIFY(!QApplication::overrideCursor());

    // A second run at once lists from entry 0 again and prints on.
    elaboraWithoutReduction(Answer::Ignore);
    QCOMPARE(entries(), lines);
    // The fake printer keeps adding lines, so two runs give them twice, while the list is written
    // over from the top and shows them once.
    QCOMPARE(printer_->lines, lines + lines);
}

// With v variable and f fixed signs a column takes 8 - f of the v, so the size is C(v, 8 - f): 3
// and 6 give C(3,2) = 3, 3 and 7 give C(3,1) = 3, 2 and 8 give C(2,0) = 1. Nine fixed signs do not
// fit in a column: the size box still says 1, but no column is taken.
void TestRun::sizesOfSpecialSystems_data()
{
    QTest::addColumn<std::vector<int>>("variable");
    QTest::addColumn<std::vector<int>>("fixed");
    QTest::addColumn<long long>("size");

    QTest::newRow("3 variable, 6 fixed") << std::vector<int>{4, 13, 29} << std::vector<int>{2, 7, 11, 18, 24, 31}
                                         << 3LL;
    QTest::newRow("3 variable, 7 fixed (one each)")
        << std::vector<int>{4, 13, 29} << std::vector<int>{2, 7, 11, 18, 21, 24, 31} << 3LL;
    QTest::newRow("2 variable, 8 fixed: the fixed signs alone")
        << std::vector<int>{4, 13} << std::vector<int>{2, 7, 11, 18, 21, 24, 28, 31} << 1LL;
    QTest::newRow("9 fixed: size 1, no column")
        << std::vector<int>{} << std::vector<int>{2, 7, 11, 18, 21, 24, 27, 29, 31} << 1LL;
    QTest::newRow("5 variable, 5 fixed") << std::vector<int>{3, 9, 14, 20, 27} << std::vector<int>{1, 5, 11, 22, 30}
                                         << 10LL;
    // Confirmed first with more signs, then changed: fewer variable signs
    // than a column needs.
    QTest::newRow("grid changed after OK: size 0, no column")
        << std::vector<int>{4, 13, 29} << std::vector<int>{2, 7} << 0LL;
}

void TestRun::sizesOfSpecialSystems()
{
    QFETCH(std::vector<int>, variable);
    QFETCH(std::vector<int>, fixed);
    QFETCH(long long, size);
    writeArchive(archiveOf(kSmallArchive));
    const Signs s{variable, fixed};
    // Only the row with 3 + 2 = 5 signs comes here. Nine variable signs are confirmed first, so
    // that currentGiocata() is still 1 after the smaller system is marked and ELABORA starts a
    // run.
    if (variable.size() + fixed.size() <= 8)
        markSystem(Signs{numbersUpTo(9), {}});
    markSystem(s);
    QCOMPARE(form_->currentGiocata(), 1);
    allowAllShapes();
    const RunResult expected = reference(s, kSmallArchive);

    elaboraWithoutReduction(Answer::Ignore);

    const int nsv = int(variable.size()), nsf = int(fixed.size());
    QCOMPARE(dialogs_->texts().mid(0, 2), (QStringList{segni(nsv, nsf), dimensione(size)}));
    // The third box is the reduction question, opened after the enumeration; its caption carries
    // the accepted count even when that is 0.
    QCOMPARE(dialogs_->seen[2].ssCommand1, QString::number(expected.colfin) + QStringLiteral("ciao"));
    QCOMPARE(entries(), resultLines(expected, 1));
    QCOMPARE(fil(), elimTexts(expected.elim));
    // Every column taken is listed or counted once.
    const std::int64_t counted = std::accumulate(expected.elim.begin(), expected.elim.end(), std::int64_t{0});
    // Rejected plus accepted must give the size, so a column lost or counted under two categories
    // shows up here; with 5 and 5 signs the sum is 10. Nine fixed signs are the exception, with
    // size 1 and a sum of 0.
    QCOMPARE(counted + expected.colfin, std::int64_t(nsf > 8 ? 0 : size));
}

// The run stops when column 501 is accepted. The 32 variable signs give C(32,8) = 10518300
// columns, plenty to get there. Only the two questions have an answer queued: the two boxes at the
// stop are plain notices, and neither the reduction nor the closing question follows them.
void TestRun::stopsAtThe501stColumn()
{
    const Signs s{numbersUpTo(32), {}};
    playOnSmallArchive(s);
    // One click brings this limit to 4 and each further one lowers it by one, so four clicks leave
    // 1.
    for (int i = 0; i < 4; ++i)
        click(QStringLiteral("FF(5)")); // share at most one number with any coupon
    const RunResult expected = reference(s, kSmallArchive);
    QVERIFY2(expected.stopped && expected.colfin == 501, "the system should fill the store");
    // Entries put in by hand, so that a stopped run which listed its columns after all would write
    // over them and differ from before.
    for (int i = 0; i < 5; ++i)
        form_->setListEntry(i, QStringLiteral("entry %1").arg(i));
    const QStringList before = entries();

    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    elabora();

    QCOMPARE(dialogs_->texts(), (QStringList{segni(32, 0), dimensione(10518300), k500Valide, k500Sospesa}));
    QCOMPARE(dialogs_->calls[2].kind, Kind::OkInformation);
    QCOMPARE(dialogs_->calls[3].kind, Kind::OkStop);
    // The caption moves on at multiples of 20 columns taken, and the integer division finds the
    // last one reached: 1234 columns would give 61 * 20 = 1220.
    const QString progress = QString::number(expected.taken / 20 * 20);
    QCOMPARE(dialogs_->seen[2].ssCommand1, progress);
    QCOMPARE(dialogs_->seen[2].label1, QStringLiteral("500"));
    QCOMPARE(dialogs_->seen[3].label1, QStringLiteral("501"));

    // Only the counts are shown; everything else stays as the stop left it.
    QCOMPARE(fil(), elimTexts(expected.elim));
    QCOMPARE(entries(), before);
    QVERIFY(printer_->lines.isEmpty());
    QCOMPARE(caption(), progress);
    QCOMPARE(form_->label1()->text(), QStringLiteral("501"));
    // This is the title from before a listing. The closing steps that change it to
    // N.COL.ELIM.*.FILTRO are not reached after the stop.
    QCOMPARE(form_->statsPanel()->caption(), QStringLiteral("ANALISI  STATISTICA  DEI  FILTRI"));
    QCOMPARE(form_->currentColfin(), 501);
    QVERIFY(!QApplication::overrideCursor());

    // The next run starts again from nothing accepted.
    const Signs small{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    markSystem(small);
    const RunResult next = reference(small, kSmallArchive);
    // The accepted count is still 501 at this point. A run that went on from it would stop or
    // number its lines wrongly, and the comparison with a new reference run would fail.
    elaboraWithoutReduction(Answer::Ignore);
    QCOMPARE(printer_->lines, resultLines(next, 1));
    QCOMPARE(fil(), elimTexts(next.elim));
}

// answers and texts go only as far as the box that refuses or is cancelled. The reduction question
// and the number box come in all three rows, so the test adds them itself.
void TestRun::refusedAndCancelledRuns_data()
{
    QTest::addColumn<bool>("confirmed");  // a system was confirmed with OK
    QTest::addColumn<bool>("earlierRun"); // a complete run came first
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("captionOk"); // "ok" when the size box opens

    QTest::newRow("no system confirmed") << false << false << QList<Answer>{} << QStringList{kNonImpostato} << false;
    QTest::newRow("cancel at the count") << true << true << QList<Answer>{Answer::Cancel} << QStringList{segni(5, 5)}
                                         << false;
    QTest::newRow("cancel at the size") << true << true << QList<Answer>{Answer::Ok, Answer::Cancel}
                                        << QStringList{segni(5, 5), dimensione(10)} << true;
}

// A refused or cancelled run does not end ELABORA: the reduction question still comes, with 0
// accepted columns, and a usable number leads to a listing that has nothing to list.
void TestRun::refusedAndCancelledRuns()
{
    QFETCH(bool, confirmed);
    QFETCH(bool, earlierRun);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, texts);
    QFETCH(bool, captionOk);

    writeArchive(archiveOf(kSmallArchive));
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    QStringList earlierCounts = QStringList(kCategories, QString());
    if (confirmed)
        markSystem(s);
    else
        menu("TG1");
    // RIPROVI leaves the earlier run unlisted and unprinted, so the checks for an empty list and
    // printer below hold for both runs, while the counters have known values. The recorded boxes
    // are cleared to make index 0 the first box of the second ELABORA.
    if (earlierRun) {
        const RunResult r = reference(s, kSmallArchive);
        elaboraWithoutReduction(Answer::Retry);
        earlierCounts = elimTexts(r.elim);
        QCOMPARE(fil(), earlierCounts);
        dialogs_->calls.clear();
        dialogs_->seen.clear();
    }
    const QString captionBefore = caption();
    // A damaged archive shows that a cancelled run never reads it.
    writeArchive(QByteArray(" 5 \r\n"));

    for (Answer a : answers)
        dialogs_->queue(a);
    dialogs_->queue(Answer::Yes);
    dialogs_->queueInput(QStringLiteral("20"));
    elabora();

    QCOMPARE(dialogs_->texts(), texts + (QStringList{kRidurre, kPesca}));
    QCOMPARE(dialogs_->calls[0].kind, confirmed ? Kind::OkCancelQuestion : Kind::OkInformation);
    // The box that refused or was cancelled has index texts.size() - 1, and the reduction question
    // comes right after it. For the cancel at the size these are boxes 1 and 2, showing ok and
    // then 0ciao.
    QCOMPARE(dialogs_->seen[texts.size() - 1].ssCommand1, captionOk ? QStringLiteral("ok") : captionBefore);
    QCOMPARE(dialogs_->seen[texts.size()].ssCommand1, QStringLiteral("0ciao"));
    QCOMPARE(dialogs_->seen[texts.size()].label1, QStringLiteral("col.risultanti 0"));
    QVERIFY(entries().isEmpty());
    QVERIFY(printer_->lines.isEmpty());
    QCOMPARE(form_->statsPanel()->caption(), QStringLiteral("N.COL.ELIM.*.FILTRO"));
    // The counters keep the earlier run's counts, or show nothing at all.
    QCOMPARE(fil(), earlierCounts);
}

// The stride is accepted / wanted + 1 in whole numbers, and the listing takes columns 1, 1 +
// stride and so on. 100 and 10 give stride 11 and ten lines; 100 and 30 give 4 and 25 lines; 40
// and 20 give 3 and 14 lines. Fewer lines than wanted can come out, but not more.
void TestRun::reductionByStride_data()
{
    QTest::addColumn<int>("colfin");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QList<int>>("listed");

    // The last argument is only an upper bound: every(1, 4, 12) gives 1, 5, 9.
    auto every = [](int from, int step, int to) {
        QList<int> l;
        for (int c = from; c <= to; c += step)
            l << c;
        return l;
    };
    QTest::newRow("100 to 10") << 100 << QStringLiteral("10") << QList<int>{1, 12, 23, 34, 45, 56, 67, 78, 89, 100};
    QTest::newRow("100 to 30") << 100 << QStringLiteral("30") << every(1, 4, 97);
    QTest::newRow("40 to 20") << 40 << QStringLiteral("20") << every(1, 3, 40);
    QTest::newRow("37 with the proposed 20") << 37 << QStringLiteral("20") << every(1, 2, 37);
    QTest::newRow("more wanted than there are") << 5 << QStringLiteral("50") << every(1, 1, 5);
    QTest::newRow("blanks around the number") << 12 << QStringLiteral(" 4 ") << every(1, 4, 12);
}

void TestRun::reductionByStride()
{
    QFETCH(int, colfin);
    QFETCH(QString, wanted);
    QFETCH(QList<int>, listed);

    const Signs s = systemAccepting(colfin);
    // systemAccepting() tells that it found nothing by returning a system without variable signs.
    QVERIFY2(!s.variable.empty(), "no system found with that many accepted columns");
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);
    QCOMPARE(expected.colfin, colfin);
    // An archive listing of 110 entries: the result lines replace the top.
    for (int i = 0; i < 110; ++i)
        form_->setListEntry(i, QStringLiteral("archive entry %1").arg(i));

    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Yes);
    dialogs_->queueInput(wanted);
    elabora();

    // The number box is the last call: after a usable number the listing follows directly, without
    // the closing question.
    const FakeDialogs::Call& box = dialogs_->calls.last();
    QVERIFY(box.input);
    QCOMPARE(box.text, kPesca);
    QCOMPARE(box.title, QStringLiteral("PESCA CASUALE"));
    QCOMPARE(box.proposed, QStringLiteral("20"));

    QList<int> numbers;
    for (const QString& line : printer_->lines)
        numbers << lineNumber(line);
    QCOMPARE(numbers, listed);
    QCOMPARE(printer_->headers.size(), listed.isEmpty() ? 0 : 1);
    // The expected stride is the distance between two neighbours, such as 12 - 1 = 11, so at least
    // two listed columns are needed.
    if (listed.size() > 1)
        QCOMPARE(printer_->headers[0].stride, (long long)(listed[1] - listed[0]));
    QStringList lines;
    // A line keeps the column's number in the whole run, counted from 1, while colris counts from
    // 0: the second line of "100 to 10" is number 12, from colris[11].
    for (int c : listed)
        lines << QString::fromStdString(resultLine(c, expected.colris[std::size_t(c - 1)]));
    QCOMPARE(printer_->lines, lines);
    const QStringList all = entries();
    QCOMPARE(all.size(), 110);
    QCOMPARE(all.mid(0, lines.size()), lines);
    // The longest row prints 25 lines, so old entries remain below the results in each case. After
    // ten lines the first one untouched is entry 10.
    QCOMPARE(all[lines.size()], QStringLiteral("archive entry %1").arg(lines.size()));
    QCOMPARE(all.last(), QStringLiteral("archive entry 109"));
}

// The Q_OBJECT class is defined in this .cpp, so its moc file has to be included here, after the
// class.
QTEST_MAIN(TestRun)
#include "tst_run.moc"
