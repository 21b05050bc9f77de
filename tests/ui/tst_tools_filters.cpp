// The STRUMENTI commands that choose the filters from the past, on the real
// window: the back-test of the panel; it refuses an archive FILTRAGGIO
// ARCHIVIO refuses, with its messages.

#include "window_test.h"

#include "stats/backtest.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/tools/backtestdialog.h"
#include "ui/widgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace trelivo;

namespace {

const std::vector<Column> kWorked{
    {2, 5, 10, 13, 18, 22, 25, 28},
    {1, 6, 10, 13, 18, 20, 25, 30},
    {3, 7, 12, 16, 20, 24, 29, 31},
    {2, 5, 11, 14, 19, 23, 28, 32},
};

const char* const kWorkedFile = " 4 \r\n"
                                "2__5__10_13_18_22_25_28_\r\n"
                                "1__6__10_13_18_20_25_30_\r\n"
                                "3__7__12_16_20_24_29_31_\r\n"
                                "2__5__11_14_19_23_28_32_\r\n";

QString cell(const QTableWidget& t, int row, int column)
{
    const QTableWidgetItem* item = t.item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

QPushButton* button(QDialog& d, const char* name)
{
    auto* b = d.findChild<QPushButton*>(QLatin1String(name));
    if (!b)
        qWarning("no button %s", name);
    return b;
}

} // namespace

class TestToolsFilters : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusalsAreThoseOfTheAnalysis_data();
    void refusalsAreThoseOfTheAnalysis();
    void backtestShowsTheVerdictsSortsAndCopies();

private:
    QString panelCaptions() const;
    // GIOCO shows the filter panel, so that its buttons can be clicked.
    void showPanel() { menu("TG1"); }
    void inspectBacktest(QDialog& d, bool& shown);
};

void TestToolsFilters::init()
{
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
}

void TestToolsFilters::cleanup()
{
    closeWindow();
}

QString TestToolsFilters::panelCaptions() const
{
    QStringList shown;
    for (int i = 0; i < kBounds; ++i)
        shown << form_->filterPanel()->boundButton(i)->caption();
    for (int j = 0; j < kShapes; ++j)
        shown << (form_->filterPanel()->shapeBox(j)->isChecked() ? QStringLiteral("x") : QStringLiteral("-"));
    return shown.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------- refusals

void TestToolsFilters::refusalsAreThoseOfTheAnalysis_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("damaged") << QByteArray(" 2 \r\n2__5__10_13_18_22_25_28_\r\n1__6__10_13_xx_20_25_30_\r\n");
    QTest::newRow("one coupon") << QByteArray(" 1 \r\n2__5__10_13_18_22_25_28_\r\n");
}

// The back-test reads the archive as the analysis does:
// the same box, and nothing opens or changes.
void TestToolsFilters::refusalsAreThoseOfTheAnalysis()
{
    QFETCH(QByteArray, file);
    if (!file.isEmpty())
        writeArchive(file);
    const QString before = panelCaptions();
    menu("FL1");
    QCOMPARE(dialogs_->calls.size(), 1);
    const FakeDialogs::Call analysis = dialogs_->calls.at(0);
    menu("ST7");
    QCOMPARE(dialogs_->calls.size(), 2);
    for (int i : {1}) {
        QCOMPARE(dialogs_->calls.at(i).kind, analysis.kind);
        QCOMPARE(dialogs_->calls.at(i).text, analysis.text);
    }
    QCOMPARE(panelCaptions(), before);
}

// ---------------------------------------------------------------- VERIFICA FILTRI

void TestToolsFilters::backtestShowsTheVerdictsSortsAndCopies()
{
    writeArchive(kWorkedFile);
    showPanel();
    // conf.col.p. max 5 -> 4 -> 3, conf.totale max 5 -> 4 -> 3; every shape.
    for (const char* name : {"FF(1)", "FF(1)", "FF(5)", "FF(5)"})
        click(QLatin1String(name));
    for (int j = 0; j < kShapes; ++j)
        click(QStringLiteral("FFF(%1)").arg(j));

    bool shown = false;
    dialogs_->queueDialog([&](QDialog& d) {
        inspectBacktest(d, shown);
        return d.result();
    });
    menu("ST7");
    QVERIFY(shown);
    // The dialog alone, no box.
    QCOMPARE(dialogs_->texts(), QStringList{QStringLiteral("VerificaFiltri")});
    QCOMPARE(dialogs_->calls.at(0).title, QStringLiteral("VERIFICA FILTRI SULL'ARCHIVIO"));
}

// The dialog of the panel above on the four coupons, read and clicked.
void TestToolsFilters::inspectBacktest(QDialog& d, bool& shown)
{
    auto* dialog = qobject_cast<BacktestDialog*>(&d);
    QVERIFY(dialog);
    shown = true;
    // Coupon 2 mirrors its zones, 3 has equal zones, 4 passes.
    QVERIFY2(dialog->summary().contains(
                 QStringLiteral("la schedina vincente sarebbe stata tra le colonne accettate 1 volte su 3 (33%)")),
             qPrintable(dialog->summary()));
    const QTableWidget& coupons = *dialog->couponTable();
    QCOMPARE(coupons.rowCount(), 3);
    QCOMPARE(cell(coupons, 0, 0), QStringLiteral("2"));
    QCOMPARE(cell(coupons, 0, 2), QStringLiteral("Z. SPECUL."));
    QCOMPARE(cell(coupons, 0, 3), QStringLiteral("Z. SPECUL., C.COL.PREC., C.TOTALE"));
    QCOMPARE(cell(coupons, 1, 2), QStringLiteral("Z. EGUALI"));
    QCOMPARE(cell(coupons, 2, 2), QStringLiteral("accettata"));

    // Category 5: rejected first once, on its own once, of 3.
    QTableWidget& cats = *dialog->categoryTable();
    QCOMPARE(cell(cats, 5, 1), QStringLiteral("Z. SPECUL."));
    QCOMPARE(cell(cats, 5, 2), QStringLiteral("1"));
    QCOMPARE(cell(cats, 5, 3), QStringLiteral("33"));
    QCOMPARE(cell(cats, 20, 4), QStringLiteral("1"));
    QCOMPARE(cell(cats, 20, 2), QStringLiteral("0"));
    // A click on a heading sorts by that column, by number.
    QHeaderView& header = *cats.horizontalHeader();
    const QPoint heading4(header.sectionViewportPosition(4) + header.sectionSize(4) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, heading4);
    if (header.sortIndicatorOrder() == Qt::AscendingOrder)
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, heading4);
    QCOMPARE(header.sortIndicatorSection(), 4);
    QCOMPARE(cell(cats, 0, 4), QStringLiteral("1"));
    QCOMPARE(cell(cats, 23, 4), QStringLiteral("0"));

    // COPIA: the summary and the table in its sorted order.
    QGuiApplication::clipboard()->clear();
    button(d, "copia")->click();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    const int heading = int(lines.indexOf(QStringLiteral(
        "N.\tCATEGORIA\tSCARTATE PER PRIME\t%\tSCARTATE DA SOLA\t%")));
    if (heading < 0 || lines.size() < heading + 25)
        QFAIL(qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines.at(0), dialog->summary().split(QLatin1Char('\n')).at(0));
    QCOMPARE(lines.at(heading + 1).section(QLatin1Char('\t'), 4, 4), QStringLiteral("1"));
    button(d, "chiudi")->click();
}

QTEST_MAIN(TestToolsFilters)
#include "tst_tools_filters.moc"
