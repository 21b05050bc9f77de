// SPDX-License-Identifier: GPL-3.0-or-later
// The real printer class writing its PDF fallback; the text is read back
// with pdftotext, line by line.

#include "fake_dialogs.h"
#include "window_driver.h"
#include "window_harness.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/qtprinter.h"
#include "ui/widgets.h"
#include "test_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace trelivo;
using trelivo::testing::FileSizeLimit;

namespace {

// The parts of a page: the header in the top margin, the result lines below.
enum class Part { Body, Header };

// The text of one part of every page, line by line, pages in order; the
// header ends above 28 mm from the top of the page, the lines begin at 30 mm.
QStringList pdfLines(const QString& pdf, Part part = Part::Body)
{
    // The crop is in points at 72 dpi. The header ends above 28 mm (79.4 pt) and the lines begin
    // at 30 mm (85.0 pt), so the body is read from 81 down and the header from 0 to 78. A change
    // to the page margins must move both numbers.
    const QString top = part == Part::Body ? QStringLiteral("81") : QStringLiteral("0");
    const QString height = part == Part::Body ? QStringLiteral("2000") : QStringLiteral("78");
    QProcess p;
    // With -r 72 one pixel is one point, which is what the crop numbers count on. A box of 2000 is
    // larger than an A4 page (595 by 842 points), so nothing is cut at the right or the bottom.
    // The last "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-x"),
             QStringLiteral("0"), QStringLiteral("-y"), top, QStringLiteral("-W"), QStringLiteral("2000"),
             QStringLiteral("-H"), height, pdf, QStringLiteral("-")});
    // A failure comes back as a single odd line, so the caller's comparison fails and prints the
    // reason. An empty list would pass for a page without text. If pdftotext can't be started,
    // waitForFinished gives false and the same line is returned.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()))};
    QStringList lines;
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext marks a page end with a form feed, which would stick to the first line of the next
    // page. It is removed and blank lines are dropped, so the caller gets one unbroken list in
    // which page breaks, indents and spacing don't show.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\f'));
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Reads the page count from pdfinfo's "Pages:" line. A timeout, a tool that doesn't start or an
// output without that line gives -1, which fails the callers' minimums and exact counts.
int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000))
        return -1;
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// An unreadable file and an empty one both give an empty array, so a caller that compares contents
// must first check that its reference copy isn't empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives bare file names, not paths. A folder that doesn't exist gives an empty list, so the tests
// can ask for "no PDF" without first checking for the folder.
QStringList pdfsIn(const QString& folder) { return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

} // namespace

// Each test makes its own temporary folder and printer, and Target::Pdf keeps it away from real
// printers. What outlives a single printer is the static pdfWriteSeam, which the last test sets
// and then clears.
class TestPrinter : public QObject {
    Q_OBJECT
private slots:
    void linesComeBackInOrder_data();
    void linesComeBackInOrder();
    void sessionWithoutLinesOpensNothing();
    void fileIsNamedFromFirstLineInCreatedFolder();
    void destructorFinishesTheDocument();
    void quittingFinishesTheDocument();
    void secondDocumentInSameSecondKeepsTheFirst();
    void unusableFolderReportsTheLine();
    void windowRunsPrintOntoOneDocument();
    void everyPageHasItsHeader();
    void fileIsCompleteAfterEachListing();
    void aFullDiskKeepsThePreviousPdfAndTellsOnce();
    void theEndAsksToTryAgainOrToEnd_data();
    void theEndAsksToTryAgainOrToEnd();
};

void TestPrinter::linesComeBackInOrder_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("minPages");

    QTest::newRow("a few result lines") << QStringList{QStringLiteral("1___*__1_3_5_9_11_14_22_30"),
                                                       QStringLiteral("2___*__1_3_5_9_11_20_22_30"),
                                                       QStringLiteral("12__*__1_3_5_11_14_20_22_30"),
                                                       QStringLiteral("100_*__25_26_27_28_29_30_31_32")}
                                        << 1;

    // 200 lines overflow one page, so the order is also checked across a page break. The last
    // number is 8 + c % 24, which stays between 8 and 31 (c = 24 gives 8, c = 23 gives 31) and so
    // never repeats one of the seven before it. The leading count makes each line different.
    QStringList many;
    for (int c = 1; c <= 200; ++c)
        many << QStringLiteral("%1_*__1_2_3_4_5_6_7_%2").arg(c).arg(8 + c % 24);
    QTest::newRow("more lines than a page holds") << many << 2;
}

