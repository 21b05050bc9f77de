// SPDX-License-Identifier: GPL-3.0-or-later
// RIDUZIONE GARANTITA… and CONTROLLO VINCITE… on the real window: a real run
// first, then the list, the printer, the boxes and the check dialog.

#include "tools_run.h"
#include "window_test.h"

#include "archive/lines.h"
#include "sample_archive.h"
#include "system/cover.h"
#include "system/results.h"
#include "system/run.h"
#include "ui/filterpanel.h"
#include "ui/commandgate.h"
#include "ui/form1.h"
#include "system/covertext.h"
#include "ui/tools/checkdialog.h"
#include "ui/tools/coverdialog.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <bit>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace trelivo;

namespace {

using Answer = Dialogs::Answer;

// Two fixed signs and ten variable: 210 columns before the filters.
const SystemSigns kSigns{{1, 5}, {3, 9, 12, 14, 17, 20, 24, 27, 29, 31}};

const QString kNoColumns = QStringLiteral("***  ATTENZIONE  *** non ci sono colonne da ridurre: prima ELABORA deve "
                                          "accettare almeno una colonna");

// Fourteen variable signs: 3003 columns, more than 500 of them accepted.
const SystemSigns kWide{{}, {2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19}};

// The result's box as the core words it.
QString summaryOf(const CoverSummary& s, const CoverResult& r)
{
    QStringList lines;
    for (const std::string& l : coverSummaryLines(s, r))
        lines << QString::fromStdString(l);
    return lines.join(QChar(13));
}

// Answers RIDUZIONE GARANTITA's choices: every accepted column or the
// listed ones, and a budget (0: the fewest columns).
FakeDialogs::DialogScript choose(bool every, int budget = 0, bool* bothOffered = nullptr)
{
    return [=](QDialog& d) {
        auto& dialog = static_cast<CoverDialog&>(d);
        if (bothOffered)
            *bothOffered = dialog.listedChoice()->isEnabled() && dialog.everyChoice()->isEnabled();
        (every ? dialog.everyChoice() : dialog.listedChoice())->setChecked(true);
        if (budget > 0) {
            dialog.budgetBox()->setValue(budget);
            dialog.budgetChoice()->setChecked(true);
        } else {
            dialog.fewestChoice()->setChecked(true);
        }
        return int(QDialog::Accepted);
    };
}

} // namespace

class TestToolsPlay : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reductionListsPrintsAndKeepsTheGuarantee();
    void reductionRefuses_data();
    void reductionRefuses();
    void reductionOfEveryAcceptedColumnAfterAStoppedRun();
    void reductionWithABudget();
    void reductionCancelledChangesNothing();

    void checkOfTheListingOnADrawAndOnTheArchive();
    void checkWithoutAListingAsksForAFile();

private:
    QString file(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
    // The system confirmed on the grid, every shape allowed, and a run whose
    // closing question gets `closing` (Ignore: every column listed). The
    // columns the run accepts, in their order.
    std::vector<Column> run(Answer closing);
    // The wide system run to its stop at the 501st column; every column it
    // accepts, in run order.
    std::vector<Column> runToTheStop();
};

void TestToolsPlay::init()
{
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
}

void TestToolsPlay::cleanup() { closeWindow(); }

std::vector<Column> TestToolsPlay::run(Answer closing)
{
    return runEveryShape(*form_, *dialogs_, path_, kSigns, closing);
}

std::vector<Column> TestToolsPlay::runToTheStop()
{
    writeArchiveFile(path_, archiveOf(someCoupons(30)));
    menu("TG1");
    markNumbers(*form_, kWide.variable);
    click(QStringLiteral("Command1"));
    for (int j = 0; j < kShapes; ++j)
        if (!form_->filterPanel()->settings().formeammesse[std::size_t(j)])
            click(QStringLiteral("FFF(%1)").arg(j));
    RunOptions every;
    every.everyColumn = true;
    every.keepEvery = true;
    const RunResult all = runSystem(kWide, someCoupons(30), form_->filterPanel()->settings(), every);
    for (Answer a : {Answer::Ok, Answer::Ok})
        dialogs_->queue(a);
    click(QStringLiteral("SSCommand1"));
    return all.colris;
}

// ---------------------------------------------------------------- RIDUZIONE GARANTITA

