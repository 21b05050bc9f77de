// The archive commands as a player uses them: menus, grid, list clicks, OK
// and FINE on the real window, with the archive file checked on disk.

#include "archive/lines.h"
#include "test_files.h"
#include "fake_printer.h"
#include "window_test.h"
#include "ui/form1.h"
#include "ui/numbergrid.h"

#include <QListWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

#include <vector>

using namespace trelivo;
using trelivo::testing::FileSizeLimit;

namespace {

using Coupon = std::vector<int>;

QString couponText(const Coupon& c)
{
    Column col{};
    std::copy(c.begin(), c.end(), col.begin());
    return QString::fromStdString(couponLine(col));
}

QString listText(int entry, const Coupon& c)
{
    return QString::fromStdString(entryPrefix(entry)) + couponText(c);
}

// Coupon k of a made-up archive: eight numbers four apart, turned by k.
Coupon couponNo(int k)
{
    Coupon c;
    for (int i = 0; i < 8; ++i)
        c.push_back(1 + (k * 3 + i * 4) % 32);
    std::sort(c.begin(), c.end());
    return c;
}

QByteArray fileOf(const std::vector<Coupon>& coupons)
{
    QByteArray text = " " + QByteArray::number(qsizetype(coupons.size())) + " \r\n";
    for (const Coupon& c : coupons)
        text += couponText(c).toLatin1() + "\r\n";
    return text;
}

std::vector<Coupon> archiveOf(int count)
{
    std::vector<Coupon> coupons;
    for (int k = 1; k <= count; ++k)
        coupons.push_back(couponNo(k));
    return coupons;
}

QString blankEntry()
{
    return QString(30, QLatin1Char(' '));
}

} // namespace

class TestArchive : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newArchiveFromNothing();
    void creationWarnings_data();
    void creationWarnings();
    void creationAfterFineReplacesTheBlankEntries();
    void insertionGetsTheTwoCharacterMarkerAtEntry10();
    void correctionOfEntry12();
    void twoDeletionsThenAFreshListing();
    void listingInTheMiddleOfAnInsertion();
    void fineRefusesAListHoldingAResultLine();
    void damagedFileOnListing_data();
    void damagedFileOnListing();
    void fineWriteFailureKeepsTheOldFile();
    void thousandthCouponIsRefused();
    void clicksOnEntriesThatAreNoArchiveCoupon();
    void correctionKeepsTheLatestOfManyPicks();
    void twoWindowsOnOneArchive();

private:
    void markCoupon(const Coupon& c) { markNumbers(*form_, c); }
    void ok() { clickControl(*form_, QStringLiteral("Command1")); }
    void clickEntry(int i) { clickListEntry(*form_, i); }
    void pressFine() { clickControl(*form_, QStringLiteral("Command4")); }
    Coupon markedOnGrid() const { return form_->grid()->markedNumbers(); }
};

void TestArchive::init()
{
    // The folder itself is missing at start: FINE has to make it.
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
}

void TestArchive::cleanup()
{
    closeWindow();
}

// ---------------------------------------------------------------- tests

void TestArchive::newArchiveFromNothing()
{
    menu("AG1");
    QVERIFY2(dialogs_->calls.isEmpty(), "no warning without a file");
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("CREAARK"));
    QVERIFY(form_->command4()->isVisible());
    QCOMPARE(form_->command4()->text(), QStringLiteral("FINE CARICAMENTO"));

    const std::vector<Coupon> coupons = {{1, 2, 3, 4, 5, 6, 7, 8}, {3, 7, 12, 15, 20, 24, 28, 32},
                                         {25, 26, 27, 28, 29, 30, 31, 32}};
    for (const Coupon& c : coupons) {
        markCoupon(c);
        ok();
    }
    QCOMPARE(entries(), (QStringList{listText(1, coupons[0]), listText(2, coupons[1]), listText(3, coupons[2])}));

    pressFine();
    QCOMPARE(archiveBytes(), QByteArray(" 3 \r\n1__2__3__4__5__6__7__8__\r\n3__7__12_15_20_24_28_32_\r\n"
                                        "25_26_27_28_29_30_31_32_\r\n"));
    QCOMPARE(entries(), QStringList(3, blankEntry()));
    QVERIFY(!form_->command4()->isVisible());
    QCOMPARE(proceduraText(form_->procedura()), QString());
    QVERIFY2(dialogs_->calls.isEmpty(), qPrintable(dialogs_->texts().join(QLatin1Char('|'))));

    menu("CS2");
    QCOMPARE(entries(), (QStringList{listText(1, coupons[0]), listText(2, coupons[1]), listText(3, coupons[2])}));
    QCOMPARE(form_->statoTotsk(), 3);
}