void TestPrinter::linesComeBackInOrder()
{
    QFETCH(QStringList, lines);
    QFETCH(int, minPages);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString pdf;
    {
        QtLinePrinter printer(dir.filePath(QStringLiteral("ARCHIVIO")), QtLinePrinter::Target::Pdf);
        // No beginListing here: the first printLine opens the document by itself, and the two
        // isOpen checks pin down when it opens and when finish closes it.
        for (const QString& line : lines)
            printer.printLine(line);
        QVERIFY2(printer.isOpen(), "the document should be open after the first line");
        pdf = printer.pdfFile();
        printer.finish();
        QVERIFY(!printer.isOpen());
    }
    QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf));
    // Comparing whole lists catches a line that is lost, doubled or out of place, not just a wrong
    // text.
    QCOMPARE(pdfLines(pdf), lines);
    QVERIFY2(pdfPages(pdf) >= minPages, qPrintable(QStringLiteral("pages: %1").arg(pdfPages(pdf))));
}

void TestPrinter::sessionWithoutLinesOpensNothing()
{
    QTemporaryDir dir;
    // The folder doesn't exist yet, so its creation would show. The printer is given the archive's
    // path and puts its PDF in the folder that holds the archive.
    const QString folder = dir.filePath(QStringLiteral("MIRALTO"));
    {
        QtLinePrinter printer(folder + QStringLiteral("/ARCHIVIO"), QtLinePrinter::Target::Pdf);
        QVERIFY(!printer.isOpen());
        printer.finish();
        QVERIFY(printer.pdfFile().isEmpty());
    }
    // Checked after the block, so that neither finish nor the destructor may have made the folder.
    QVERIFY2(!QFileInfo::exists(folder), "no line printed, yet the folder was created");
    QVERIFY(pdfsIn(dir.path()).isEmpty());
}

void TestPrinter::fileIsNamedFromFirstLineInCreatedFolder()
{
    QTemporaryDir dir;
    // Two levels are missing, "share" and "MIRALTO", so the printer has to create the whole path
    // and not just its last folder.
    const QString folder = dir.filePath(QStringLiteral("share/MIRALTO"));
    QtLinePrinter printer(folder + QStringLiteral("/ARCHIVIO"), QtLinePrinter::Target::Pdf);

    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    printer.printLine(QStringLiteral("1___*__1_2_3_4_5_6_7_8"));
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1000);
    printer.finish();

    const QStringList files = pdfsIn(folder);
    // This must stay ahead of files[0], which would be out of range on an empty list.
    QCOMPARE(files.size(), 1);
    const auto m = QRegularExpression(QStringLiteral("^STAMPA-(\\d{8}-\\d{6})\\.pdf$")).match(files[0]);
    QVERIFY2(m.hasMatch(), qPrintable(files[0]));
    const QDateTime stamp = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
    // The file name holds whole seconds, so the milliseconds are taken off the lower bound too. A
    // line printed at 10:00:05.700 is stamped 10:00:05, and the lower bound of 10:00:04.700
    // becomes 10:00:04.000. The extra second on each side allows for the clock ticking over during
    // the call.
    QVERIFY2(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after, qPrintable(m.captured(1)));
    QCOMPARE(QFileInfo(printer.pdfFile()).fileName(), files[0]);
}

void TestPrinter::destructorFinishesTheDocument()
{
    QTemporaryDir dir;
    QString pdf;
    {
        QtLinePrinter printer(dir.filePath(QStringLiteral("ARCHIVIO")), QtLinePrinter::Target::Pdf);
        printer.printLine(QStringLiteral("7___*__2_4_6_8_10_12_14_16"));
        // The path is taken while the printer is alive. There is no finish call in the block, so
        // the complete file read below is the destructor's work.
        pdf = printer.pdfFile();
    }
    QCOMPARE(pdfLines(pdf), QStringList{QStringLiteral("7___*__2_4_6_8_10_12_14_16")});
}