void TestToolsPlay::reductionListsPrintsAndKeepsTheGuarantee()
{
    const std::vector<Column> accepted = run(Answer::Ignore);
    QVERIFY2(accepted.size() > 10, "the system should leave some columns");
    const QString caption = form_->label1()->text();
    QCOMPARE(caption, QStringLiteral("col.risultanti %1").arg(accepted.size()));
    printer_->lines.clear();
    dialogs_->clear();
    const qsizetype headers = printer_->headers.size();
    const int ended = printer_->listingsEnded;

    // A wrong answer is asked again; 5 is taken.
    dialogs_->queueInput(QStringLiteral("8"));
    dialogs_->queueInput(QStringLiteral(" 5 "));
    bool both = false;
    dialogs_->queueDialog(choose(true, 0, &both));
    menu("ST10");
    QVERIFY2(both, "after a listed run both the listed and every accepted column are offered");
    const CoverResult r = reduceColumns(accepted, 5);
    const std::vector<int>& chosen = r.chosen;
    QVERIFY(chosen.size() < accepted.size());

    QStringList expected;
    for (int i : chosen)
        expected << QString::fromStdString(resultLine(i + 1, accepted[std::size_t(i)]));
    QCOMPARE(printer_->lines, expected);
    // On paper the chosen columns stand under a header of their own: the
    // run's signs, the columns reduced, how many were chosen and the
    // guarantee; the listing is closed, so that a PDF holds them at once.
    QCOMPARE(printer_->headers.size(), headers + 1);
    QCOMPARE(printer_->listingsEnded, ended + 1);
    const ListingHeader& h = printer_->headers.last();
    QCOMPARE(h.fixed, QList<int>(kSigns.fixed.begin(), kSigns.fixed.end()));
    QCOMPARE(h.variable, QList<int>(kSigns.variable.begin(), kSigns.variable.end()));
    QCOMPARE(h.accepted, int(accepted.size()));
    QCOMPARE(h.guarantee, 5);
    QCOMPARE(h.chosen, int(chosen.size()));
    // The list holds the chosen columns alone; the heading keeps the run's caption.
    QCOMPARE(entries(), expected);
    QCOMPARE(form_->label1()->text(), caption);

    // Every accepted column shares at least 5 numbers with a listed one.
    for (const Column& a : accepted) {
        bool covered = false;
        for (int i : chosen)
            covered = covered || std::popcount(columnMask(a) & columnMask(accepted[std::size_t(i)])) >= 5;
        QVERIFY(covered);
    }

    const QString n = QString::number(accepted.size());
    const QString k = QString::number(chosen.size());
    const QString summary = summaryOf({5, false, kSigns.fixed, 0}, r);
    QCOMPARE(dialogs_->texts(),
             (QStringList{dialogs_->calls.at(0).text, QStringLiteral("***  ATTENZIONE  *** La garanzia deve essere 7, 6, 5 o 4."),
                          dialogs_->calls.at(0).text, QStringLiteral("RiduzioneGarantita"), summary}));
    QVERIFY2(summary.startsWith(QStringLiteral("RIDUZIONE GARANTITA: %1 colonne scelte su %2\r").arg(k, n)
                                + QStringLiteral("se la schedina vincente è tra le %1 colonne accettate, almeno una "
                                                 "delle %2 colonne scelte ne indovina almeno 5\r")
                                      .arg(n, k)
                                + QStringLiteral("i segni fissi 1 5 stanno in ogni colonna: la garanzia vale quando la "
                                                 "schedina vincente li contiene\r")),
             qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("almeno 5 punti: %1 casi su %1 (100%)").arg(n)), qPrintable(summary));
    QCOMPARE(dialogs_->calls.at(0).title, QStringLiteral("RIDUZIONE GARANTITA"));
    QCOMPARE(dialogs_->calls.at(0).proposed, QStringLiteral("6"));
    QVERIFY2(dialogs_->calls.at(0).text.endsWith(QStringLiteral("ACCETTATE? (7, 6, 5 o 4)")),
             qPrintable(dialogs_->calls.at(0).text));
    const QStringList now = entries();

    // Cancelled: nothing listed, printed or said.
    printer_->lines.clear();
    dialogs_->clear();
    dialogs_->queueInput(std::nullopt);
    menu("ST10");
    QCOMPARE(dialogs_->calls.size(), 1);
    QVERIFY(printer_->lines.isEmpty());
    QCOMPARE(entries(), now);

    // Any two columns share the two fixed signs and two variable ones: with
    // 4, one column keeps the guarantee, and the boxes say it in the
    // singular; it is the least possible.
    QCOMPARE(reduceColumns(accepted, 4).chosen.size(), std::size_t{1});
    dialogs_->clear();
    dialogs_->queueInput(QStringLiteral("4"));
    dialogs_->queueDialog(choose(true));
    menu("ST10");
    QVERIFY2(dialogs_->texts().value(2).startsWith(
                 QStringLiteral("RIDUZIONE GARANTITA: 1 colonna scelta su %1\r").arg(n)
                 + QStringLiteral("se la schedina vincente è tra le %1 colonne accettate, la colonna scelta ne "
                                  "indovina almeno 4")
                       .arg(n)),
             qPrintable(dialogs_->texts().value(2)));
    QVERIFY(dialogs_->texts().value(2).contains(QStringLiteral("1 colonna scelta: è il minimo possibile")));
    QCOMPARE(entries().size(), 1);
    menu("ST3");
    QCOMPARE(form_->currentMessaggio(), QStringLiteral("1 colonna copiata negli appunti"));
}

