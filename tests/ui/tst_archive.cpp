// SPDX-License-Identifier: GPL-3.0-or-later
// The archive commands as a player uses them: menus, grid, list clicks, OK
// and FINE on the real window, with the archive file checked on disk:
// creating, inserting, correcting and deleting, and listing in between.

#include "archive_window.h"

using namespace trelivo;
using namespace trelivo::archivewindow;

// Drives the window through whole archive edits and compares both the list and the file's bytes
// with what they should be. Most tests write an archive file, list it with CS2, start an edit with
// AG1 (create), AG2 (insert), AG3 (correct) or AG4 (delete), change the list by grid marks or
// clicks, and end with FINE. An edit lives only in the list and in TOTSK until FINE writes it, so
// list checks come before FINE and file checks after. List indices count from 0, the numbers shown
// in the entries from 1.
class TestArchive : public QObject, private ArchiveWindowTest {
    Q_OBJECT

private slots:
    void init() { openArchiveWindow(); }
    void cleanup() { closeWindow(); }

    void newArchiveFromNothing();
    void creationWarnings_data();
    void creationWarnings();
    void creationAfterFineReplacesTheBlankEntries();
    void insertionGetsTheTwoCharacterMarkerAtEntry10();
    void correctionOfEntry12();
    void twoDeletionsThenAFreshListing();
    void listingInTheMiddleOfAnInsertion();
    void correctionKeepsTheLatestOfManyPicks();
};

void TestArchive::newArchiveFromNothing()
{
    menu("AG1");
    QVERIFY2(dialogs_->calls.isEmpty(), "no warning without a file");
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("CREAARK"));
    QVERIFY(form_->command4()->isVisible());
    QCOMPARE(form_->command4()->text(), QStringLiteral("FINE CARICAMENTO"));

    // The three coupons cover the lowest and highest numbers, 1 and 32, and mix one-digit with
    // two-digit ones, so that the padding is checked for both.
    const std::vector<Coupon> coupons = {{1, 2, 3, 4, 5, 6, 7, 8},
                                         {3, 7, 12, 15, 20, 24, 28, 32},
                                         {25, 26, 27, 28, 29, 30, 31, 32}};
    for (const Coupon& c : coupons) {
        markCoupon(c);
        ok();
    }
    QCOMPARE(entries(), (QStringList{listText(1, coupons[0]), listText(2, coupons[1]), listText(3, coupons[2])}));

    pressFine();
    // The first line is the count between two spaces. Each number is then filled with underscores
    // to three characters, 1 as "1__" and 12 as "12_", which makes 24 characters a coupon, and
    // lines end in CR LF.
    QCOMPARE(archiveBytes(), QByteArray(" 3 \r\n1__2__3__4__5__6__7__8__\r\n3__7__12_15_20_24_28_32_\r\n"
                                        "25_26_27_28_29_30_31_32_\r\n"));
    // FINE blanks the entries but does not remove them, so the list still counts three.
    QCOMPARE(entries(), QStringList(3, blankEntry()));
    QVERIFY(!form_->command4()->isVisible());
    QCOMPARE(proceduraText(form_->procedura()), QString());
    QVERIFY2(dialogs_->calls.isEmpty(), qPrintable(dialogs_->texts().join(QLatin1Char('|'))));

    // With the list blanked, only the file can supply these entries again.
    menu("CS2");
    QCOMPARE(entries(), (QStringList{listText(1, coupons[0]), listText(2, coupons[1]), listText(3, coupons[2])}));
    QCOMPARE(form_->currentTotsk(), 3);
}

void TestArchive::creationWarnings_data()
{
    QTest::addColumn<QList<int>>("answers"); // 0 Cancel, 1 OK
    QTest::addColumn<bool>("fineShown");
    // The answers are used in order: {1, 0} accepts the first warning and cancels the second.
    QTest::newRow("cancel at the first") << QList<int>{0} << false;
    QTest::newRow("cancel at the last") << QList<int>{1, 0} << false;
    QTest::newRow("both accepted") << QList<int>{1, 1} << true;
}

