// SPDX-License-Identifier: GPL-3.0-or-later
// IMPORTA ESTRAZIONI… on the real window: the file chosen through the
// boxes' script, the preview driven by its buttons, the archive checked on
// disk and in the list.

#include "tools_run.h"
#include "window_test.h"

#include "archive/lines.h"
#include "formats/localpath.h"
#include "sample_archive.h"
#include "ui/form1.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

#include <cstdio>
#include <fstream>
#include <iterator>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace trelivo;

namespace {

// Builds one line of a draws file ending in CR LF. The separator goes in only when the line
// already holds something, so an empty `before` gives no leading separator: with "10/01/2025" and
// ';' a column 1 to 8 becomes "10/01/2025;1;2;3;4;5;6;7;8".
QByteArray lineOf(const Column& c, const QByteArray& before = {}, char separator = ' ')
{
    QByteArray line = before;
    for (int n : c) {
        if (!line.isEmpty())
            line += separator;
        line += QByteArray::number(n);
    }
    return line + "\r\n";
}

// Distinct columns: pool(k) for k = 0, 1, ...
Column pool(int k)
{
    // Built on the first call and kept, so the same k gives the same column for the whole run. The
    // index is not checked: k must stay below the size of archive999(), and the callers go no
    // higher than 998.
    static const std::vector<Column> columns = archive999();
    return columns[std::size_t(k)];
}

// The columns `from` to `from + count - 1`, in rising order: pools(0, 5) is pool(0) to pool(4).
// Archives are written oldest coupon first, so a higher k stands for a newer draw throughout these
// tests.
std::vector<Column> pools(int from, int count)
{
    std::vector<Column> c;
    for (int k = from; k < from + count; ++k)
        c.push_back(pool(k));
    return c;
}

// A label that is not there gives a text naming it instead of a null pointer, so the check that
// reads it later fails with a message that says which label was wanted.
QString labelText(QDialog& d, const char* name)
{
    auto* label = d.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Presses the dialog's button `name` and returns the dialog's result.
int press(QDialog& d, const char* name)
{
    auto* b = d.findChild<QAbstractButton*>(QString::fromLatin1(name));
    // A disabled button ignores click(), so it is treated like one that is not there: -1 is
    // neither QDialog::Accepted nor QDialog::Rejected and cannot pass for a normal close.
    if (!b || !b->isEnabled())
        return -1;
    b->click();
    return d.result();
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every case
// starts on a window of its own. A test first writes the archive and the draws, then queues the
// answers for the boxes, then calls menu("ST1"). The queued scripts run inside that call and copy
// what they see into locals, which are checked once it has returned.
class TestToolsImport : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void appendSkipsTheOverlapAndListsTheResult();
    void undatedFileTheOrderIsAsked();
    void theLimitOf999();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void anArchiveChangedWhileThePreviewIsOpen();
    void theFirstArchiveFromAnotherArchiveFile();
    void repeatsJunkAndDatesOutOfOrderInThePreview();
    void aNewArchiveOfTheNewest999SaysWhatWasLeftOut();
    void anArchiveFolderNamedInAnotherEncoding();
    void aResultsPageAndAFirstLineThatMayBeAHeading();

private:
    // Goes up one level from the folder that holds the archive, so the file to import never lies
    // beside the archive or its .bak.
    QString draws() const { return QDir(QFileInfo(path_).absolutePath()).filePath(QStringLiteral("../estr.txt")); }
    void writeDraws(const QByteArray& bytes) { writeArchiveFile(draws(), bytes); }
};

void TestToolsImport::init()
{
    // QFAIL leaves only the callback, not the test, but the failure it records still counts
    // against the running test.
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
}

void TestToolsImport::cleanup() { closeWindow(); }

void TestToolsImport::appendSkipsTheOverlapAndListsTheResult()
{
    // The archive holds pool(0) to pool(4). The file repeats pool(3) and pool(4) and brings
    // pool(5) to pool(7), so the overlap has to be found with the file read from its bottom line
    // up.
    const std::vector<Column> old = pools(0, 5);
    writeArchive(archiveOf(old));
    // Newest first, with dates, a heading, a blank line and one bad line:
    // the archive's two newest coupons, then three new draws above them.
    QByteArray file = "Data;N1;N2;N3;N4;N5;N6;N7;N8\r\n";
    file += lineOf(pool(7), "10/01/2025", ';');
    file += lineOf(pool(6), "08/01/2025", ';');
    file += "07/01/2025;1;2;3;4;5;6;7;40\r\n\r\n";
    file += lineOf(pool(5), "03/01/2025", ';');
    file += lineOf(pool(4), "01/01/2025", ';');
    file += lineOf(pool(3), "30/12/2024", ';');
    writeDraws(file);

    dialogs_->queueFile(draws());
    QString shown, refused;
    dialogs_->queueDialog([&](QDialog& d) {
        // The labels are read before the button is pressed, while the dialog is still open. The
        // '|' between them lets a check that ends in '|' prove that the first label ends there
        // too.
        shown = labelText(d, "riconosciute") + '|' + labelText(d, "ordine") + '|' + labelText(d, "estremi") + '|'
                + labelText(d, "esitoAggiungi");
        if (auto* r = d.findChild<QPlainTextEdit*>(QStringLiteral("righeScartate")))
            refused = r->toPlainText();
        return press(d, "AGGIUNGI");
    });
    menu("ST1");

    // The eight lines of the file are all accounted for: 5 draws, 1 refused, 1 blank and 1
    // heading.
    QVERIFY2(shown.contains(QStringLiteral(": 5 estrazioni riconosciute, 1 riga scartata, 1 riga vuota; la riga 1 "
                                           "(intestazione) è stata saltata.|")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("capovolto")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("La più vecchia: riga 8 (30/12/2024)")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("La più recente: riga 2 (10/01/2025)")), qPrintable(shown));
    // Five draws in the file less the two already in the archive leave 3 to add, and 5 + 3 gives 8
    // coupons.
    QVERIFY2(shown.contains(QStringLiteral("dopo le 5 schedine dell'archivio; il file ripete le 2 più recenti: "
                                           "saltate 2 estrazioni del file; aggiunte 3 estrazioni: "
                                           "l'archivio avrà 8 schedine.")),
             qPrintable(shown));
    QCOMPARE(refused, QStringLiteral("riga 4: «07/01/2025;1;2;3;4;5;6;7;40»: il numero 40 non è tra 1 e 32"));

    // The file lists pool(7) first, yet the archive must end with pool(5), pool(6), pool(7): new
    // draws are written oldest first after the old coupons. The backup holds the bytes from before
    // the import.
    std::vector<Column> expected = pools(0, 8);
    QCOMPARE(archiveBytes(), archiveOf(expected));
    QCOMPARE(archiveFileBytes(path_ + QStringLiteral(".bak")), archiveOf(old));
    QCOMPARE(form_->procedura(), Procedura::ListaArchivio);
    QCOMPARE(form_->currentTotsk(), 8);
    QCOMPARE(form_->listCount(), 8);
    // List rows count from 0 and coupons from 1, so row 7 shows coupon 8, the newest draw.
    QCOMPARE(form_->listEntry(7), QString::fromStdString(listLine(8, couponLine(pool(7)))));
    QVERIFY2(form_->currentMessaggio().startsWith(
                 QStringLiteral("importazione eseguita: aggiunte 3 estrazioni, l'archivio ha ora 8 schedine")),
             qPrintable(form_->currentMessaggio()));
    // The backup on a line of its own, which starts with its first word.
    QVERIFY2(form_->currentMessaggio().endsWith(
                 QStringLiteral("\rl'archivio precedente è conservato in %1")
                     .arg(QDir::toNativeSeparators(QFileInfo(path_ + QStringLiteral(".bak")).absoluteFilePath()))),
             qPrintable(form_->currentMessaggio()));
}

void TestToolsImport::undatedFileTheOrderIsAsked()
{
    writeArchive(archiveOf(pools(0, 3)));
    // Result lines of a run stay below a shorter archive no more.
    for (int i = 0; i < 6; ++i)
        form_->setListEntry(i, QStringLiteral("riga di prima %1").arg(i));
    // Nothing in these lines tells their direction. The dialog starts by taking the first line as
    // the oldest, which is the wrong way round for this file, because pool(12) is at the top.
    writeDraws(lineOf(pool(12)) + lineOf(pool(11)) + lineOf(pool(10)));

    dialogs_->queueFile(draws());
    QString before, after;
    dialogs_->queueDialog([&](QDialog& d) {
        before = labelText(d, "estremi");
        d.findChild<QAbstractButton*>(QStringLiteral("primaPiuRecente"))->click();
        after = labelText(d, "estremi");
        return press(d, "SOSTITUISCI");
    });
    menu("ST1");

    QVERIFY2(before.contains(QStringLiteral("La più vecchia: riga 1:")), qPrintable(before));
    QVERIFY2(after.contains(QStringLiteral("La più vecchia: riga 3:")), qPrintable(after));
    // The order chosen in the preview reaches the disk: the file read upwards gives pool(10),
    // pool(11), pool(12), and the three old coupons are gone.
    QCOMPARE(archiveBytes(), archiveOf(pools(10, 3)));
    // Six rows were filled before the import and the new archive has three coupons, so rows 3 to 5
    // must have been taken out of the list.
    QCOMPARE(listEntries(*form_).size(), 3);
}

void TestToolsImport::theLimitOf999()
{
    writeArchive(archiveOf(pools(0, 995)));
    // Draw numbers, no dates, first line oldest: the two newest coupons
    // again, then four new draws make exactly 999, and nothing is asked.
    QByteArray file;
    // Six lines, pool(993) to pool(998), with the numbers 994 to 999 in front. The archive ends at
    // pool(994), so two lines are repeats and 995 + 4 makes 999.
    for (int k = 993; k < 999; ++k)
        file += lineOf(pool(k), QByteArray::number(k + 1), '\t');
    writeDraws(file);
    QString append;
    // Used for all three imports of this test. It overwrites `append` each time, so a check sees
    // the text of the latest preview.
    auto script = [&](QDialog& d) {
        append = labelText(d, "esitoAggiungi");
        return press(d, "AGGIUNGI");
    };
    dialogs_->queueFile(draws());
    dialogs_->queueDialog(script);
    menu("ST1");
    QVERIFY2(append.contains(QStringLiteral("aggiunte 4 estrazioni: l'archivio avrà 999 schedine.")),
             qPrintable(append));
    QVERIFY2(!append.contains(QStringLiteral("più delle")), qPrintable(append));
    QCOMPARE(archiveBytes(), archiveOf(pools(0, 999)));

    // Two more: the preview says so, and the box offers the newest 999.
    const Column a{1, 2, 3, 4, 5, 6, 7, 8}, b{1, 2, 3, 4, 5, 6, 7, 9};
    // pool(998) is the archive's newest coupon and serves as the overlap. The columns a and b are
    // new, so the archive would grow from 999 to 1001.
    writeDraws(lineOf(pool(998)) + lineOf(a) + lineOf(b));
    // Cancel has to come first. It must leave the archive as it was, and the second pass proves it
    // by announcing 1001 coupons again; after an Ok the file would have nothing new to add.
    for (Dialogs::Answer answer : {Dialogs::Answer::Cancel, Dialogs::Answer::Ok}) {
        dialogs_->queueFile(draws());
        dialogs_->queueDialog(script);
        dialogs_->queue(answer);
        menu("ST1");
        QVERIFY2(append.contains(QStringLiteral("avrà 1001 schedine. Sono più delle 999")), qPrintable(append));
    }
    // Of the 1001 coupons the two oldest, pool(0) and pool(1), drop out: 997 old ones from pool(2)
    // to pool(998) plus a and b make 999.
    std::vector<Column> kept = pools(2, 997);
    kept.push_back(a);
    kept.push_back(b);
    QCOMPARE(archiveBytes(), archiveOf(kept));
    QVERIFY2(append.contains(QStringLiteral("si possono tenere le 999 più recenti (le 2 schedine più vecchie "
                                            "dell'archivio saranno tolte).")),
             qPrintable(append));
    const QString offer = QStringLiteral("premi OK per tenere le 999 più recenti (le 2 schedine più vecchie "
                                         "dell'archivio saranno tolte), Annulla");
    // One box for each pass of the loop, the cancelled one and the accepted one. The first import,
    // which ended at exactly 999, must not have shown it.
    QCOMPARE(dialogs_->texts().filter(offer).size(), 2);
    // Only the part before the first '\r' is compared; what follows on later lines is left out of
    // this check.
    QCOMPARE(form_->currentMessaggio().section(QLatin1Char('\r'), 0, 0),
             QStringLiteral("importazione eseguita: aggiunte 2 estrazioni; tolte le 2 schedine più vecchie "
                            "dell'archivio, l'archivio ha ora 999 schedine"));
}

namespace {

// Names the situation a data row sets up. It travels through the data table as an int, so the enum
// needs no registration with Qt's meta type system.
enum Refusal {
    EditInProgress,
    NoDraw,
    NotText,
    Utf16Text,
    NoFile,
    NotAFile,
    DamagedArchive,
    CancelChoice,
    CancelPreview,
    NothingNew,
    Contradiction
};

} // namespace

// Each row pairs a situation with a piece of the message expected in the window. An empty message
// means that the import must end without touching the message already shown.
void TestToolsImport::refusalsChangeNothing_data()
{
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("message"); // part of the last box; empty: no box

    QTest::newRow("archive edit in progress")
        << int(EditInProgress)
        << QStringLiteral("prima di importare estrazioni termina la procedura in corso "
                          "con il pulsante FINE CARICAMENTO");
    QTest::newRow("no draw in the file")
        << int(NoDraw)
        << QStringLiteral("non c'è nessuna estrazione: ogni riga deve avere 8 numeri diversi da 1 a 32\r "
                          "riga 2: contiene 7 numeri invece di 8");
    QTest::newRow("not a text file") << int(NotText) << QStringLiteral("non è un file di testo");
    QTest::newRow("a UTF-16 text") << int(Utf16Text)
                                   << QStringLiteral("è scritto in UTF-16 (Unicode): salvalo come testo UTF-8 o ANSI");
    // The path asked for ends in a bell and an escape sequence. The message must show those
    // control characters spelled out as \x07 and \x1B, not pass them on raw.
    QTest::newRow("no such file") << int(NoFile) << QStringLiteral(".manca\\x07\\x1B[2J non si può leggere");
#ifdef Q_OS_UNIX
    // A pipe would keep the window waiting for a writer for ever.
    QTest::newRow("a pipe") << int(NotAFile) << QStringLiteral("non si può leggere: non è un file normale");
#endif
    QTest::newRow("damaged archive") << int(DamagedArchive) << QStringLiteral("\r nessuna estrazione importata");
    QTest::newRow("file choice cancelled") << int(CancelChoice) << QString();
    QTest::newRow("preview cancelled") << int(CancelPreview) << QString();
    // No message is expected because the preview itself says that nothing is new and keeps its
    // button disabled.
    QTest::newRow("nothing new to add") << int(NothingNew) << QString();
    QTest::newRow("one date, two sets of numbers")
        << int(Contradiction)
        << QStringLiteral("non si può importare: le righe 1 e 3 hanno la stessa data (02/02/2025) ma numeri diversi: "
                          "correggi una delle due righe con un editor di testo");
}

void TestToolsImport::refusalsChangeNothing()
{
    QFETCH(int, refusal);
    QFETCH(QString, message);

    // For the damaged case the first line says 3 but a single coupon follows.
    const QByteArray archive = refusal == DamagedArchive ? QByteArray(" 3 \r\n1__2__3__4__5__6__7__8__\r\n")
                                                         : archiveOf(pools(0, 3));
    writeArchive(archive);
    // One repeated and one new draw: a file that could well be imported. In the rows that keep it,
    // an unchanged archive is therefore due to the refusal and not to a file with nothing to
    // offer.
    writeDraws(lineOf(pool(2)) + lineOf(pool(3)));
    // Starts an archive edit through AG1, answering two boxes with OK. It has to happen before the
    // message and the mode are noted below, since it changes the window's state.
    if (refusal == EditInProgress) {
        dialogs_->queue(Dialogs::Answer::Ok);
        dialogs_->queue(Dialogs::Answer::Ok);
        menu("AG1");
    }
    if (refusal == NoDraw)
        writeDraws("ESTRAZIONI DEL 2024\n1 2 3 4 5 6 7\n\n33 1 2 3 4 5 6 7\n");
    // The length is given because the array would otherwise end at the first zero byte: 16 bytes
    // for the line with its newline, plus two zeros, make 18.
    if (refusal == NotText)
        writeDraws(QByteArray("1 2 3 4 5 6 7 8\n\0\0", 18));
    // FF FE is the byte order mark of little-endian UTF-16. size() counts 16-bit units, so the
    // byte length is twice that.
    if (refusal == Utf16Text) {
        const QString text = QString::fromLatin1(lineOf(pool(3)) + lineOf(pool(4)));
        writeDraws(QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    }
    if (refusal == NothingNew)
        writeDraws(lineOf(pool(1)) + lineOf(pool(2)));
    if (refusal == Contradiction)
        writeDraws(lineOf(pool(5), "02/02/2025") + lineOf(pool(6), "03/02/2025") + lineOf(pool(7), "02/02/2025"));
#ifdef Q_OS_UNIX
    // The draws file written above is removed first, because mkfifo fails on a path that exists.
    if (refusal == NotAFile)
        QVERIFY(QFile::remove(draws()) && ::mkfifo(QFile::encodeName(draws()).constData(), 0600) == 0);
#endif
    // With an edit in progress the import is refused before it asks for a file, so no choice is
    // queued. A cancelled choice is queued as an empty optional.
    if (refusal != EditInProgress)
        dialogs_->queueFile(refusal == CancelChoice ? std::nullopt
                            : refusal == NoFile     ? std::optional(draws() + QStringLiteral(".manca\a\x1b[2J"))
                                                    : std::optional(draws()));
    bool appendPressable = false;
    QString appendText;
    // Only these two rows get as far as the preview; the others stop before it and need no script.
    if (refusal == CancelPreview || refusal == NothingNew)
        dialogs_->queueDialog([&](QDialog& d) {
            appendText = labelText(d, "esitoAggiungi");
            appendPressable = d.findChild<QAbstractButton*>(QStringLiteral("AGGIUNGI"))->isEnabled();
            return press(d, "ANNULLA");
        });
    // Noted just before the import, so that whatever the set-up left in the window is the state to
    // compare with.
    const QString before = form_->currentMessaggio();
    const Procedura mode = form_->procedura();
    menu("ST1");

    QCOMPARE(archiveBytes(), archive);
    // An import over an existing archive leaves a .bak behind, so its absence shows that no write
    // took place.
    QVERIFY(!QFile::exists(path_ + QStringLiteral(".bak")));
    QCOMPARE(form_->procedura(), mode);
    if (refusal == NothingNew) {
        QVERIFY(!appendPressable);
        QCOMPARE(appendText,
                 QStringLiteral(
                     "AGGIUNGI: nessuna estrazione nuova: le 2 estrazioni del file sono già nell'archivio."));
    }
    if (message.isEmpty())
        QCOMPARE(form_->currentMessaggio(), before);
    else
        QVERIFY2(form_->currentMessaggio().contains(message), qPrintable(form_->currentMessaggio()));
}

void TestToolsImport::anArchiveChangedWhileThePreviewIsOpen()
{
    writeArchive(archiveOf(pools(0, 3)));
    writeDraws(lineOf(pool(3)) + lineOf(pool(4)));
    // Another window's FINE while the preview is open.
    const QByteArray theirs = archiveOf(pools(20, 4));
    dialogs_->queueFile(draws());
    // The other program's write comes before the button is pressed, so the import meets an archive
    // that differs from the one its preview was worked out on. It must give up and leave the four
    // foreign coupons as they are.
    dialogs_->queueDialog([&](QDialog& d) {
        writeArchive(theirs);
        return press(d, "AGGIUNGI");
    });
    menu("ST1");
    QCOMPARE(archiveBytes(), theirs);
    QVERIFY2(form_->currentMessaggio().contains(QStringLiteral("è stato cambiato da un altro programma")),
             qPrintable(form_->currentMessaggio()));
    QCOMPARE(form_->procedura(), Procedura::Nessuna);
}

// No archive yet (its folder neither): an archive file of another
// installation becomes the first archive, in its own order.
void TestToolsImport::theFirstArchiveFromAnotherArchiveFile()
{
    const std::vector<Column> theirs = pools(30, 4);
    writeDraws(archiveOf(theirs));
    dialogs_->queueFile(draws());
    QString shown;
    // Starts as true so that the check below fails if the script never runs.
    bool orderAsked = true;
    dialogs_->queueDialog([&](QDialog& d) {
        shown = labelText(d, "riconosciute") + '|' + labelText(d, "estremi") + '|' + labelText(d, "esitoAggiungi");
        orderAsked = d.findChild<QAbstractButton*>(QStringLiteral("primaPiuRecente")) != nullptr;
        return press(d, "AGGIUNGI");
    });
    menu("ST1");
    QVERIFY(!orderAsked);
    QVERIFY2(shown.contains(QStringLiteral("4 estrazioni riconosciute (è un archivio di trelivo).")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Ordine: quello dell'archivio.")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("La più vecchia: riga 2: ")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("AGGIUNGI: l'archivio è vuoto; si aggiungono 4 estrazioni e "
                                           "l'archivio avrà 4 schedine.")),
             qPrintable(shown));
    QCOMPARE(archiveBytes(), archiveOf(theirs));
    // There was no earlier archive to keep, hence no backup.
    QVERIFY(!QFile::exists(path_ + QStringLiteral(".bak")));
    QCOMPARE(form_->currentMessaggio(),
             QStringLiteral("importazione eseguita: aggiunte 4 estrazioni, l'archivio ha ora 4 schedine"));
    QCOMPARE(form_->listCount(), 4);
}

// Two downloads joined and a tail of junk: the repeats counted once, the
// refused lines counted whole but listed only up to the first hundred.
void TestToolsImport::repeatsJunkAndDatesOutOfOrderInThePreview()
{
    writeArchive(archiveOf({}));
    QByteArray file;
    // Two runs of ten lines, 0 to 9 and 5 to 14, overlap on 5 to 9: 20 lines hold 15 different
    // draws and 5 repeats. A repeat has the same date and the same numbers, so it is no
    // contradiction.
    for (const auto& [from, to] : {std::pair{0, 9}, std::pair{5, 14}})
        for (int k = from; k <= to; ++k)
            file += lineOf(pool(k), QByteArray::number(k + 1) + "/01/2025", ';');
    for (int k = 0; k < 150; ++k)
        file += "1;2;3\r\n";
    writeDraws(file);
    dialogs_->queueFile(draws());
    QString shown, refused;
    dialogs_->queueDialog([&](QDialog& d) {
        shown = labelText(d, "riconosciute") + '|' + labelText(d, "esitoAggiungi");
        refused = d.findChild<QPlainTextEdit*>(QStringLiteral("righeScartate"))->toPlainText();
        return press(d, "AGGIUNGI");
    });
    menu("ST1");
    QVERIFY2(shown.contains(QStringLiteral(": 15 estrazioni riconosciute, 5 doppioni (estrazioni ripetute su altre "
                                           "righe) contati una volta, 150 righe scartate.|")),
             qPrintable(shown));
    const QStringList lines = refused.split(QLatin1Char('\n'));
    // The first 100 refused lines plus one closing line that counts the other 50 of the 150.
    QCOMPARE(lines.size(), 101);
    QCOMPARE(lines.last(), QStringLiteral("… e altre 50 righe scartate, non mostrate"));
    QCOMPARE(archiveBytes(), archiveOf(pools(0, 15)));

    // Month before day: read so, the dates run with the lines. Dates that
    // run no way at all: the order is asked.
    writeDraws(lineOf(pool(20), "01/05/2025") + lineOf(pool(21), "01/12/2025") + lineOf(pool(22), "02/02/2025"));
    // Read day first, these dates are 1 May, 1 December and 2 February, which follow no order.
    // Read month first they are 5 January, 12 January and 2 February, which rise with the lines,
    // so the order need not be asked.
    QString ends, order;
    bool asked = true;
    // Ends with ANNULLA, so both previews leave the archive with the 15 coupons checked at the
    // end.
    auto look = [&](QDialog& d) {
        ends = labelText(d, "estremi");
        order = labelText(d, "ordine");
        asked = d.findChild<QAbstractButton*>(QStringLiteral("primaPiuRecente")) != nullptr;
        return press(d, "ANNULLA");
    };
    dialogs_->queueFile(draws());
    dialogs_->queueDialog(look);
    menu("ST1");
    QVERIFY(!asked);
    QVERIFY2(ends.contains(QStringLiteral("Le date sono scritte con il mese prima del giorno")), qPrintable(ends));
    QVERIFY2(ends.contains(QStringLiteral("La più vecchia: riga 1 (05/01/2025)")), qPrintable(ends));

    // The 20 cannot be a month, so reading the month first is ruled out, and 5, 20, 10 January
    // neither rises nor falls all the way.
    writeDraws(lineOf(pool(20), "05/01/2025") + lineOf(pool(21), "20/01/2025") + lineOf(pool(22), "10/01/2025"));
    dialogs_->queueFile(draws());
    dialogs_->queueDialog(look);
    menu("ST1");
    // The previous preview left this false, so true can only come from the latest one.
    QVERIFY(asked);
    QVERIFY2(order.startsWith(QStringLiteral("Le date non seguono l'ordine delle righe")), qPrintable(order));
    QCOMPARE(archiveBytes(), archiveOf(pools(0, 15)));
}

// No archive yet: SOSTITUISCI makes the first one, and beyond 999 the box
// and the closing message say which draws of the file were left out.
void TestToolsImport::aNewArchiveOfTheNewest999SaysWhatWasLeftOut()
{
    QByteArray file;
    std::vector<Column> all;
    for (int k = 0; k < 1200; ++k) {
        all.push_back(pool(k % 999));
        file += lineOf(all.back());
    }
    writeDraws(file);
    dialogs_->queueFile(draws());
    QString replace;
    dialogs_->queueDialog([&](QDialog& d) {
        replace = labelText(d, "esitoSostituisci");
        return press(d, "SOSTITUISCI");
    });
    dialogs_->queue(Dialogs::Answer::Ok);
    menu("ST1");
    QCOMPARE(replace, QStringLiteral("SOSTITUISCI: crea un nuovo archivio di 1200 schedine (201 sono uguali a "
                                     "schedine precedenti). Sono più delle 999 che l'archivio può contenere: si "
                                     "possono tenere le 999 più recenti (le 201 estrazioni più vecchie del file non "
                                     "saranno scritte)."));
    QCOMPARE(dialogs_->texts()
                 .filter(QStringLiteral("(le 201 estrazioni più vecchie del file non saranno scritte), "
                                        "Annulla"))
                 .size(),
             1);
    QCOMPARE(form_->currentMessaggio(),
             QStringLiteral("importazione eseguita: l'archivio è stato sostituito; non scritte le 201 estrazioni più "
                            "vecchie del file, l'archivio ha ora 999 schedine"));
    // 1200 - 999 = 201 draws go, from the top of the file, where the oldest are. The last pool(0)
    // to pool(200) stay, as the newest coupons.
    QCOMPARE(archiveBytes(), archiveOf(std::vector<Column>(all.begin() + 201, all.end())));
}

// The archive in a folder whose name is no valid UTF-8 (an é written by an
// older system): the import reads and writes the very archive the other
// commands find, and lists it.
void TestToolsImport::anArchiveFolderNamedInAnotherEncoding()
{
    // Closes the window opened by init() and opens another on the oddly named folder; cleanup()
    // then closes this second one.
    closeWindow();
    openWindow(fromLocalBytes("MIRALTO\xE9/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
    const std::vector<Column> theirs = pools(30, 4);
    // Taken from dir_ and not from draws(), which is derived from the archive's own path and would
    // carry the undecodable name into the import file too.
    const QString file = dir_->filePath(QStringLiteral("estr.txt"));
    writeArchiveFile(file, archiveOf(theirs));
    dialogs_->queueFile(file);
    dialogs_->queueDialog([](QDialog& d) { return press(d, "AGGIUNGI"); });
    menu("ST1");
    QCOMPARE(form_->currentMessaggio(),
             QStringLiteral("importazione eseguita: aggiunte 4 estrazioni, l'archivio ha ora 4 schedine"));
    QCOMPARE(form_->currentTotsk(), 4);
    // Read back through the standard library with the bytes localPath() gives, so the check does
    // not depend on Qt's own handling of the file name.
    std::ifstream in(localPath(path_), std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    QCOMPARE(QByteArray::fromStdString(written), archiveOf(theirs));
    // QTemporaryDir cannot name such a folder to remove it: the test does.
    QCOMPARE(std::remove(localPath(path_).c_str()), 0);
    // A folder can be removed only when empty, so the archive goes first, and success here also
    // shows that the import left nothing else in it.
    QCOMPARE(std::remove(localPath(QFileInfo(path_).path()).c_str()), 0);
}

// A copy of a results page: its first line is the newest draw. A first
// line unlike the others is offered as a heading, skipped until taken.
void TestToolsImport::aResultsPageAndAFirstLineThatMayBeAHeading()
{
    writeArchive(archiveOf({}));
    QByteArray page;
    // Counts down so that the newest draw is on top: number 1200 of 22/12/2026, then 1199, then
    // 1198 of 20/12/2026. The replace works on the finished line, so " - " stands between the
    // words of the prefix as well as between the numbers.
    for (int k = 2; k >= 0; --k)
        page += lineOf(pool(k),
                       "Estrazione n. " + QByteArray::number(1198 + k) + " del " + QByteArray::number(20 + k)
                           + "/12/2026:",
                       ' ')
                    .replace(' ', " - ");
    writeDraws(page);
    dialogs_->queueFile(draws());
    bool offered = true;
    dialogs_->queueDialog([&](QDialog& d) {
        offered = d.findChild<QAbstractButton*>(QStringLiteral("primaRigaEstrazione")) != nullptr;
        return press(d, "AGGIUNGI");
    });
    menu("ST1");
    QVERIFY(!offered);
    // The falling dates are enough to turn the file round: the archive runs from pool(0) to
    // pool(2).
    QCOMPARE(archiveBytes(), archiveOf(pools(0, 3)));

    // Column titles as numbers above undated draws.
    writeDraws("1 2 3 4 5 6 7 8\r\n" + lineOf(pool(3)) + lineOf(pool(4)));
    // SOSTITUISCI builds the archive from the file alone, so the second pass does not depend on
    // what the first one wrote.
    for (const bool take : {false, true}) {
        dialogs_->queueFile(draws());
        QString before, after, why;
        dialogs_->queueDialog([&](QDialog& d) {
            why = labelText(d, "forseIntestazione");
            before = labelText(d, "riconosciute");
            if (take)
                d.findChild<QAbstractButton*>(QStringLiteral("primaRigaEstrazione"))->click();
            after = labelText(d, "riconosciute");
            return press(d, "SOSTITUISCI");
        });
        menu("ST1");
        QCOMPARE(why, QStringLiteral("La riga 1 «1 2 3 4 5 6 7 8» porta i numeri da 1 a 8 in fila, come i titoli "
                                     "delle colonne: forse è un'intestazione, e per ora è saltata."));
        // Holds in both passes, because the doubtful line stays skipped until the button is
        // pressed; only then does the count rise from 2 to 3.
        QVERIFY2(before.contains(QStringLiteral(": 2 estrazioni riconosciute.")), qPrintable(before));
        QVERIFY2(after.contains(take ? QStringLiteral(": 3 estrazioni riconosciute.")
                                     : QStringLiteral(": 2 estrazioni riconosciute.")),
                 qPrintable(after));
        std::vector<Column> expected = {pool(3), pool(4)};
        // Once taken, the first line is a draw like the others and, being at the top of an undated
        // file, the oldest coupon.
        if (take)
            expected.insert(expected.begin(), Column{1, 2, 3, 4, 5, 6, 7, 8});
        QCOMPARE(archiveBytes(), archiveOf(expected));
    }
}

QTEST_MAIN(TestToolsImport)
#include "tst_tools_import.moc"