void TestArchive::creationWarnings_data()
{
    QTest::addColumn<QList<int>>("answers");  // 0 Cancel, 1 OK
    QTest::addColumn<bool>("fineShown");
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
    QCOMPARE(form_->statoTotsk(), 4);

    for (int a : answers)
        dialogs_->queue(a ? Dialogs::Answer::Ok : Dialogs::Answer::Cancel);
    menu("AG1");
    const QStringList warnings = {
        QStringLiteral("***  ATTEMZIONE  *** se premi OK \r l'archivio precedentemente creato \r sarà eliminato"),
        QStringLiteral("** ULTIMO  AVVERTIMENTO ** se premi OK potrai  creare un nuovo archivio ed il precedente "
                       "CANCELLATO")};
    QCOMPARE(dialogs_->texts(), warnings.mid(0, answers.size()));
    for (const FakeDialogs::Call& c : dialogs_->calls)
        QCOMPARE(c.kind, Dialogs::Kind::OkCancelQuestionCancelDefault);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("CREAARK"));
    QCOMPARE(form_->command4()->isVisible(), fineShown);
    QCOMPARE(archiveBytes(), old);
    if (!fineShown) {
        QCOMPARE(form_->statoTotsk(), 4);
        return;
    }
    QCOMPARE(form_->statoTotsk(), 0);
    QCOMPARE(form_->command4()->text(), QStringLiteral("FINE CARICAMENTO"));
    pressFine();
    QCOMPARE(archiveBytes(), QByteArray(" 0 \r\n"));
    QCOMPARE(entries().size(), 4);   // the old listing stays on screen
}

void TestArchive::creationAfterFineReplacesTheBlankEntries()
{
    const std::vector<Coupon> old = archiveOf(3);
    writeArchive(fileOf(old));
    menu("CS2");
    menu("AG2");
    pressFine();
    QCOMPARE(entries(), QStringList(3, blankEntry()));

    dialogs_->queue(Dialogs::Answer::Ok);
    dialogs_->queue(Dialogs::Answer::Ok);
    menu("AG1");
    const Coupon fresh = {2, 4, 6, 8, 10, 12, 14, 16};
    markCoupon(fresh);
    ok();
    QCOMPARE(entries(), (QStringList{listText(1, fresh), blankEntry(), blankEntry()}));
    pressFine();
    QCOMPARE(archiveBytes(), fileOf({fresh}));
}

void TestArchive::insertionGetsTheTwoCharacterMarkerAtEntry10()
{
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
    QCOMPARE(form_->listEntry(9).indexOf(couponText(added)), 6);

    pressFine();
    std::vector<Coupon> expected = old;
    expected.push_back(added);
    QCOMPARE(archiveBytes(), fileOf(expected));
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
    int spare = 1;
    while (std::find(old[11].begin(), old[11].end(), spare) != old[11].end())
        ++spare;
    clickControl(*form_, QStringLiteral("SSCheck1(%1)").arg(spare - 1));
    ok();
    QCOMPARE(dialogs_->texts(),
             QStringList{QStringLiteral("***  ATTEMZIONE  *** devono essere marcate solo 8 caselle")});
    QCOMPARE(entries(), before);

    const Coupon corrected = {1, 5, 9, 13, 17, 21, 25, 29};
    markCoupon(corrected);
    ok();
    QStringList expectedList = before;
    expectedList[11] = QStringLiteral("12__*_") + couponText(corrected);
    QCOMPARE(entries(), expectedList);

    QVERIFY(!form_->list1()->selectedItems().isEmpty());
    pressFine();
    std::vector<Coupon> expected = old;
    expected[11] = corrected;
    QCOMPARE(archiveBytes(), fileOf(expected));
    // The blanked list keeps no bar on the entry picked last.
    QVERIFY(form_->list1()->selectedItems().isEmpty());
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
    clickEntry(3);
    QVERIFY2(dialogs_->calls.isEmpty(), "deleting asks nothing");
    QCOMPARE(form_->statoTotsk(), 4);
    // The entries below keep their old numbers until the next listing.
    QCOMPARE(entries(), (QStringList{listText(1, old[0]), listText(2, old[1]), listText(3, old[2]),
                                     listText(6, old[5])}));

    pressFine();
    QCOMPARE(archiveBytes(), fileOf({old[0], old[1], old[2], old[5]}));

    menu("CS2");
    QCOMPARE(entries(), (QStringList{listText(1, old[0]), listText(2, old[1]), listText(3, old[2]),
                                     listText(4, old[5])}));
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
    QCOMPARE(form_->statoTotsk(), 2);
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
    QCOMPARE(entries(), (QStringList{listText(1, old[0]), listText(2, old[1]), listText(3, second)}));
}