void TestPrinter::quittingFinishesTheDocument()
{
    QTemporaryDir dir;
    QtLinePrinter printer(dir.filePath(QStringLiteral("ARCHIVIO")), QtLinePrinter::Target::Pdf);
    // The printer stays in scope until the end of the test, so its destructor can't be what closes
    // the document: only the signal can.
    printer.printLine(QStringLiteral("3___*__1_9_17_24_25_26_31_32"));
    QVERIFY(printer.isOpen());
    // The signal the application sends as its event loop ends.
    QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    QVERIFY2(!printer.isOpen(), "the document is still open after aboutToQuit");
    QCOMPARE(pdfLines(printer.pdfFile()), QStringList{QStringLiteral("3___*__1_9_17_24_25_26_31_32")});
}

void TestPrinter::secondDocumentInSameSecondKeepsTheFirst()
{
    QTemporaryDir dir;
    QtLinePrinter printer(dir.filePath(QStringLiteral("ARCHIVIO")), QtLinePrinter::Target::Pdf);
    printer.printLine(QStringLiteral("first"));
    const QString first = printer.pdfFile();
    printer.finish();
    // Printing after finish opens a new document. The name is stamped to the second, and these two
    // normally fall in the same one, so the printer must pick another name instead of writing over
    // the first file.
    printer.printLine(QStringLiteral("second"));
    const QString second = printer.pdfFile();
    printer.finish();
    QVERIFY(first != second);
    QCOMPARE(pdfLines(first), QStringList{QStringLiteral("first")});
    QCOMPARE(pdfLines(second), QStringList{QStringLiteral("second")});
}