// After a run stopped at the 501st column: every accepted column is
// counted in the background and reduced; the list holds the chosen columns
// alone, each with its number in run order.
void TestToolsPlay::reductionOfEveryAcceptedColumnAfterAStoppedRun()
{
    const std::vector<Column> all = runToTheStop();
    QVERIFY2(all.size() > 501, "the wide system should pass the stop");
    QVERIFY(form_->currentColfin() > 500);
    const QString caption = form_->label1()->text();
    dialogs_->clear();
    printer_->lines.clear();
    int started = 0;
    connect(form_.get(), &Form1::backgroundWorkStarted, this, [&](QWidget*) { ++started; });
    dialogs_->queueInput(QStringLiteral("7"));
    bool both = true;
    dialogs_->queueDialog(choose(true, 0, &both));
    menu("ST10");
    QVERIFY2(!both, "a stopped run listed nothing: only every accepted column is offered");
    QCOMPARE(started, 2); // the count, then the reduction
    const CoverResult r = reduceColumns(all, 7);
    QStringList expected;
    for (int i : r.chosen)
        expected << QString::fromStdString(resultLine(i + 1, all[std::size_t(i)]));
    QCOMPARE(entries(), expected);
    QCOMPARE(printer_->lines, expected);
    QCOMPARE(printer_->headers.last().accepted, int(all.size()));
    QCOMPARE(form_->label1()->text(), caption);
    const QString summary = summaryOf({7, false, {}, 0}, r);
    QCOMPARE(dialogs_->texts().last(), summary);
    QVERIFY2(summary.contains(QStringLiteral("; ne servono almeno %1").arg(r.lowerBound)), qPrintable(summary));

    // Asked again, the count is not made again.
    dialogs_->clear();
    started = 0;
    dialogs_->queueInput(QStringLiteral("6"));
    dialogs_->queueDialog(choose(true));
    menu("ST10");
    QCOMPARE(started, 1);
    QCOMPARE(entries().size(), qsizetype(reduceColumns(all, 6).chosen.size()));
}

// With a budget: at most that many columns, and the box says how many
// accepted columns they cover.
void TestToolsPlay::reductionWithABudget()
{
    const std::vector<Column> accepted = run(Answer::Ignore);
    dialogs_->clear();
    dialogs_->queueInput(QStringLiteral("7"));
    dialogs_->queueDialog(choose(true, 3));
    menu("ST10");
    CoverOptions o;
    o.budget = 3;
    const CoverResult r = reduceColumns(accepted, 7, o);
    QCOMPARE(r.chosen.size(), std::size_t{3});
    QVERIFY(r.covered < static_cast<long long>(accepted.size()));
    QCOMPARE(entries().size(), 3);
    const QString summary = summaryOf({7, false, kSigns.fixed, 3}, r);
    QCOMPARE(dialogs_->texts().last(), summary);
    QVERIFY2(summary.contains(QStringLiteral("le 3 colonne scelte coprono %1 delle %2 colonne accettate con almeno 7 "
                                             "punti")
                                  .arg(r.covered)
                                  .arg(accepted.size())),
             qPrintable(summary));

    // The listed columns, thinned by a stride, can be reduced on their own.
    // (The run listed them all here: the numbers are their places.)
    dialogs_->clear();
    dialogs_->queueInput(QStringLiteral("6"));
    dialogs_->queueDialog(choose(false));
    menu("ST10");
    QVERIFY(dialogs_->texts().last().contains(QStringLiteral("tra le %1 colonne elencate").arg(accepted.size())));
}