void TestArchive::fineRefusesAListHoldingAResultLine()
{
    const std::vector<Coupon> old = archiveOf(3);
    const QByteArray file = fileOf(old);
    writeArchive(file);
    menu("CS2");
    menu("AG2");
    // What a system run leaves at the top of the list.
    form_->setListEntry(0, QStringLiteral("1___*__1_3_5_9_11_14_22_30"));
    form_->setListEntry(1, QStringLiteral("2___*__2_3_5_9_11_14_22_30"));

    pressFine();
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, Dialogs::Kind::OkStop);
    const QString text = dialogs_->calls[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("***  ATTENZIONE  *** la riga 1 della LISTA")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("non è stato scritto")), qPrintable(text));
    QCOMPARE(archiveBytes(), file);
    QVERIFY(form_->command4()->isVisible());
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));
    QCOMPARE(form_->listEntry(0), QStringLiteral("1___*__1_3_5_9_11_14_22_30"));

    // Listing the archive again puts it right, and FINE then writes.
    menu("CS2");
    pressFine();
    QCOMPARE(archiveBytes(), file);
    QVERIFY(!form_->command4()->isVisible());
}

void TestArchive::damagedFileOnListing_data()
{
    QTest::addColumn<QByteArray>("file");   // empty: no file at all
    QTest::addColumn<QString>("says");
    const QByteArray a = couponText(couponNo(1)).toLatin1();
    QTest::newRow("missing") << QByteArray() << QStringLiteral("non esiste");
    QTest::newRow("count not a number") << QByteArray("tre\r\n") << QStringLiteral("alla riga 1:");
    QTest::newRow("count too high") << QByteArray(" 1200 \r\n") << QStringLiteral("alla riga 1:");
    QTest::newRow("short file") << QByteArray(" 3 \r\n" + a + "\r\n")
                                << QStringLiteral("la prima riga dichiara 3 schedine ma il file ne contiene solo 1");
    QTest::newRow("bad field") << QByteArray(" 2 \r\n" + a + "\r\n1__2__3__4__5__6__7__40_\r\n")
                               << QStringLiteral("alla riga 3:");
    QTest::newRow("repeated number") << QByteArray(" 1 \r\n1__2__3__4__5__6__8__8__\r\n")
                                     << QStringLiteral("alla riga 2:");
}

void TestArchive::damagedFileOnListing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, says);
    const std::vector<Coupon> good = archiveOf(5);
    writeArchive(fileOf(good));
    menu("CS2");
    menu("AG2");
    const QStringList before = entries();

    if (file.isEmpty())
        QVERIFY(QFile::remove(path_));
    else
        writeArchive(file);
    menu("CS2");
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, Dialogs::Kind::OkStop);
    const QString text = dialogs_->calls[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("***  ATTENZIONE  *** ")), qPrintable(text));
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY2(text.contains(path_), qPrintable(text));
    // A new archive is the way out only where there is none; a damaged one
    // is put right line by line.
    QVERIFY2(text.contains(QStringLiteral("CREAZIONE ARCHIVIO")) == file.isEmpty(), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("editor di testo")) != file.isEmpty(), qPrintable(text));
    QCOMPARE(entries(), before);
    QCOMPARE(form_->statoTotsk(), 5);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));
    QCOMPARE(archiveBytes(), file.isEmpty() ? QByteArrayLiteral("<no file>") : file);
}