// A folder that cannot be made (a file stands where it should be): the line
// is reported as not printed rather than dropped in silence.
void TestPrinter::unusableFolderReportsTheLine()
{
    QTemporaryDir dir;
    // A plain file in the folder's place makes creating the folder fail whatever rights the user
    // has, which removing permissions would not do for root.
    QFile blocker(dir.filePath(QStringLiteral("MIRALTO")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QtLinePrinter printer(dir.filePath(QStringLiteral("MIRALTO/ARCHIVIO")), QtLinePrinter::Target::Pdf);
    QVERIFY(!printer.printLine(QStringLiteral("1___*__1_2_3_4_5_6_7_8")));
    QVERIFY(!printer.isOpen());
    QVERIFY(pdfsIn(dir.path()).isEmpty());

    // The counterpart: the same line in a usable folder is accepted, so the refusal above comes
    // from the folder and not from the text.
    QTemporaryDir good;
    QtLinePrinter working(good.filePath(QStringLiteral("ARCHIVIO")), QtLinePrinter::Target::Pdf);
    QVERIFY(working.printLine(QStringLiteral("1___*__1_2_3_4_5_6_7_8")));
}

// The window's listed lines on paper: a run that lists nothing opens no
// document; the lines of the runs that list go, in order, into one.
void TestPrinter::windowRunsPrintOntoOneDocument()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("MIRALTO"));
    FakeDialogs dialogs;
    QStringList listed;
    {
        QtLinePrinter printer(folder + QStringLiteral("/ARCHIVIO"), QtLinePrinter::Target::Pdf);
        // Declared after the printer it is built with, so it is destroyed first and the printer
        // outlives it.
        const std::unique_ptr<Form1> built = buildWindow(dialogs, printer, folder + QStringLiteral("/ARCHIVIO"),
                                                         [] { QFAIL("the program must not end here"); });
        Form1& window = *built;
        triggerMenu(window, "TG1");
        // The boxes are named from 0 and the numbers on the grid start at 1, so number 3 is
        // SSCheck1(2).
        auto gridBox = [&](int n) { return window.findChild<SSCheck*>(QStringLiteral("SSCheck1(%1)").arg(n - 1)); };
        for (int n : {3, 9, 14, 20, 27})
            QTest::mouseClick(gridBox(n), Qt::LeftButton);
        for (int n : {1, 5, 11, 22, 30})
            for (int click = 0; click < 2; ++click)
                QTest::mouseClick(gridBox(n), Qt::LeftButton);
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        for (int j = 0; j < kShapes; ++j)
            QTest::mouseClick(window.findChild<SSCheck*>(QStringLiteral("FFF(%1)").arg(j)), Qt::LeftButton, {},
                              QPoint(6, 6));
        SSCommand* elabora = window.filterPanel()->elaboraButton();

        // The answers must be queued before the click, because the run asks its questions while
        // the click is being handled. The runs differ in the last answer: Retry here leaves
        // nothing listed, Ignore in the two runs below lists the columns.
        for (Dialogs::Answer a :
             {Dialogs::Answer::Ok, Dialogs::Answer::Ok, Dialogs::Answer::No, Dialogs::Answer::Retry})
            dialogs.queue(a);
        QTest::mouseClick(elabora, Qt::LeftButton);
        QVERIFY2(!printer.isOpen() && pdfsIn(folder).isEmpty(), "a run that listed nothing opened a document");

        for (int run = 0; run < 2; ++run) {
            for (Dialogs::Answer a :
                 {Dialogs::Answer::Ok, Dialogs::Answer::Ok, Dialogs::Answer::No, Dialogs::Answer::Ignore})
                dialogs.queue(a);
            QTest::mouseClick(elabora, Qt::LeftButton);
            // Read right after each run, so that the two lists add up in the order in which the
            // lines were printed.
            listed += listEntries(window);
        }
        // Without this an empty list would match an empty document and the test would prove
        // nothing.
        QVERIFY2(!listed.isEmpty(), "the system should leave some columns");
        QVERIFY(printer.isOpen());
        // The file already holds both listings, and the player was told,
        // once, where it is.
        QCOMPARE(pdfLines(printer.pdfFile()), listed);
        const QString told = QStringLiteral("nessuna stampante disponibile: le colonne stampate in questa sessione "
                                            "sono salvate nel file\r")
                             + QDir::toNativeSeparators(printer.pdfFile());
        QCOMPARE(dialogs.texts().count(told), 1);
    }
    // Checked once the window and the printer are gone, so that a box raised while they close is
    // counted too.
    QVERIFY2(dialogs.failures.isEmpty(), qPrintable(dialogs.failures.join(QLatin1Char('\n'))));
    const QStringList files = pdfsIn(folder);
    QCOMPARE(files.size(), 1);
    // The file is read again after the destructor, whose last work must neither lose nor repeat a
    // line.
    QCOMPARE(pdfLines(QDir(folder).filePath(files[0])), listed);
}

