// SPDX-License-Identifier: GPL-3.0-or-later
// VALUTA GIOCATA… on the real window: the tables of the latest listing, of
// the 500 columns a stopped run kept, or of a file; the price and prizes
// kept between sessions; COPIA, STAMPA and ANNULLA.

#include "tools_run.h"
#include "window_test.h"

#include "stats/chancetext.h"
#include "stats/playvalue.h"
#include "system/run.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/qtprinter.h"
#include "ui/tools/checkdialog.h"
#include "ui/tools/valuedialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

using namespace trelivo;

namespace {

using Answer = Dialogs::Answer;

// The second list holds the variable signs, ten here; it is the same slot the stopped-run test
// fills with 16 or 20 signs to go past the 500 columns.
const SystemSigns kSigns{{1, 5}, {3, 9, 12, 14, 17, 20, 24, 27, 29, 31}};

// QVERIFY2 returns only from this helper when the button is missing. The calling test goes on,
// already marked as failed, so callers need no null check of their own.
void press(QDialog& d, const char* name)
{
    auto* b = d.findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

// Builds the expected text with the same library calls whose result the dialog should show. The
// tests therefore check that the dialog picks the right columns, money and source line, not that
// the figures themselves are right. The result of valuePlay is dereferenced at once, so pass only
// columns it can value.
QString tables(const std::vector<Column>& columns, const PlayMoney& money, const QString& source)
{
    QStringList lines;
    for (const std::string& l : playValueLines(*valuePlay(columns), money, source.toStdString()))
        lines << QString::fromStdString(l);
    return lines.join('\n');
}

} // namespace

// QtTest runs init() and cleanup() around every test function and every data row, so each one
// starts with a newly opened window and no kept money.
class TestToolsValue : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tablesOfTheListingWithMoneyCopyAndPrint();
    void theColumnsOfAStoppedRunAndAFile_data();
    void theColumnsOfAStoppedRunAndAFile();
    void withoutColumnsAFileIsAskedFor();
    void cancelLeavesTheTablesAsTheyWere();
    void checkOfTheArchiveWithMoney();

private:
    QString file(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
};

void TestToolsValue::init()
{
    // Price and prizes outlive a session, so they would also outlive a test. Emptying them before
    // the window opens keeps the amounts of one test out of the next, whose expected tables may be
    // built without money.
    savePlayMoney({});
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
}

void TestToolsValue::cleanup() { closeWindow(); }

void TestToolsValue::tablesOfTheListingWithMoneyCopyAndPrint()
{
    // The columns the listing run accepted are the reference for the rest of the test: the tables,
    // the source line and the printed column count are all derived from them.
    const std::vector<Column> accepted = runEveryShape(*form_, *dialogs_, path_, kSigns, Answer::Ignore);
    const QString source = QStringLiteral("le %1 colonne della LISTA").arg(accepted.size());
    // The run has left its own boxes and printout behind. Emptying the records makes the counts
    // below start at zero: the dialog becomes call 0 and the message about the bad amount call 1.
    dialogs_->clear();
    printer_->lines.clear();
    printer_->headers.clear();
    bool shown = false;
    dialogs_->queueDialog([&](QDialog& d) {
        auto* dialog = qobject_cast<ValueDialog*>(&d);
        // The checks sit in an inner lambda because a failing QVERIFY or QCOMPARE executes a plain
        // return, which would not compile in a lambda that returns a result. It also means that
        // "chiudi" is pressed after a failure too, so the dialog is closed in either case.
        [&] {
            QVERIFY(dialog);
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("lista"))->isChecked());
            // The count goes on while the event loop runs, so the text can be compared only once
            // it has ended.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isComputing(), 30000);
            QCOMPARE(dialog->resultText(), tables(accepted, {}, source));
            QVERIFY(dialog->resultText().contains(QStringLiteral("nessun costo")));

            // A bad amount: a message, nothing kept, the tables stay.
            const QString before = dialog->resultText();
            // The comma marks the decimals and amounts are kept in whole cents; 1,505 has three
            // decimals and so is no number of cents.
            d.findChild<QLineEdit*>(QStringLiteral("prezzo"))->setText(QStringLiteral("1,505"));
            press(d, "calcola");
            QCOMPARE(dialogs_->calls.size(), 2);
            QVERIFY2(dialogs_->calls.at(1).text.contains(QStringLiteral("non è un importo")),
                     qPrintable(dialogs_->calls.at(1).text));
            QCOMPARE(dialog->resultText(), before);
            QVERIFY(!loadPlayMoney().price);

            d.findChild<QLineEdit*>(QStringLiteral("prezzo"))->setText(QStringLiteral("1,50"));
            d.findChild<QLineEdit*>(QStringLiteral("premio8"))->setText(QStringLiteral("100000"));
            // A point followed by a single digit is read as a decimal point: 12.5 becomes 1250
            // cents.
            d.findChild<QLineEdit*>(QStringLiteral("premio5"))->setText(QStringLiteral("12.5"));
            press(d, "calcola");
            QVERIFY(!dialog->isComputing()); // the same columns: no count again
            // Amounts are in cents: 1,50 gives 150 and 100000 gives 10,000,000. The index into
            // prizes is the number in the field's name, so premio8 fills prizes[8].
            PlayMoney money;
            money.price = 150;
            money.prizes[8] = 10'000'000;
            money.prizes[5] = 1250;
            QCOMPARE(dialog->resultText(), tables(accepted, money, source));
            QVERIFY(dialog->resultText().contains(QStringLiteral("RITORNO ATTESO")));
            const PlayMoney kept = loadPlayMoney();
            // The amounts are optional. An unset one turns into -1 here and fails the comparison
            // with a readable value instead of being dereferenced while empty.
            QCOMPARE(kept.price.value_or(-1), 150);
            QCOMPARE(kept.prizes[8].value_or(-1), 10'000'000);
            QCOMPARE(kept.prizes[5].value_or(-1), 1250);
            // A field left blank is kept as unset, not as a prize of zero.
            QVERIFY(!kept.prizes[7]);

            // Emptied first, so that text left over from earlier cannot make the comparison pass.
            QGuiApplication::clipboard()->clear();
            press(d, "copia");
            QCOMPARE(QGuiApplication::clipboard()->text(), dialog->resultText());
            press(d, "stampa");
            // The split keeps empty parts, so blank lines between the tables must reach the
            // printer too.
            QCOMPARE(printer_->lines, dialog->resultText().split('\n'));
            QCOMPARE(printer_->headers.size(), 1);
            QCOMPARE(printer_->headers.at(0).report, (QStringList{QStringLiteral("VALUTA GIOCATA: ") + source,
                                                                  QStringLiteral("%1 colonne").arg(accepted.size())}));
            // Reached only when no check above has returned early; the test outside the dialog
            // relies on it.
            shown = true;
        }();
        press(d, "chiudi");
        return d.result();
    });
    // The handler has to be queued before the menu entry is chosen, because the dialog opens and
    // closes within this call.
    menu("ST13");
    QVERIFY(shown);

    // The next time the fields hold what was kept.
    shown = false;
    dialogs_->queueDialog([&](QDialog& d) {
        [&] {
            QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("prezzo"))->text(), QStringLiteral("1,50"));
            // Typed as 100000 but shown in full form, with thousands points and two decimals, from
            // the 10,000,000 cents kept.
            QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("premio8"))->text(), QStringLiteral("100.000,00"));
            QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("premio7"))->text(), QString());
            shown = true;
        }();
        press(d, "chiudi");
        return d.result();
    });
    menu("ST13");
    QVERIFY(shown);
}