// ANNULLA while the count works, or while the reduction searches: nothing
// listed, printed or said, and the window takes commands again.
void TestToolsPlay::reductionCancelledChangesNothing()
{
    runToTheStop();
    const QStringList before = entries();
    for (int stage : {1, 2}) {
        dialogs_->clear();
        printer_->lines.clear();
        int started = 0;
        const QMetaObject::Connection c =
            connect(form_.get(), &Form1::backgroundWorkStarted, this, [&](QWidget* busy) {
                if (++started == stage)
                    QTimer::singleShot(0, busy, [busy] { busy->findChild<QPushButton*>(QStringLiteral("ANNULLA"))->click(); });
            });
        dialogs_->queueInput(QStringLiteral("7"));
        if (stage == 2)
            dialogs_->queueDialog(choose(true));
        menu("ST10");
        disconnect(c);
        QCOMPARE(started, stage);
        QCOMPARE(entries(), before);
        QVERIFY(printer_->lines.isEmpty());
        QCOMPARE(dialogs_->calls.size(), stage); // the guarantee, and the choices
        QVERIFY(!CommandGate::closed());
    }
}

void TestToolsPlay::reductionRefuses_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("message");
    QTest::newRow("before any run") << QString() << kNoColumns;
    QTest::newRow("after a cancelled run") << QStringLiteral("cancelled") << kNoColumns;
    QTest::newRow("during an archive edit")
        << QStringLiteral("edit")
        << QStringLiteral("***  ATTENZIONE  *** prima della riduzione termina la procedura in corso con il "
                          "pulsante FINE");
}

void TestToolsPlay::reductionRefuses()
{
    QFETCH(QString, before);
    QFETCH(QString, message);
    if (before == QLatin1String("cancelled")) {
        run(Answer::Ignore);
        for (Answer a : {Answer::Cancel, Answer::No, Answer::Ignore})
            dialogs_->queue(a);
        click(QStringLiteral("SSCommand1"));
    } else if (before == QLatin1String("edit")) {
        run(Answer::Ignore);
        menu("CS2");
        menu("AG2");
    }
    const QStringList listed = entries();
    printer_->lines.clear();
    dialogs_->clear();
    menu("ST10");
    QCOMPARE(dialogs_->calls.size(), 1);
    QVERIFY2(dialogs_->calls.at(0).text.startsWith(message), qPrintable(dialogs_->calls.at(0).text));
    QCOMPARE(entries(), listed);
    QVERIFY(printer_->lines.isEmpty());
}

// ---------------------------------------------------------------- CONTROLLO VINCITE

namespace {

void press(QDialog& d, const char* name)
{
    auto* b = d.findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

ColumnsToCheck numbered(const std::vector<Column>& columns, const QString& source)
{
    ColumnsToCheck c{columns, {}, source};
    for (std::size_t i = 0; i < columns.size(); ++i)
        c.numbers.push_back(int(i) + 1);
    return c;
}

} // namespace

void TestToolsPlay::checkOfTheListingOnADrawAndOnTheArchive()
{
    const std::vector<Column> accepted = run(Answer::Ignore);
    const std::vector<Column> archive = someCoupons(30);
    const ColumnsToCheck listed = numbered(accepted, QStringLiteral("le %1 colonne della LISTA").arg(accepted.size()));
    // The same columns as a file, in the reverse order.
    QByteArray text;
    for (auto c = accepted.rbegin(); c != accepted.rend(); ++c) {
        QStringList numbers;
        for (int n : *c)
            numbers << QString::number(n);
        text += numbers.join(' ').toLatin1() + "\r\n";
    }
    writeArchiveFile(file("colonne.txt"), text);
    dialogs_->clear();

    bool shown = false;
    dialogs_->queueDialog([&](QDialog& d) {
        auto* dialog = qobject_cast<CheckDialog*>(&d);
        [&] {
            QVERIFY(dialog);
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("lista"))->isChecked());
            // A bad draw: a message, no result, the dialog stays.
            dialog->drawField()->setText(QStringLiteral("1 2 3 4 5 6 7 x"));
            press(d, "controlla");
            QCOMPARE(dialogs_->calls.size(), 2);
            const QString warning = dialogs_->calls.at(1).text;
            QVERIFY2(warning.contains(QStringLiteral("«x»")), qPrintable(warning));
            QCOMPARE(dialog->resultText(), QString());
            // Enter in the field checks once: one message, not two.
            d.show();
            QTest::keyClick(dialog->drawField(), Qt::Key_Return);
            QCOMPARE(dialogs_->calls.size(), 3);
            QCOMPARE(dialogs_->calls.at(2).text, warning);

            // The first accepted column as the draw, typed with dashes.
            QStringList typed;
            for (int n : accepted[0])
                typed << QString::number(n);
            dialog->drawField()->setText(typed.join('-'));
            QTest::keyClick(dialog->drawField(), Qt::Key_Return);
            QCOMPARE(dialog->resultText(), drawCheckText(listed, accepted[0], QStringLiteral("ESTRAZIONE")));
            QCOMPARE(dialogs_->calls.size(), 3);
            press(d, "controlla");
            const QString onDraw = dialog->resultText();
            QCOMPARE(onDraw, drawCheckText(listed, accepted[0], QStringLiteral("ESTRAZIONE")));
            QVERIFY(onDraw.contains(QStringLiteral("\n8 punti: 1 colonna\n")));
            QVERIFY(onDraw.contains(QStringLiteral("DALLA MIGLIORE:\n8 punti   ")
                                    + QString::fromStdString(resultLine(1, accepted[0])) + '\n'));

            press(d, "ultima");
            QStringList newest;
            for (int n : archive.back())
                newest << QString::number(n);
            QCOMPARE(dialog->drawField()->text(), newest.join(' '));
            QCOMPARE(dialog->resultText(),
                     drawCheckText(listed, archive.back(), QStringLiteral("ULTIMA SCHEDINA DELL'ARCHIVIO (la 30)")));

            press(d, "archivio");
            QCOMPARE(dialog->resultText(), archiveCheckText(listed, archive));
            QGuiApplication::clipboard()->clear();
            press(d, "copia");
            QCOMPARE(QGuiApplication::clipboard()->text(), dialog->resultText());

            // A file instead: its columns by their lines.
            dialogs_->queueFile(file("colonne.txt"));
            press(d, "sceglifile");
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("file"))->isChecked());
            press(d, "archivio");
            const std::vector<Column> reversed(accepted.rbegin(), accepted.rend());
            QCOMPARE(dialog->resultText(),
                     archiveCheckText(numbered(reversed,
                                               QStringLiteral("il file colonne.txt (%1 colonne)").arg(accepted.size())),
                                      archive));
            shown = true;
        }();
        press(d, "chiudi");
        return d.result();
    });
    menu("ST11");
    QVERIFY(shown);
}