// Each page names the program, the run's time, its signs, the accepted
// columns and the stride, and its own number; a listing starts on a page of
// its own, and the numbers run on through the document.
void TestPrinter::everyPageHasItsHeader()
{
    QTemporaryDir dir;
    QtLinePrinter printer(dir.filePath(QStringLiteral("ARCHIVIO")), QtLinePrinter::Target::Pdf);
    // The values are the time, the fixed signs, the variable signs, the accepted columns and the
    // stride. The literal checks at the end read them back, with 200 as "colonne accettate" and 1
    // as "passo".
    const ListingHeader first{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)), {1, 5}, {3, 9, 14, 20, 27, 31}, 200, 1};
    const ListingHeader second{
        QDateTime(QDate(2026, 3, 7), QTime(9, 6, 40)), {}, {2, 4, 6, 8, 10, 12, 14, 16, 18}, 37, 2};
    // Never printed, just passed to headerLines: with a guarantee set, the third line names the
    // chosen columns and the guarantee in place of the stride.
    ListingHeader reduced = second;
    reduced.guarantee = 5;
    reduced.chosen = 4;
    QStringList lines;
    printer.beginListing(first);
    for (int c = 1; c <= 200; ++c) {
        lines << QStringLiteral("%1_*__1_2_3_4_5_6_7_%2").arg(c).arg(8 + c % 24);
        printer.printLine(lines.last());
    }
    QVERIFY(printer.endListing());
    printer.beginListing(second);
    // The stride of 2 gives 1, 3 and so on up to 37, which is 19 lines. They must fit on one page,
    // because the expected headers below give the second listing the last page alone.
    for (int c = 1; c <= 37; c += 2) {
        lines << QStringLiteral("%1__*__2_4_6_8_10_12_14_16").arg(c);
        printer.printLine(lines.last());
    }
    QVERIFY(printer.endListing());
    const QString pdf = printer.pdfFile();
    printer.finish();

    QCOMPARE(pdfLines(pdf), lines);
    const int pages = pdfPages(pdf);
    // At least two pages for the 200 lines, and one more because the second listing starts on a
    // fresh page.
    QVERIFY2(pages >= 3, qPrintable(QStringLiteral("pages: %1").arg(pages)));
    QStringList expected;
    for (int page = 1; page <= pages; ++page) {
        const ListingHeader& h = page < pages ? first : second;
        const QStringList head = QtLinePrinter::headerLines(h, page);
        // headerLines returns its first line without the page number, so it is added here. The
        // other two lines are taken as they are.
        expected << head[0] + QStringLiteral(" pagina %1").arg(page) << head.mid(1);
    }
    // The text reader keeps no run of blanks; the page number stands apart.
    QStringList found = pdfLines(pdf, Part::Header);
    for (QString& line : found)
        line = line.simplified();
    // The expected lines need this as well, because headerLines itself puts three blanks between
    // its parts, as the last check shows.
    for (QString& line : expected)
        line = line.simplified();
    QCOMPARE(found, expected);
    // The expected lines come from headerLines and would agree with the page even if its wording
    // changed. These literals fix the wording, the date format and the order of the values.
    QCOMPARE(expected[0], QStringLiteral("trelivo 07/03/2026 09:05:02 pagina 1"));
    QCOMPARE(expected[1], QStringLiteral("segni fissi: 1 5 segni variabili: 3 9 14 20 27 31"));
    QCOMPARE(expected[2], QStringLiteral("colonne accettate: 200 passo: 1"));
    QCOMPARE(expected.last(), QStringLiteral("colonne accettate: 37 passo: 2"));
    // A header has three lines, so the second from the end is the signs line of the last page. An
    // empty list of fixed signs must read "nessuno".
    QVERIFY(expected[expected.size() - 2].startsWith(QStringLiteral("segni fissi: nessuno segni variabili: 2 4")));
    // The chosen columns of a reduction with a guarantee have no stride.
    QCOMPARE(QtLinePrinter::headerLines(reduced, 1).at(2),
             QStringLiteral("colonne accettate: 37   colonne scelte: 4   riduzione garantita: almeno 5 punti"));
}

// After each listing the file on disk holds every line printed so far, in
// one document, while the session goes on; nothing else is left beside it.
void TestPrinter::fileIsCompleteAfterEachListing()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("MIRALTO"));
    QtLinePrinter printer(folder + QStringLiteral("/ARCHIVIO"), QtLinePrinter::Target::Pdf);
    QStringList lines;
    // The runs print 1, 2 and 3 lines, and the file must hold 1, 3 and then 6, since each rewrite
    // carries the whole session.
    for (int run = 1; run <= 3; ++run) {
        printer.beginListing({QDateTime::currentDateTime(), {7}, {1, 2, 3, 4, 5, 6, 8, 9}, run, 1});
        for (int k = 1; k <= run; ++k) {
            lines << QStringLiteral("%1___*__%2_2_3_4_5_6_7_8").arg(k).arg(run);
            QVERIFY(printer.printLine(lines.last()));
        }
        QVERIFY(printer.endListing());
        QVERIFY(printer.isOpen());
        QCOMPARE(pdfsIn(folder), QStringList{QFileInfo(printer.pdfFile()).fileName()});
        QCOMPARE(pdfLines(printer.pdfFile()), lines);
        // Hidden files are listed too, so a leftover working file with a leading dot would show.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QFileInfo(printer.pdfFile()).fileName()}));
        // The folder deleted between two listings: the next one writes the
        // whole document again.
        if (run == 2)
            QVERIFY(QDir(folder).removeRecursively());
    }
    // One page per listing. The first two are there although their file was deleted, so the
    // printer keeps the earlier listings and doesn't rely on the file.
    QCOMPARE(pdfPages(printer.pdfFile()), 3);
    // Told once, at the first time.
    QCOMPARE(printer.newPdfFile(), printer.pdfFile());
    // Asking for the path uses it up. Later rewrites of the same document, even after its folder
    // was deleted, don't announce it again.
    QVERIFY(printer.newPdfFile().isEmpty());
}