void TestToolsValue::theColumnsOfAStoppedRunAndAFile_data()
{
    QTest::addColumn<int>("signs");
    QTest::addColumn<bool>("everyOffered");
    // Every shape allowed: far more than 500 columns pass; with 16 signs at
    // most 12.870, and fewer than 10.000 on the filters' first bounds; with
    // 20 signs more than VALUTA GIOCATA takes.
    QTest::newRow("every accepted column") << 16 << true;
    // Eight signs out of 20 give 125,970 combinations before any filter, against the 12,870 that
    // 16 signs give.
    QTest::newRow("too many to take") << 20 << false;
}

void TestToolsValue::theColumnsOfAStoppedRunAndAFile()
{
    QFETCH(int, signs);
    QFETCH(bool, everyOffered);
    // The window reads the same 30 coupons that the direct runSystem calls below receive, which is
    // what makes their results comparable.
    writeArchiveFile(path_, archiveOf(someCoupons(30)));
    menu("TG1");
    std::vector<int> variable;
    for (int n = 1; n <= signs; ++n)
        variable.push_back(n);
    markNumbers(*form_, variable);
    click(QStringLiteral("Command1"));
    // Only shapes not yet allowed are clicked, so those already on are left as they are.
    for (int j = 0; j < kShapes; ++j)
        if (!form_->filterPanel()->settings().formeammesse[std::size_t(j)])
            click(QStringLiteral("FFF(%1)").arg(j));
    // Read after the clicks, so that the direct runs filter with exactly what the window will use.
    const FilterSettings settings = form_->filterPanel()->settings();
    // The same run as the window's, made without it: it stops at the limit and supplies the 500
    // columns the dialog should offer.
    const RunResult expected = runSystem({{}, variable}, someCoupons(30), settings);
    QVERIFY2(expected.stopped, "the run should stop at the 501st column");
    // A second run that goes on past the limit and keeps each accepted column. It gives the full
    // count for the button's text and, in the smaller case, the full tables.
    const RunResult every = runSystem({{}, variable}, someCoupons(30), settings,
                                      RunOptions{.everyColumn = true, .keepEvery = true});
    // Checks the premise of the data row: a change in the filters' first bounds could move the
    // count to the other side of the limit, and the branches below would then test the wrong
    // thing.
    QCOMPARE(every.colfin <= kMostValuedColumns, everyOffered);
    // Both answers must wait in the queue, in this order, before the click that starts the run.
    dialogs_->queue(Answer::Ok); // the signs
    dialogs_->queue(Answer::Ok); // the system's size
    click(QStringLiteral("SSCommand1"));
    // The counter stands on the column that stopped the run, the 501st, while only the 500 before
    // it are kept. That is why the expected columns are cut at 500 below.
    QCOMPARE(form_->currentColfin(), 501);
    const std::vector<Column> kept(expected.colris.begin(), expected.colris.begin() + 500);
    writeArchiveFile(file("colonne.txt"), "1 2 3 4 5 6 7 8\n");

    bool shown = false;
    dialogs_->queueDialog([&](QDialog& d) {
        auto* dialog = qobject_cast<ValueDialog*>(&d);
        [&] {
            QVERIFY(dialog);
            auto* tutte = d.findChild<QRadioButton*>(QStringLiteral("tutte"));
            auto* tenute = d.findChild<QRadioButton*>(QStringLiteral("tenute"));
            QVERIFY2(tenute->text().contains(QStringLiteral("interrotta")), qPrintable(tenute->text()));
            QVERIFY(!d.findChild<QRadioButton*>(QStringLiteral("lista"))->isEnabled());
            // isHidden() asks whether the button itself was hidden, so the answer does not depend
            // on the dialog being on screen as isVisible() would.
            QVERIFY(!tutte->isHidden());
            QVERIFY2(tutte->text().contains(QString::fromStdString(groupedNumber(every.colfin))),
                     qPrintable(tutte->text()));
            // The first choice is the full set when it is small enough to value, otherwise the 500
            // kept columns. Both branches leave "tenute" checked, so the wait after them serves
            // both.
            if (everyOffered) {
                QVERIFY(tutte->isChecked());
                QTRY_VERIFY_WITH_TIMEOUT(!dialog->isComputing(), 30000);
                QCOMPARE(dialog->resultText(), tables(every.colris, {}, tutte->text()));
                tenute->setChecked(true);
            } else {
                QVERIFY(!tutte->isEnabled());
                QVERIFY2(tutte->text().contains(QStringLiteral("più delle 10.000")), qPrintable(tutte->text()));
                QVERIFY(tenute->isChecked());
            }
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isComputing(), 30000);
            QCOMPARE(dialog->resultText(), tables(kept, {}, tenute->text()));

            // The file box takes its answer from the queue, so the path must be there before the
            // button is pressed.
            dialogs_->queueFile(file("colonne.txt"));
            press(d, "sceglifile");
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("file"))->isChecked());
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isComputing(), 30000);
            QCOMPARE(dialog->resultText(),
                     tables({Column{1, 2, 3, 4, 5, 6, 7, 8}}, {}, QStringLiteral("il file colonne.txt (1 colonna)")));
            // Back to the kept columns: counted once, shown again at once.
            tenute->setChecked(true);
            QVERIFY(!dialog->isComputing());
            QCOMPARE(dialog->resultText(), tables(kept, {}, tenute->text()));
            shown = true;
        }();
        press(d, "chiudi");
        return d.result();
    });
    menu("ST13");
    QVERIFY(shown);
}