void TestArchive::creationWarnings()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, fineShown);
    const QByteArray old = fileOf(archiveOf(4));
    writeArchive(old);
    menu("CS2");
    QCOMPARE(form_->currentTotsk(), 4);

    // The answers must be queued before AG1, because the warnings come up while the menu command
    // runs.
    for (int a : answers)
        dialogs_->queue(a ? Dialogs::Answer::Ok : Dialogs::Answer::Cancel);
    menu("AG1");
    const QStringList warnings = {
        QStringLiteral("***  ATTEMZIONE  *** se premi OK \r l'archivio precedentemente creato \r sarà eliminato"),
        QStringLiteral("** ULTIMO  AVVERTIMENTO ** se premi OK potrai  creare un nuovo archivio ed il precedente "
                       "CANCELLATO")};
    // A cancel ends the questions: for {0} just the first text is expected, for the other rows
    // both.
    QCOMPARE(dialogs_->texts(), warnings.mid(0, answers.size()));
    for (const FakeDialogs::Call& c : dialogs_->calls)
        QCOMPARE(c.kind, Dialogs::Kind::OkCancelQuestionCancelDefault);
    // The procedure name changes even after a cancel, so it can't tell whether creation began; the
    // FINE button does.
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("CREAARK"));
    QCOMPARE(form_->command4()->isVisible(), fineShown);
    // Accepting both warnings does not touch the file yet. The old archive is replaced only at
    // FINE.
    QCOMPARE(archiveBytes(), old);
    if (!fineShown) {
        QCOMPARE(form_->currentTotsk(), 4);
        return;
    }
    QCOMPARE(form_->currentTotsk(), 0);
    QCOMPARE(form_->command4()->text(), QStringLiteral("FINE CARICAMENTO"));
    pressFine();
    // FINE without a coupon added writes an archive of count 0 with no coupon lines.
    QCOMPARE(archiveBytes(), QByteArray(" 0 \r\n"));
    QCOMPARE(entries().size(), 4); // the old listing stays on screen
}

void TestArchive::creationAfterFineReplacesTheBlankEntries()
{
    const std::vector<Coupon> old = archiveOf(3);
    writeArchive(fileOf(old));
    menu("CS2");
    menu("AG2");
    // An insertion ended without adding anything leaves the three blank entries this test starts
    // from.
    pressFine();
    QCOMPARE(entries(), QStringList(3, blankEntry()));

    dialogs_->queue(Dialogs::Answer::Ok);
    dialogs_->queue(Dialogs::Answer::Ok);
    menu("AG1");
    const Coupon fresh = {2, 4, 6, 8, 10, 12, 14, 16};
    markCoupon(fresh);
    ok();
    // Creation restarts the count at 0, so the new coupon takes the first blank entry instead of
    // being appended as a fourth.
    QCOMPARE(entries(), (QStringList{listText(1, fresh), blankEntry(), blankEntry()}));
    pressFine();
    QCOMPARE(archiveBytes(), fileOf({fresh}));
}

void TestArchive::insertionGetsTheTwoCharacterMarkerAtEntry10()
{
    // Nine coupons make the added one number 10, the first with two digits.
    const std::vector<Coupon> old = archiveOf(9);
    writeArchive(fileOf(old));
    menu("CS2");
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("lista-archivio"));
    menu("AG2");
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));
    QCOMPARE(form_->command4()->text(), QStringLiteral("FINE INSERIMENTO"));

    // A pick only copies the coupon onto the grid, as a template.
    clickEntry(2);
    QCOMPARE(markedOnGrid(), old[2]);
    QCOMPARE(entries().size(), 9);

    const Coupon added = {2, 9, 10, 17, 21, 26, 30, 31};
    markCoupon(added);
    ok();
    QCOMPARE(entries().size(), 10);
    QCOMPARE(form_->listEntry(9), QStringLiteral("10__*_2__9__10_17_21_26_30_31_"));
    // "10__" and "*_" fill six characters, so the coupon text starts at index 6.
    QCOMPARE(form_->listEntry(9).indexOf(couponText(added)), 6);

    pressFine();
    std::vector<Coupon> expected = old;
    expected.push_back(added);
    QCOMPARE(archiveBytes(), fileOf(expected));
    // A literal count line, so this check does not depend on fileOf.
    QVERIFY(archiveBytes().startsWith(" 10 \r\n"));
}