// A disk that fills between two listings: the rewrite fails, the PDF keeps
// the first listing, the player is told once (file and reason), and the
// lines wait in memory until a rewrite succeeds again.
void TestPrinter::aFullDiskKeepsThePreviousPdfAndTellsOnce()
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    QtLinePrinter printer(dir.filePath(QStringLiteral("ARCHIVIO")), QtLinePrinter::Target::Pdf, &dialogs);
    QStringList lines;
    // Lines are numbered on from those already printed (1 to 3, then 4 to 203, then 204), so each
    // is unique in the document. It returns what endListing returns.
    auto listing = [&](int count) {
        printer.beginListing(ListingHeader{});
        for (int c = 1; c <= count; ++c) {
            lines << QStringLiteral("%1_*__1_2_3_4_5_6_7_%2").arg(lines.size() + 1).arg(8 + c % 24);
            printer.printLine(lines.last());
        }
        return printer.endListing();
    };
    QVERIFY(listing(3));
    const QString pdf = printer.pdfFile();
    QCOMPARE(printer.newPdfFile(), pdf);
    const QByteArray first = readFile(pdf);
    QVERIFY(!first.isEmpty());
    {
        // With 100 bytes to spare over the first file, a rewrite holding 200 more lines can't fit.
        // The one-line listing fails as well, because it rewrites all 204 lines. endListing still
        // returns true both times: it doesn't report a failed rewrite, the box does.
        FileSizeLimit full(first.size() + 100);
        QVERIFY(listing(200));
        QVERIFY(listing(1));
    }
    QCOMPARE(dialogs.calls.size(), 1);
    QCOMPARE(dialogs.calls[0].kind, Dialogs::Kind::OkStop);
    QCOMPARE(dialogs.calls[0].text,
             QStringLiteral("***  ATTENZIONE  *** le colonne stampate non si possono scrivere nel file %1: il file "
                            "supera la dimensione consentita\ril file è rimasto com'era, con le colonne stampate "
                            "prima\rle colonne restano in memoria: saranno scritte nel file alla prossima stampa o "
                            "quando il programma finisce")
                 .arg(QDir::toNativeSeparators(pdf)));
    // Compared byte by byte, which also shows that the file wasn't rewritten with the same text.
    // The next check finds no partial file beside it.
    QCOMPARE(readFile(pdf), first);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(pdf).fileName()});

    // The limit is gone, and this listing also brings in the lines that were waiting: 3 + 200 + 1
    // + 2 = 206 in the file, with no further box.
    QVERIFY(listing(2));
    QCOMPARE(dialogs.calls.size(), 1);
    QCOMPARE(pdfLines(pdf), lines);
    printer.finish();
    QCOMPARE(dialogs.calls.size(), 1);
    QVERIFY2(dialogs.failures.isEmpty(), qPrintable(dialogs.failures.join(QLatin1Char('\n'))));
}

// The last rewrite, at the end, fails: a box names the file and the reason
// and asks; Yes tries again (the disk has room now), No ends with the file
// as the last good write left it, or with no file when none succeeded.
void TestPrinter::theEndAsksToTryAgainOrToEnd_data()
{
    QTest::addColumn<bool>("firstWritten");
    QTest::addColumn<int>("failures"); // writes that fail, counted from the second listing
    QTest::addColumn<QString>("answers"); // Y: yes, N: no, one per box at the end
    QTest::addColumn<int>("linesInFile"); // -1: no file

    // Of the two failures the second listing uses one and the rewrite at the end the other, which
    // raises the question. After Yes the write succeeds and both lines are in the file. Three
    // failures need one more Yes.
    QTest::newRow("tries again, and the file gets every line") << true << 2 << QStringLiteral("Y") << 2;
    QTest::newRow("tries twice") << true << 3 << QStringLiteral("YY") << 2;
    // 1000 is just more failures than the test can use up, so the writes fail until No ends it.
    QTest::newRow("ends, the file keeps the first listing") << true << 1000 << QStringLiteral("N") << 1;
    QTest::newRow("ends, nothing was ever written") << false << 1000 << QStringLiteral("N") << -1;
}

