// SPDX-License-Identifier: GPL-3.0-or-later
// ESPORTA COLONNE…, COPIA COLONNE and ESPORTA ANALISI… on the real window:
// a real run or analysis first, then the files on disk and the clipboard.

#include "tools_run.h"
#include "window_test.h"

#include "archive/lines.h"
#include "common/categories.h"
#include "sample_archive.h"
#include "stats/analysis.h"
#include "system/run.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/statspanel.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QtTest>

using namespace trelivo;

namespace {

using Answer = Dialogs::Answer;

const SystemSigns kSigns{{1, 5, 11, 22, 30}, {3, 9, 14, 20, 27}};

} // namespace

class TestToolsExport : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnsToTextCsvAndClipboardThenBackIn();
    void noColumnsNoAnalysisNoFile_data();
    void noColumnsNoAnalysisNoFile();
    void analysisToAFile();
    void oneColumnInTheSingular();

private:
    // The small system confirmed on the grid, every shape allowed, and a
    // run that lists every accepted column; `closing` answers ESCI RIPROVI
    // o STAMPI. The columns the run accepts, in their order.
    std::vector<Column> run(Answer closing);
    QString file(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
};

void TestToolsExport::init()
{
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
}

void TestToolsExport::cleanup() { closeWindow(); }

std::vector<Column> TestToolsExport::run(Answer closing)
{
    return runEveryShape(*form_, *dialogs_, path_, kSigns, closing);
}

void TestToolsExport::columnsToTextCsvAndClipboardThenBackIn()
{
    const std::vector<Column> columns = run(Answer::Ignore);
    QVERIFY2(columns.size() > 2, "the system should leave some columns");
    QByteArray text, csv = "n1;n2;n3;n4;n5;n6;n7;n8\r\n";
    QString clip;
    for (const Column& c : columns) {
        QStringList numbers;
        for (int n : c)
            numbers << QString::number(n);
        text += numbers.join(' ').toLatin1() + "\r\n";
        csv += numbers.join(';').toLatin1() + "\r\n";
        clip += numbers.join(' ') + '\n';
    }

    // A bare name gets ".txt"; a name ending in ".CSV" gives the CSV form.
    dialogs_->queueFile(file("colonne"));
    menu("ST2");
    dialogs_->queueFile(file("colonne.CSV"));
    menu("ST2");
    QCOMPARE(archiveFileBytes(file("colonne.txt")), text);
    QCOMPARE(archiveFileBytes(file("colonne.CSV")), csv);
    // Each write says what went where, the path on a line of its own.
    QVERIFY(dialogs_->texts().contains(QStringLiteral("%1 colonne scritte nel file\r%2")
                                           .arg(columns.size())
                                           .arg(QDir::toNativeSeparators(file("colonne.txt")))));
    QCOMPARE(form_->currentMessaggio(), QStringLiteral("%1 colonne scritte nel file\r%2")
                                           .arg(columns.size())
                                           .arg(QDir::toNativeSeparators(file("colonne.CSV"))));
    // Saving again under the bare name would replace colonne.txt: asked first.
    dialogs_->queueFile(file("colonne"));
    dialogs_->queue(Answer::Cancel);
    menu("ST2");
    QVERIFY(form_->currentMessaggio().contains(QStringLiteral("esiste già")));

    QGuiApplication::clipboard()->clear();
    menu("ST3");
    QCOMPARE(QGuiApplication::clipboard()->text(), clip);
    QCOMPARE(form_->currentMessaggio(), QStringLiteral("%1 colonne copiate negli appunti").arg(columns.size()));

    // The CSV, header and all, imports as an archive of these columns.
    dialogs_->queueFile(file("colonne.CSV"));
    dialogs_->queueDialog([](QDialog& d) {
        d.findChild<QAbstractButton*>(QStringLiteral("SOSTITUISCI"))->click();
        return d.result();
    });
    menu("ST1");
    QCOMPARE(archiveBytes(), archiveOf(columns));
}

