// SPDX-License-Identifier: GPL-3.0-or-later
// ANTEPRIMA FILTRI on the real window, its numbers: the system marked on
// the grid, the bounds and shapes clicked on the filter panel and the
// archive read by a command, against the engine counting every column of
// the same system.

#include "preview_test.h"
#include "sample_archive.h"

#include "archive/reader.h"
#include "stats/chance.h"
#include "stats/chancetext.h"
#include "formats/localpath.h"

#include <QtTest>

using namespace trelivo;
using Answer = Dialogs::Answer;

class TestPreview : public QObject, private PreviewTest {
    Q_OBJECT

private slots:
    void init() { openMainWindow(); }
    void cleanup() { closeWindow(); }

    void countsEqualTheEngine_data();
    void countsEqualTheEngine();
    void showsWhyNothingIsCounted_data();
    void showsWhyNothingIsCounted();
    void archiveIsTheOneLastRead();
    void archiveWrittenByFineIsFollowed();
};

void TestPreview::countsEqualTheEngine_data()
{
    QTest::addColumn<Numbers>("variable");
    QTest::addColumn<Numbers>("fixed");
    QTest::addColumn<Numbers>("clicks");
    QTest::addColumn<bool>("allShapes");
    QTest::addColumn<QByteArray>("read"); // the menu item that reads the archive, if any
    QTest::addColumn<bool>("over500");

    QTest::newRow("initial bounds, no archive read")
        << upTo(1, 14) << Numbers{} << Numbers{} << false << QByteArray() << false;
    QTest::newRow("more than 500 accepted")
        << upTo(5, 22) << Numbers{} << Numbers{} << true << QByteArray("CS2") << true;
    QTest::newRow("fixed signs, bounds clicked, analysis read")
        << Numbers{3, 7, 11, 14, 18, 22, 25, 27, 29, 31, 32} << Numbers{2, 9, 20} << Numbers{7, 7, 1, 27, 26, 23}
        << true << QByteArray("FL1") << false;
    QTest::newRow("crossed empty-stretch bounds")
        << upTo(10, 25) << Numbers{} << Numbers{25, 25, 25, 25, 25, 25, 25, 25, 25, 24} << true << QByteArray("CS2")
        << false;
    QTest::newRow("eight fixed signs") << Numbers{30, 31} << Numbers{1, 5, 10, 13, 17, 20, 26, 28} << Numbers{} << true
                                       << QByteArray() << false;
    QTest::newRow("thirty-one variable signs")
        << upTo(1, 31) << Numbers{} << Numbers{27} << true << QByteArray("CS2") << true;
}

void TestPreview::countsEqualTheEngine()
{
    QFETCH(Numbers, variable);
    QFETCH(Numbers, fixed);
    QFETCH(Numbers, clicks);
    QFETCH(bool, allShapes);
    QFETCH(QByteArray, read);
    QFETCH(bool, over500);

    const std::vector<Column> coupons = archive999();
    writeArchive(archiveOf(coupons));
    if (!read.isEmpty())
        menu(read.constData());
    mark(variable, fixed);
    clickBounds(clicks);
    if (allShapes)
        allowAllShapes();
    FilterPreview* p = openPreview();
    QVERIFY(p);
    QCOMPARE(p->windowTitle(), QStringLiteral("ANTEPRIMA FILTRI"));
    QVERIFY(!p->isModal());
    const std::vector<Column> archive = read.isEmpty() ? std::vector<Column>{} : coupons;
    expectCounts(*p, variable, fixed, archive);
    QCOMPARE(p->archiveText(),
             read.isEmpty() ? QStringLiteral("archivio non letto") : QStringLiteral("archivio letto: 999 schedine"));
    const RunResult r = engineCount(variable, fixed, form_->filterPanel()->settings(), archive);
    QCOMPARE(r.colfin > 500, over500);
    // The chance of the next winner among those columns, and the panel's
    // own chance level, which follows the counts.
    QCOMPARE(p->nextWinnerText(), QString::fromStdString(nextWinnerText(r.colfin)));
    QTRY_VERIFY_WITH_TIMEOUT(!p->isComputing(), 20000);
    const std::optional<std::int64_t> level =
        exactAccepted(form_->filterPanel()->settings(), archive, ChanceWork{});
    QVERIFY(level);
    QCOMPARE(p->panelLevelText(), QString::fromStdString(panelLevelText(*level)));
}