void TestArchive::correctionOfEntry12()
{
    const std::vector<Coupon> old = archiveOf(15);
    writeArchive(fileOf(old));
    menu("CS2");
    menu("AG3");
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("correzione"));
    QCOMPARE(form_->command4()->text(), QStringLiteral("FINE VARIAZIONI"));

    clickEntry(11);
    QCOMPARE(markedOnGrid(), old[11]);

    // Nine marks: refused with the grid's own message, nothing changes.
    const QStringList before = entries();
    // Finds the lowest number not on the coupon, 9 at the latest since a coupon has eight. The
    // control index is one less: 9 is SSCheck1(8).
    int spare = 1;
    while (std::find(old[11].begin(), old[11].end(), spare) != old[11].end())
        ++spare;
    clickControl(*form_, QStringLiteral("SSCheck1(%1)").arg(spare - 1));
    ok();
    QCOMPARE(dialogs_->texts(),
             QStringList{QStringLiteral("***  ATTEMZIONE  *** devono essere marcate solo 8 caselle")});
    QCOMPARE(entries(), before);

    const Coupon corrected = {1, 5, 9, 13, 17, 21, 25, 29};
    // No new click is needed: the refused OK left entry 12 picked.
    markCoupon(corrected);
    ok();
    QStringList expectedList = before;
    expectedList[11] = QStringLiteral("12__*_") + couponText(corrected);
    QCOMPARE(entries(), expectedList);

    // Makes sure there is a selection to lose, or the check after FINE would prove nothing.
    QVERIFY(!form_->list1()->selectedItems().isEmpty());
    pressFine();
    std::vector<Coupon> expected = old;
    expected[11] = corrected;
    QCOMPARE(archiveBytes(), fileOf(expected));
    // The blanked list keeps no bar on the entry picked last.
    QVERIFY(form_->list1()->selectedItems().isEmpty());
    // Qt keeps the current row apart from the selection, so both are checked.
    QCOMPARE(form_->list1()->currentRow(), -1);
}

void TestArchive::twoDeletionsThenAFreshListing()
{
    const std::vector<Coupon> old = archiveOf(6);
    writeArchive(fileOf(old));
    menu("CS2");
    menu("AG4");
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("cancellazione"));
    QCOMPARE(form_->command4()->text(), QStringLiteral("FINE CANCELLAZIONE"));

    clickEntry(3);
    // The entries have moved up, so the same index now holds old[4]: the two clicks delete old[3]
    // and old[4].
    clickEntry(3);
    QVERIFY2(dialogs_->calls.isEmpty(), "deleting asks nothing");
    QCOMPARE(form_->currentTotsk(), 4);
    // The entries below keep their old numbers until the next listing.
    QCOMPARE(entries(),
             (QStringList{listText(1, old[0]), listText(2, old[1]), listText(3, old[2]), listText(6, old[5])}));

    pressFine();
    // The file carries no entry numbers, so the outdated 6 in the list does no harm.
    QCOMPARE(archiveBytes(), fileOf({old[0], old[1], old[2], old[5]}));

    menu("CS2");
    QCOMPARE(entries(),
             (QStringList{listText(1, old[0]), listText(2, old[1]), listText(3, old[2]), listText(4, old[5])}));
}

void TestArchive::listingInTheMiddleOfAnInsertion()
{
    const std::vector<Coupon> old = archiveOf(2);
    const QByteArray file = fileOf(old);
    writeArchive(file);
    menu("CS2");
    menu("AG2");
    const Coupon first = {4, 8, 12, 16, 20, 24, 28, 32};
    markCoupon(first);
    ok();
    QCOMPARE(form_->listEntry(2), listText(3, first));

    menu("CS2");
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("lista-archivio"));
    // Listing reads the file again and sets TOTSK back to 2, but does not shorten the list, so the
    // added line stays at index 2.
    QCOMPARE(form_->currentTotsk(), 2);
    QCOMPARE(entries(), (QStringList{listText(1, old[0]), listText(2, old[1]), listText(3, first)}));
    QVERIFY(form_->command4()->isVisible());

    // The line added before is not written ...
    pressFine();
    QCOMPARE(archiveBytes(), file);
    QCOMPARE(form_->listEntry(2), listText(3, first));

    // ... and a later insertion takes its place.
    menu("CS2");
    menu("AG2");
    const Coupon second = {1, 3, 5, 7, 9, 11, 13, 15};
    markCoupon(second);
    ok();
    // The insertion goes to index TOTSK, here 2, where the leftover line stood.
    QCOMPARE(entries(), (QStringList{listText(1, old[0]), listText(2, old[1]), listText(3, second)}));
}

void TestArchive::correctionKeepsTheLatestOfManyPicks()
{
    const std::vector<Coupon> old = archiveOf(5);
    writeArchive(fileOf(old));
    menu("CS2");
    menu("AG3");
    // More picks than scelta has places; the last one decides.
    for (int i = 0; i < 105; ++i)
        clickEntry(i % 5);
    // The loop ends on index 4 (104 % 5), so this pick differs from both the first and the last of
    // the loop.
    clickEntry(2);
    const Coupon corrected = {1, 5, 9, 13, 17, 21, 25, 29};
    markCoupon(corrected);
    ok();
    std::vector<Coupon> expected = old;
    expected[2] = corrected;
    pressFine();
    QCOMPARE(archiveBytes(), fileOf(expected));
}

// The tests use real widgets, so they need the application object this macro creates.
QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