void TestToolsValue::withoutColumnsAFileIsAskedFor()
{
    // An empty answer stands for a file box that was cancelled. No run has been made in this
    // window, so the menu entry goes straight to asking for a file.
    dialogs_->queueFile(std::nullopt);
    menu("ST13");
    QCOMPARE(dialogs_->calls.size(), 2);
    QVERIFY(dialogs_->calls.at(0).file);
    QCOMPARE(dialogs_->calls.at(0).text, QStringLiteral("VALUTA GIOCATA: FILE DI COLONNE"));
    QVERIFY(
        dialogs_->calls.at(1).text.startsWith(QStringLiteral("***  ATTENZIONE  *** non ci sono colonne da valutare")));

    // A bad file: its message, no dialog.
    writeArchiveFile(file("rotto.txt"), "1 2 3 4 5 6 7 8\n1 2 3\n");
    // The second line of the file has three numbers where a column needs eight, and the message
    // must name that line. The count of two is again the file box and then the message.
    dialogs_->clear();
    dialogs_->queueFile(file("rotto.txt"));
    menu("ST13");
    QCOMPARE(dialogs_->calls.size(), 2);
    QVERIFY2(dialogs_->calls.at(1).text.contains(QStringLiteral("riga 2")), qPrintable(dialogs_->calls.at(1).text));
}