void TestPreview::showsWhyNothingIsCounted_data()
{
    QTest::addColumn<Numbers>("variable");
    QTest::addColumn<Numbers>("fixed");
    QTest::addColumn<QString>("why");

    const QString fewer = QStringLiteral("sistema di meno di 8 numeri: nessuna colonna da contare");
    QTest::newRow("nothing marked") << Numbers{} << Numbers{} << fewer;
    QTest::newRow("seven numbers") << Numbers{1, 2, 3, 4, 5} << Numbers{10, 20} << fewer;
    QTest::newRow("no variable sign") << Numbers{} << upTo(1, 9)
                                      << QStringLiteral("nessun segno variabile: nessuna colonna da contare");
    QTest::newRow("nine fixed signs") << Numbers{30} << upTo(1, 9)
                                      << QStringLiteral("più di 8 segni fissi: nessuna colonna da contare");
}

void TestPreview::showsWhyNothingIsCounted()
{
    QFETCH(Numbers, variable);
    QFETCH(Numbers, fixed);
    QFETCH(QString, why);

    // A countable system first: its numbers give way to the reason.
    mark(upTo(1, 12), {});
    FilterPreview* p = openPreview();
    QVERIFY(p);
    QTRY_VERIFY(!p->isComputing());
    QVERIFY(p->acceptedText().startsWith(QStringLiteral("colonne accettate: ")));

    mark(variable, fixed);
    QTRY_VERIFY(!p->isComputing());
    QCOMPARE(p->acceptedText(), why);
    for (int i = 0; i < kCategories; ++i)
        QCOMPARE(p->rejectedText(i), QString());
}

// None read, then LISTA  ARCHIVIO, then a run reading a longer file: the
// preview compares with the latest.

// None read, then LISTA  ARCHIVIO, then a run reading a longer file: the
// preview compares with the latest.
void TestPreview::archiveIsTheOneLastRead()
{
    writeArchive(archiveOf(kSmallArchive));
    const Numbers variable = upTo(3, 16);
    mark(variable, {});
    allowAllShapes();
    FilterPreview* p = openPreview();
    QVERIFY(p);
    expectCounts(*p, variable, {}, {});
    QCOMPARE(p->archiveText(), QStringLiteral("archivio non letto"));

    menu("CS2");
    expectCounts(*p, variable, {}, kSmallArchive);
    QCOMPARE(p->archiveText(), QStringLiteral("archivio letto: 2 schedine"));

    std::vector<Column> longer = kSmallArchive;
    longer.push_back({3, 4, 5, 6, 7, 8, 9, 10});
    writeArchive(archiveOf(longer));
    menu("TG1");
    click(QStringLiteral("Command1"));
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::No);
    dialogs_->queue(Answer::Retry);
    click(QStringLiteral("SSCommand1"));
    expectCounts(*p, variable, {}, longer);
    QCOMPARE(p->archiveText(), QStringLiteral("archivio letto: 3 schedine"));
}

// FINE writes the archive: the preview compares with what it wrote, with
// no command reading the file again.
void TestPreview::archiveWrittenByFineIsFollowed()
{
    writeArchive(archiveOf(kSmallArchive));
    FilterPreview* p = openPreview();
    QVERIFY(p);
    menu("CS2");
    menu("AG2");
    // The coupon to add, marked once each: also the system the preview
    // counts, its one column.
    const Numbers added{3, 5, 7, 9, 11, 13, 15, 16};
    for (int n : added)
        clickGridBox(n - 1);
    expectCounts(*p, added, {}, kSmallArchive);
    QCOMPARE(p->archiveText(), QStringLiteral("archivio letto: 2 schedine"));

    click(QStringLiteral("Command1"));
    click(QStringLiteral("Command4"));
    std::vector<Column> longer = kSmallArchive;
    longer.push_back({3, 5, 7, 9, 11, 13, 15, 16});
    QCOMPARE(readArchiveFile(localPath(form_->archivePath())).coupons, longer);
    expectCounts(*p, added, {}, longer);
    QCOMPARE(p->archiveText(), QStringLiteral("archivio letto: 3 schedine"));
}

// Clicks faster than the counts: the numbers shown at the end are those of
// the last state, and while a count runs the earlier numbers stay beside
// the "…".

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