void TestArchive::fineWriteFailureKeepsTheOldFile()
{
    const std::vector<Coupon> old = archiveOf(2);
    const QByteArray file = fileOf(old);
    writeArchive(file);
    menu("CS2");
    menu("AG2");
    const Coupon added = couponNo(7);
    markCoupon(added);
    ok();

    {
        FileSizeLimit limit(file.size() + 5);   // the backup fits, the longer new file does not
        pressFine();
    }
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, Dialogs::Kind::OkStop);
    QCOMPARE(dialogs_->calls[0].text,
             QStringLiteral("***  ATTENZIONE  *** l'archivio %1 non è stato scritto: il file supera la dimensione "
                            "consentita\rl'archivio sul disco è rimasto com'era")
                 .arg(path_));
    QCOMPARE(archiveBytes(), file);
    QCOMPARE(QDir(QFileInfo(path_).path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("ARCHIVIO"), QStringLiteral("ARCHIVIO.bak")}));
    QVERIFY(form_->command4()->isVisible());
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));
    QCOMPARE(form_->listEntry(2), listText(3, added));

    // Once the disk takes it again, the same FINE writes everything.
    pressFine();
    QCOMPARE(archiveBytes(), fileOf({old[0], old[1], added}));
    QCOMPARE(archiveFileBytes(path_ + QStringLiteral(".bak")), file);
    QVERIFY(!form_->command4()->isVisible());
}

void TestArchive::thousandthCouponIsRefused()
{
    const QByteArray file = fileOf(archiveOf(kMaxCoupons));
    writeArchive(file);
    menu("CS2");
    QCOMPARE(form_->listEntry(998).left(6), QStringLiteral("999_*_"));
    menu("AG2");
    markCoupon(couponNo(1));
    ok();
    QCOMPARE(dialogs_->texts(),
             QStringList{QStringLiteral("***  ATTENZIONE  *** l'archivio contiene già 999 schedine, il massimo: "
                                        "la schedina non è stata aggiunta")});
    QCOMPARE(form_->listCount(), kMaxCoupons);
    QCOMPARE(form_->statoTotsk(), kMaxCoupons);
    pressFine();
    QCOMPARE(archiveBytes(), file);
}

void TestArchive::clicksOnEntriesThatAreNoArchiveCoupon()
{
    const std::vector<Coupon> old = archiveOf(4);
    writeArchive(fileOf(old));
    menu("CS2");
    // Below the archive: a result line and a leftover line of a longer listing.
    form_->setListEntry(4, QStringLiteral("5___*__1_3_5_9_11_14_22_30"));
    form_->setListEntry(5, listText(6, couponNo(6)));
    const QStringList list = entries();
    const Coupon onGrid = {2, 4, 6, 8, 10, 12, 14, 16};

    // Correction: OK before any pick changes nothing; picks of a result line
    // or of a line outside the archive are not taken.
    menu("AG3");
    markCoupon(onGrid);
    ok();
    QCOMPARE(dialogs_->texts(), QStringList{QStringLiteral("***  ATTENZIONE  *** prima di OK scegli nella "
                                                           "LISTA la schedina da correggere")});
    clickEntry(4);
    clickEntry(5);
    QCOMPARE(markedOnGrid(), onGrid);
    ok();
    QCOMPARE(dialogs_->calls.size(), 2);
    QCOMPARE(entries(), list);

    // Deletion: neither goes, and TOTSK keeps counting the archive's coupons.
    menu("CS2");
    menu("AG4");
    clickEntry(4);
    clickEntry(5);
    QCOMPARE(entries(), list);
    QCOMPARE(form_->statoTotsk(), 4);

    // A valid coupon line just below the archive, at place TOTSK: an
    // insertion listed again before FINE leaves one there. A click on it
    // deletes nothing; else FINE would drop the newest coupon.
    menu("CS2");
    menu("AG2");
    markCoupon(couponNo(7));
    ok();
    QCOMPARE(form_->statoTotsk(), 5);
    menu("CS2");
    QCOMPARE(form_->statoTotsk(), 4);
    QCOMPARE(form_->listEntry(4), listText(5, couponNo(7)));
    menu("AG4");
    clickEntry(4);
    QCOMPARE(form_->listEntry(4), listText(5, couponNo(7)));
    QCOMPARE(form_->listEntry(3), listText(4, old[3]));
    QCOMPARE(form_->statoTotsk(), 4);

    pressFine();
    QCOMPARE(archiveBytes(), fileOf(old));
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
    clickEntry(2);
    const Coupon corrected = {1, 5, 9, 13, 17, 21, 25, 29};
    markCoupon(corrected);
    ok();
    std::vector<Coupon> expected = old;
    expected[2] = corrected;
    pressFine();
    QCOMPARE(archiveBytes(), fileOf(expected));
}

