// SPDX-License-Identifier: GPL-3.0-or-later
// What the archive commands refuse or survive: a list holding a result
// line, a damaged file, a failed write, the thousandth coupon, clicks on
// entries that are no coupon, and two windows on one archive file.

#include "archive_window.h"

using namespace trelivo;
using namespace trelivo::archivewindow;

class TestArchiveFaults : public QObject, private ArchiveWindowTest {
    Q_OBJECT

private slots:
    void init() { openArchiveWindow(); }
    void cleanup() { closeWindow(); }

    void fineRefusesAListHoldingAResultLine();
    void damagedFileOnListing_data();
    void damagedFileOnListing();
    void fineWriteFailureKeepsTheOldFile();
    void thousandthCouponIsRefused();
    void fineWritesTheLimitItself();
    void clicksOnEntriesThatAreNoArchiveCoupon();
    void twoWindowsOnOneArchive();
};

void TestArchiveFaults::fineRefusesAListHoldingAResultLine()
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

void TestArchiveFaults::damagedFileOnListing_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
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

void TestArchiveFaults::damagedFileOnListing()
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
    QCOMPARE(form_->currentTotsk(), 5);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));
    QCOMPARE(archiveBytes(), file.isEmpty() ? QByteArrayLiteral("<no file>") : file);
}

void TestArchiveFaults::fineWriteFailureKeepsTheOldFile()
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
        FileSizeLimit limit(file.size() + 5); // a copy of the old file would fit, the longer new file does not
        pressFine();
    }
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, Dialogs::Kind::OkStop);
    QCOMPARE(dialogs_->calls[0].text,
             QStringLiteral("***  ATTENZIONE  *** l'archivio %1 non è stato scritto: il file supera la dimensione "
                            "consentita\rl'archivio sul disco è rimasto com'era")
                 .arg(path_));
    QCOMPARE(archiveBytes(), file);
    // The new file is written first: failing, it makes no backup either.
    QCOMPARE(QDir(QFileInfo(path_).path()).entryList(QDir::Files), QStringList{QStringLiteral("ARCHIVIO")});
    QVERIFY(form_->command4()->isVisible());
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));
    QCOMPARE(form_->listEntry(2), listText(3, added));

    // Once the disk takes it again, the same FINE writes everything.
    pressFine();
    QCOMPARE(archiveBytes(), fileOf({old[0], old[1], added}));
    QCOMPARE(archiveFileBytes(path_ + QStringLiteral(".bak")), file);
    QVERIFY(!form_->command4()->isVisible());
}

void TestArchiveFaults::thousandthCouponIsRefused()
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
    QCOMPARE(form_->currentTotsk(), kMaxCoupons);
    pressFine();
    QCOMPARE(archiveBytes(), file);
}

// The 999th coupon is the last one taken, and FINE writes the archive at
// that size as at any other.
void TestArchiveFaults::fineWritesTheLimitItself()
{
    std::vector<Coupon> coupons = archiveOf(kMaxCoupons - 1);
    writeArchive(fileOf(coupons));
    menu("CS2");
    menu("AG2");
    markCoupon(couponNo(5));
    ok();
    QCOMPARE(dialogs_->texts(), QStringList{});
    QCOMPARE(form_->currentTotsk(), kMaxCoupons);
    QCOMPARE(form_->listEntry(kMaxCoupons - 1), listText(kMaxCoupons, couponNo(5)));
    pressFine();
    QCOMPARE(dialogs_->texts(), QStringList{});
    coupons.push_back(couponNo(5));
    QCOMPARE(archiveBytes(), fileOf(coupons));
    QVERIFY(archiveBytes().startsWith(" 999 \r\n"));
    QVERIFY(!form_->command4()->isVisible());
}

void TestArchiveFaults::clicksOnEntriesThatAreNoArchiveCoupon()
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
    QCOMPARE(form_->currentTotsk(), 4);

    // A valid coupon line just below the archive, at place TOTSK: an
    // insertion listed again before FINE leaves one there. A click on it
    // deletes nothing; else FINE would drop the newest coupon.
    menu("CS2");
    menu("AG2");
    markCoupon(couponNo(7));
    ok();
    QCOMPARE(form_->currentTotsk(), 5);
    menu("CS2");
    QCOMPARE(form_->currentTotsk(), 4);
    QCOMPARE(form_->listEntry(4), listText(5, couponNo(7)));
    menu("AG4");
    clickEntry(4);
    QCOMPARE(form_->listEntry(4), listText(5, couponNo(7)));
    QCOMPARE(form_->listEntry(3), listText(4, old[3]));
    QCOMPARE(form_->currentTotsk(), 4);

    pressFine();
    QCOMPARE(archiveBytes(), fileOf(old));
}

// Two windows (or an editor and a window) on one file: a FINE never writes
// over what the other wrote after this edit started; LISTA  ARCHIVIO reads
// the file again and the edit can be redone on it.
void TestArchiveFaults::twoWindowsOnOneArchive()
{
    FakeDialogs otherDialogs;
    FakePrinter otherPrinter;
    const std::unique_ptr<Form1> otherWindow = anotherWindow(otherDialogs, otherPrinter,
                                                             [] { QFAIL("the program must not end here"); });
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
                                           "programma dopo che è stato letto")
                                .arg(path_);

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

QTEST_MAIN(TestArchiveFaults)
#include "tst_archive_faults.moc"