void TestPrinter::theEndAsksToTryAgainOrToEnd()
{
    QFETCH(bool, firstWritten);
    QFETCH(int, failures);
    QFETCH(QString, answers);
    QFETCH(int, linesInFile);

    QTemporaryDir dir;
    FakeDialogs dialogs;
    for (QChar a : answers)
        dialogs.queue(a == QLatin1Char('Y') ? Dialogs::Answer::Yes : Dialogs::Answer::No);
    // When the first listing is to be written, the failures start at 0 and are set just before the
    // second one. Otherwise the first rewrite fails already.
    int failing = firstWritten ? 0 : failures;
    // Stands in for the write of the PDF. It holds the counter by reference, so the change made
    // between the listings takes effect. A failure sets errno, from which the box takes its
    // reason: ENOSPC reads "il disco è pieno".
    QtLinePrinter::pdfWriteSeam() = [&failing](QIODevice& file, const QByteArray& pdf) {
        if (failing > 0) {
            --failing;
            errno = ENOSPC;
            return false;
        }
        return file.write(pdf) == pdf.size();
    };
    const QStringList lines{QStringLiteral("1___*__1_2_3_4_5_6_7_8"), QStringLiteral("2___*__1_2_3_4_5_6_7_9")};
    QString pdf;
    {
        QtLinePrinter printer(dir.filePath(QStringLiteral("ARCHIVIO")), QtLinePrinter::Target::Pdf, &dialogs);
        printer.beginListing(ListingHeader{});
        printer.printLine(lines[0]);
        QVERIFY(printer.endListing());
        pdf = printer.pdfFile();
        // A path is announced only once a file has really been written, while pdfFile names it
        // even before that.
        QCOMPARE(printer.newPdfFile().isEmpty(), !firstWritten);
        failing = failures;
        printer.beginListing(ListingHeader{});
        printer.printLine(lines[1]);
        QVERIFY(printer.endListing());
        // One box in each case: raised by the second listing if the first was written, otherwise
        // by the first, with the second failing in silence.
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY(printer.newPdfFile().isEmpty());
    }
    // Cleared after the block, because the destructor's rewrite and its retries must still go
    // through the function above.
    QtLinePrinter::pdfWriteSeam() = nullptr;

    QCOMPARE(dialogs.calls.size(), 1 + int(answers.size()));
    // Starts at 1 because box 0 is the plain notice from the listings. The questions asked at the
    // end come after it.
    for (int i = 1; i < dialogs.calls.size(); ++i) {
        QCOMPARE(dialogs.calls[i].kind, Dialogs::Kind::YesNoStop);
        const QString text = dialogs.calls[i].text;
        QVERIFY2(text.startsWith(QStringLiteral("***  ATTENZIONE  *** le colonne stampate non si possono scrivere nel "
                                                "file %1: il disco è pieno\r")
                                     .arg(QDir::toNativeSeparators(pdf))),
                 qPrintable(text));
        QVERIFY2(text.contains(firstWritten ? QStringLiteral("il file resta con le colonne stampate fino all'ultima")
                                            : QStringLiteral("il file non viene creato")),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("vuoi riprovare? (Sì: riprova, dopo avere fatto spazio sul disco; No: "
                                              "il programma finisce)")),
                 qPrintable(text));
    }
    QVERIFY2(dialogs.failures.isEmpty(), qPrintable(dialogs.failures.join(QLatin1Char('\n'))));
    // Together with the count of boxes this shows that one question was asked per answer, and that
    // none followed a successful write.
    QCOMPARE(dialogs.unusedAnswers(), 0);
    // The folder must be quite empty here, so a partial or temporary file would fail the test as
    // well.
    if (linesInFile < 0) {
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    } else {
        QCOMPARE(pdfLines(pdf), lines.mid(0, linesInFile));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(pdf).fileName()});
    }
}

// Supplies main with the application object that the window and the aboutToQuit test need. The moc
// file is included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"