void TestToolsExport::noColumnsNoAnalysisNoFile_data()
{
    QTest::addColumn<QString>("before"); // what is done first
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("message");

    const QString noColumns = QStringLiteral("***  ATTENZIONE  *** non ci sono colonne: prima ELABORA deve elencare "
                                             "le colonne risultanti nella lista");
    QTest::newRow("export before any run") << QString() << QByteArray("ST2") << noColumns;
    QTest::newRow("copy before any run") << QString() << QByteArray("ST3") << noColumns;
    QTest::newRow("export after a run that listed nothing")
        << QStringLiteral("retry") << QByteArray("ST2") << noColumns;
    QTest::newRow("analysis before any") << QString() << QByteArray("ST4")
                                         << QStringLiteral("***  ATTENZIONE  *** non c'è un'analisi da esportare: "
                                                           "prima esegui FILTRAGGIO  ARCHIVIO");
    QTest::newRow("a folder that is not there")
        << QStringLiteral("run") << QByteArray("ST2") << QStringLiteral("le colonne non sono state scritte nel file");
}

void TestToolsExport::noColumnsNoAnalysisNoFile()
{
    QFETCH(QString, before);
    QFETCH(QByteArray, item);
    QFETCH(QString, message);
    if (before == QLatin1String("run")) {
        run(Answer::Ignore);
        dialogs_->queueFile(file("manca/colonne.txt"));
    } else if (before == QLatin1String("retry")) {
        // A run that lists, then one left by RIPROVI before its listing.
        run(Answer::Ignore);
        for (Answer a : {Answer::Ok, Answer::Ok, Answer::No, Answer::Retry})
            dialogs_->queue(a);
        click(QStringLiteral("SSCommand1"));
    }
    menu(item.constData());
    QVERIFY2(form_->currentMessaggio().contains(message), qPrintable(form_->currentMessaggio()));
    QVERIFY(QDir(dir_->path()).entryList({QStringLiteral("*.txt")}).isEmpty());
}

void TestToolsExport::analysisToAFile()
{
    const std::vector<Column> coupons = someCoupons(40);
    writeArchive(archiveOf(coupons));
    menu("FL1");
    dialogs_->queueFile(file("analisi"));
    menu("ST4");
    const QString got = QString::fromUtf8(archiveFileBytes(file("analisi.txt")));

    QString expected = QStringLiteral("ANALISI STATISTICA  DEI  FILTRI\r\narchivio: %1\r\nschedine: 40\r\n\r\n")
                           .arg(QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath()));
    const AnalisiArchivio analisi = analisiarchivio(coupons);
    for (int c = Zona1; c < kCategories; ++c) {
        QString report = QString::fromStdString(analisi.report(c));
        report.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
        expected += QStringLiteral("%1. %2\r\nriepilogo: %3\r\n%4\r\n\r\n")
                        .arg(c + 1)
                        .arg(QString::fromLatin1(categoryName(c)), form_->statsPanel()->resultText(c), report);
    }
    QCOMPARE(got, expected);
    QCOMPARE(form_->currentMessaggio(),
             QStringLiteral("analisi delle 40 schedine, con i resoconti delle 24 categorie, scritta nel file\r%1")
                 .arg(QDir::toNativeSeparators(file("analisi.txt"))));

    // Into a folder that is not there: the reason in Italian.
    const QString lost = file("nessuna/analisi.txt");
    dialogs_->queueFile(lost);
    menu("ST4");
    QVERIFY2(form_->currentMessaggio().endsWith(QStringLiteral(": il file o la sua cartella non c'è")),
             qPrintable(form_->currentMessaggio()));
}

// The reduction asked for one column: the listing holds one, and the box
// says so in the singular.
void TestToolsExport::oneColumnInTheSingular()
{
    const std::vector<Column> columns = run(Answer::Ignore);
    for (Answer a : {Answer::Ok, Answer::Ok, Answer::Yes})
        dialogs_->queue(a);
    dialogs_->queueInput(QStringLiteral("1"));
    click(QStringLiteral("SSCommand1"));
    menu("ST3");
    QCOMPARE(form_->currentMessaggio(), QStringLiteral("1 colonna copiata negli appunti"));
    QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 1);
}

QTEST_MAIN(TestToolsExport)
#include "tst_tools_export.moc"