void TestToolsPlay::checkWithoutAListingAsksForAFile()
{
    // An archive of one coupon: said in the singular.
    writeArchive(archiveOf(someCoupons(1)));
    writeArchiveFile(file("rotto.csv"), "n1;n2;n3;n4;n5;n6;n7;n8\r\n1;2;3;4;5;6;7;8\r\n1;2;3;4;5;6;7;40\r\n");
    writeArchiveFile(file("buono.csv"), "n1;n2;n3;n4;n5;n6;n7;n8\r\n1;2;3;4;5;6;7;8\r\n");

    // Cancelled: the message that there is nothing to check.
    dialogs_->queueFile(std::nullopt);
    menu("ST11");
    QCOMPARE(dialogs_->calls.size(), 2);
    QVERIFY(dialogs_->calls.at(1).text.startsWith(QStringLiteral("***  ATTENZIONE  *** non ci sono colonne da "
                                                                 "controllare")));
    // A bad line: that file's message alone, nothing opens.
    dialogs_->clear();
    dialogs_->queueFile(file("rotto.csv"));
    menu("ST11");
    QCOMPARE(dialogs_->calls.size(), 2);
    QVERIFY2(dialogs_->calls.at(1).text.contains(QStringLiteral("alla riga 3")),
             qPrintable(dialogs_->texts().join('|')));
#ifdef Q_OS_UNIX
    // A pipe would keep the window waiting for a writer for ever.
    dialogs_->clear();
    QVERIFY(::mkfifo(QFile::encodeName(file("tubo.txt")).constData(), 0600) == 0);
    dialogs_->queueFile(file("tubo.txt"));
    menu("ST11");
    QCOMPARE(dialogs_->calls.size(), 2);
    QVERIFY2(dialogs_->calls.at(1).text.contains(QStringLiteral("non si può leggere: non è un file normale")),
             qPrintable(dialogs_->texts().join('|')));
#endif

    dialogs_->clear();
    dialogs_->queueFile(file("buono.csv"));
    bool shown = false;
    dialogs_->queueDialog([&](QDialog& d) {
        shown = true;
        auto* list = d.findChild<QRadioButton*>(QStringLiteral("lista"));
        if (list && !list->isEnabled()) {
            press(d, "archivio");
            const QString result = qobject_cast<CheckDialog*>(&d)->resultText();
            if (!result.startsWith(QStringLiteral("COLONNE CONTROLLATE: il file buono.csv (1 colonna)\n"
                                                  "SU TUTTO L'ARCHIVIO: 1 schedina\n")))
                shown = false;
        } else {
            shown = false;
        }
        press(d, "chiudi");
        return d.result();
    });
    menu("ST11");
    QVERIFY(shown);
}

QTEST_MAIN(TestToolsPlay)
#include "tst_tools_play.moc"