// Drives the dialog without the main window: the columns come from a hand-made source, and the
// file choice and the warning are replaced by lambdas.
void TestToolsValue::cancelLeavesTheTablesAsTheyWere()
{
    const std::vector<Column> one{{1, 2, 3, 4, 5, 6, 7, 8}};
    const std::vector<Column> two{{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
    ValueDialog::Sources sources;
    sources.listed = ColumnsToCheck{one, {1}, QStringLiteral("la colonna della LISTA")};
    ValueDialog::Services services;
    services.warn = [](const QString& text) { QFAIL(qPrintable(text)); };
    // The lambda refers to the local "two" and is moved into the dialog. It stays valid because
    // "two" is declared before the dialog and so destroyed after it.
    services.chooseFile = [&] {
        return std::optional<ColumnsToCheck>(ColumnsToCheck{two, {1, 2}, QStringLiteral("il file due.txt")});
    };
    ValueDialog d(std::move(sources), {}, std::move(services));
    // Shown without a loop of its own, so the test can go on driving it; the button checked later
    // is visible only if its window is shown.
    d.show();
    QTRY_VERIFY_WITH_TIMEOUT(!d.isComputing(), 30000);
    const QString first = d.resultText();
    QCOMPARE(first, tables(one, {}, QStringLiteral("la colonna della LISTA")));

    // One thread: the count takes over half a second, so the bar and
    // ANNULLA show; ANNULLA goes back to the listing and its tables.
    d.setThreads(1);
    press(d, "sceglifile");
    QVERIFY(d.isComputing());
    QTRY_VERIFY_WITH_TIMEOUT(d.progressShown(), 10000);
    auto* annulla = d.findChild<QPushButton*>(QStringLiteral("annulla"));
    QVERIFY(annulla->isVisible());
    annulla->click();
    // The count may need a moment to notice the request, so its end is waited for before the old
    // tables are compared.
    QTRY_VERIFY_WITH_TIMEOUT(!d.isComputing(), 10000);
    QVERIFY(!d.progressShown());
    QCOMPARE(d.resultText(), first);
    QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("lista"))->isChecked());
}

// CONTROLLO VINCITE on the whole archive, once a price and prizes are kept:
// the cost over the archive's draws, the winnings and the balance.
void TestToolsValue::checkOfTheArchiveWithMoney()
{
    const std::vector<Column> accepted = runEveryShape(*form_, *dialogs_, path_, kSigns, Answer::Ignore);
    ColumnsToCheck listed{accepted, {}, QStringLiteral("le %1 colonne della LISTA").arg(accepted.size())};
    // The numbers that go with the columns start at 1, not at the vector's index 0.
    for (std::size_t i = 0; i < accepted.size(); ++i)
        listed.numbers.push_back(int(i) + 1);
    PlayMoney money;
    money.price = 100;
    money.prizes[5] = 1000;
    money.prizes[4] = 200;
    // Saved before the dialog opens, since it takes price and prizes from the kept settings and
    // has no argument for them here.
    savePlayMoney(money);
    bool shown = false;
    dialogs_->queueDialog([&](QDialog& d) {
        [&] {
            auto* dialog = qobject_cast<CheckDialog*>(&d);
            QVERIFY(dialog);
            press(d, "archivio");
            const QString text = dialog->resultText();
            QCOMPARE(text, archiveCheckText(listed, someCoupons(30), money));
            // The price of 100 cents appears as 1,00 €, multiplied by the number of columns and by
            // the 30 draws of the archive.
            QVERIFY2(text.contains(QStringLiteral("costo: %1 colonne × 30 schedine × 1,00 € = ").arg(accepted.size())),
                     qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("\nsaldo: ")));
            // Without prizes there is no balance.
            savePlayMoney(PlayMoney{money.price, {}});
            // The dialog is still open, so this press also shows that the kept money is read again
            // for each check and not just once at opening.
            press(d, "archivio");
            // The expected text is made without any money: a price alone must add nothing, not
            // even the cost line.
            QCOMPARE(dialog->resultText(), archiveCheckText(listed, someCoupons(30)));
            QVERIFY(!dialog->resultText().contains(QStringLiteral("saldo")));
            shown = true;
        }();
        press(d, "chiudi");
        return d.result();
    });
    menu("ST11");
    QVERIFY(shown);
}

// Supplies main() with a QApplication. The moc output is included below because the class with
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestToolsValue)
#include "tst_tools_value.moc"