QTEST_MAIN(TestArchive)
#include "tst_archive.moc"

// Two windows (or an editor and a window) on one file: a FINE never writes
// over what the other wrote after this edit started; LISTA  ARCHIVIO reads
// the file again and the edit can be redone on it.
void TestArchive::twoWindowsOnOneArchive()
{
    FakeDialogs otherDialogs;
    FakePrinter otherPrinter;
    const std::unique_ptr<Form1> otherWindow =
        anotherWindow(otherDialogs, otherPrinter, [] { QFAIL("the program must not end here"); });
    Form1& other = *otherWindow;
    auto insertIn = [](Form1& form, const Coupon& c) {
        triggerMenu(form, "AG2");
        markNumbers(form, c);
        clickControl(form, QStringLiteral("Command1"));
    };
    showWindow(other);

    const std::vector<Coupon> old = archiveOf(3);
    const QByteArray file = fileOf(old);
    writeArchive(file);
    const QString changed = QStringLiteral("***  ATTENZIONE  *** l'archivio %1 è stato cambiato da un altro "
                                           "programma dopo che è stato letto").arg(path_);

    // Both list the file; the other window writes first.
    menu("CS2");
    triggerMenu(other, "CS2");
    insertIn(other, couponNo(20));
    clickControl(other, QStringLiteral("Command4"));
    const QByteArray afterOther = fileOf({old[0], old[1], old[2], couponNo(20)});
    QCOMPARE(archiveBytes(), afterOther);
    insertIn(*form_, couponNo(21));
    pressFine();
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, Dialogs::Kind::OkStop);
    QVERIFY2(dialogs_->calls[0].text.startsWith(changed), qPrintable(dialogs_->calls[0].text));
    QVERIFY2(dialogs_->calls[0].text.contains(QStringLiteral("LISTA  ARCHIVIO")), qPrintable(dialogs_->calls[0].text));
    QCOMPARE(archiveBytes(), afterOther);
    QVERIFY(form_->command4()->isVisible());

    // Listed again, the same insertion goes on top of the other's.
    menu("CS2");
    insertIn(*form_, couponNo(21));
    pressFine();
    QCOMPARE(dialogs_->calls.size(), 1);
    const QByteArray both = fileOf({old[0], old[1], old[2], couponNo(20), couponNo(21)});
    QCOMPARE(archiveBytes(), both);

    // An editor that changes one coupon and puts the old time back: the
    // content decides, not the time.
    dialogs_->clear();
    menu("CS2");
    const QFileInfo before(path_);
    const QDateTime stamp = before.lastModified();
    QByteArray edited = both;
    edited.replace(couponText(old[1]).toLatin1(), couponText({1, 2, 3, 4, 5, 6, 7, 8}).toLatin1());
    QVERIFY(edited != both);
    QCOMPARE(edited.size(), both.size());
    writeArchive(edited);
    {
        QFile f(path_);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    menu("AG4");
    clickEntry(0);
    pressFine();
    QCOMPARE(dialogs_->calls.size(), 1);
    QVERIFY2(dialogs_->calls[0].text.startsWith(changed), qPrintable(dialogs_->calls[0].text));
    QCOMPARE(archiveBytes(), edited);

    // CREAZIONE ARCHIVIO found no file; another window made one meanwhile.
    dialogs_->clear();
    QFile::remove(path_);
    menu("AG1");
    triggerMenu(other, "AG1");
    markNumbers(other, couponNo(23));
    clickControl(other, QStringLiteral("Command1"));
    clickControl(other, QStringLiteral("Command4"));
    markCoupon(couponNo(24));
    ok();
    pressFine();
    QCOMPARE(dialogs_->calls.size(), 1);
    QVERIFY2(dialogs_->calls[0].text.contains(QStringLiteral("è stato creato da un altro programma")),
             qPrintable(dialogs_->calls[0].text));
    QCOMPARE(archiveBytes(), fileOf({couponNo(23)}));
    QCOMPARE(otherDialogs.calls.size(), 0);
    otherDialogs.verifyScriptDone();
}
