// SPDX-License-Identifier: GPL-3.0-or-later
// The STRUMENTI commands that choose the filters from the past, on the real
// window: the back-test of the panel, the charts of the last analysis that
// follow the panel, and the proposed bounds put on the panel; the back-test
// and the proposal refuse an archive FILTRAGGIO  ARCHIVIO refuses, with its
// messages.

#include "window_test.h"

#include "stats/backtest.h"
#include "stats/chancetext.h"
#include "stats/proposal.h"
#include "stats/walkforward.h"
#include "system/run.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/tools/backtestdialog.h"
#include "ui/tools/chartswindow.h"
#include "ui/tools/proposaldialog.h"
#include "ui/widgets.h"
#include "sample_archive.h"
#include "ui/tools/toolparts.h"
#include "worked_archive.h"

#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarSet>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace trelivo;

namespace {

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
    void backtestChanceStopsAtAnnulla();
    void chartsNeedAnAnalysisAndFollowThePanel();
    void chartDrawsSomething();
    void refreshesFreeTheChartsTheyReplace();
    void aBarOfOneIsAtLeastAPixelHigh();
    void chartsAreReadOutByName();
    void proposalAppliesAsClickedOrChangesNothing();
    void proposalWalksForwardAndCountsTheSystem();

private:
    // GIOCO shows the filter panel, so that its buttons can be clicked.
    void showPanel() { menu("TG1"); }
    void inspectBacktest(QDialog& d, bool& shown);
    void inspectProposal(QDialog& d, const Backtest& proposedTest);
};

void TestToolsFilters::init()
{
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
}

void TestToolsFilters::cleanup() { closeWindow(); }

// ---------------------------------------------------------------- refusals

void TestToolsFilters::refusalsAreThoseOfTheAnalysis_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("damaged") << QByteArray(" 2 \r\n2__5__10_13_18_22_25_28_\r\n1__6__10_13_xx_20_25_30_\r\n");
    QTest::newRow("one coupon") << QByteArray(" 1 \r\n2__5__10_13_18_22_25_28_\r\n");
}

// The back-test and the proposal read the archive as the analysis does:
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
    menu("ST9");
    QCOMPARE(dialogs_->calls.size(), 3);
    for (int i : {1, 2}) {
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
    QVERIFY2(dialog->summary().startsWith(QStringLiteral(
                 "schedine verificate: 3 (dalla 2ª alla 4ª, ciascuna confrontata con le precedenti)\n")),
             qPrintable(dialog->summary()));
    QVERIFY2(dialog->summary().contains(QStringLiteral("la schedina vincente sarebbe stata tra le colonne "
                                                       "accettate 1 volta su 3: 33,3% (da 6,1% a 79,2%)")),
             qPrintable(dialog->summary()));
    // The chance levels follow in the background; three coupons are too
    // few for a verdict.
    QVERIFY(dialog->chanceRunning() || dialog->chanceSummary().contains(QStringLiteral("per puro caso")));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->chanceRunning(), 20000);
    QVERIFY2(dialog->chanceSummary().contains(QStringLiteral("per puro caso: ")), qPrintable(dialog->chanceSummary()));
    QVERIFY(dialog->chanceSummary().contains(QStringLiteral("archivio troppo corto per un giudizio")));
    QVERIFY(dialog->chanceSummary().contains(QStringLiteral("ottimistico")));
    QVERIFY(dialog->findChild<QProgressBar*>(QStringLiteral("avanzamento"))->isHidden());
    const QTableWidget& coupons = *dialog->couponTable();
    QCOMPARE(coupons.rowCount(), 3);
    QCOMPARE(cell(coupons, 0, 0), QStringLiteral("2"));
    QCOMPARE(cell(coupons, 0, 2), QStringLiteral("Z. SPECUL."));
    QCOMPARE(cell(coupons, 0, 3), QStringLiteral("Z. SPECUL., C.COL.PREC., C.TOTALE"));
    QCOMPARE(cell(coupons, 1, 2), QStringLiteral("Z. EGUALI"));
    QCOMPARE(cell(coupons, 2, 2), QStringLiteral("accettata"));

    // Category 5: rejected first once, on its own once, of 3.
    QTableWidget& cats = *dialog->categoryTable();
    // Categories numbered from 1, as ESPORTA ANALISI and the charts number them.
    QCOMPARE(cell(cats, 5, 0), QStringLiteral("6"));
    QCOMPARE(cell(cats, 5, 1), QStringLiteral("Z. SPECUL."));
    QCOMPARE(cell(cats, 5, 2), QStringLiteral("1"));
    QCOMPARE(cell(cats, 5, 3), QStringLiteral("33,3%"));
    QCOMPARE(cell(cats, 0, 3), QStringLiteral("0%"));
    // Equal zones: a small share of all possible coupons, never shown as 0%.
    QVERIFY(cell(cats, 4, 6).endsWith(QLatin1Char('%')));
    QVERIFY(cell(cats, 4, 6) != QStringLiteral("0%"));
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
        "N.\tCATEGORIA\tSCARTATE PER PRIME\t%\tSCARTATE DA QUESTA (ANCHE CON ALTRE)\t%\tPER PURO CASO %")));
    if (heading < 0 || lines.size() < heading + 25)
        QFAIL(qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines.at(0), dialog->summary().split(QLatin1Char('\n')).at(0));
    QCOMPARE(lines.at(heading + 1).section(QLatin1Char('\t'), 4, 4), QStringLiteral("1"));
    button(d, "chiudi")->click();
}

// ANNULLA stops the chance levels at once and leaves the back-test's
// figures as they were; nothing of the chance shows.
void TestToolsFilters::backtestChanceStopsAtAnnulla()
{
    const std::vector<Column> coupons = archive999();
    FilterSettings s;
    s.formeammesse.fill(true);
    const Backtest b = backtest(s, coupons);
    BacktestDialog dialog(b, coupons, s);
    QVERIFY(dialog.chanceRunning());
    const QString summary = dialog.summary();
    const QString before = tableText(*dialog.categoryTable());
    button(dialog, "annulla")->click();
    QVERIFY(!dialog.chanceRunning());
    QVERIFY2(dialog.chanceSummary().contains(QStringLiteral("annullato")), qPrintable(dialog.chanceSummary()));
    QVERIFY(!dialog.chanceSummary().contains(QStringLiteral("per puro caso")));
    QCOMPARE(dialog.summary(), summary);
    QCOMPARE(tableText(*dialog.categoryTable()), before);
    QTest::qWait(100);
    QCOMPARE(tableText(*dialog.categoryTable()), before);
}

// ---------------------------------------------------------------- GRAFICI ANALISI

void TestToolsFilters::chartsNeedAnAnalysisAndFollowThePanel()
{
    writeArchive(kWorkedFile);
    showPanel();
    menu("ST8");
    QCOMPARE(dialogs_->texts(),
             QStringList{QStringLiteral("***  ATTENZIONE  *** i grafici mostrano l'ultima analisi dell'archivio:\r"
                                        "esegui prima FILTRAGGIO  ARCHIVIO")});
    QVERIFY(!form_->findChild<ChartsWindow*>());
    dialogs_->clear();

    menu("FL1");
    menu("ST8");
    auto* charts = form_->findChild<ChartsWindow*>();
    QVERIFY(charts);
    QVERIFY(charts->isVisible());
    QCOMPARE(charts->chooser()->itemText(0), QStringLiteral("1  ZONA  1-8"));
    // Zone 1: the band spans the bars 0 to 5 (the initial bounds).
    charts->showCategory(0);
    QCOMPARE(charts->shown().size(), std::size_t{1});
    auto band = [&] {
        QList<QPointF> upper;
        for (QAbstractSeries* s : charts->view(0)->chart()->series())
            if (auto* a = qobject_cast<QAreaSeries*>(s))
                upper << a->upperSeries()->points();
        return upper;
    };
    QCOMPARE(band(), (QList<QPointF>{{-0.5, 5.0}, {5.5, 5.0}}));
    // ZONA 1 max 5 -> 4 on the panel: the band ends at bar 4, the title says so.
    click(QStringLiteral("FF(7)"));
    QCOMPARE(band(), (QList<QPointF>{{-0.5, 5.0}, {4.5, 5.0}}));
    QVERIFY2(charts->view(0)->chart()->title().contains(QStringLiteral("entro i limiti 0\u20134: 4 schedine su 4 (100%)")),
             qPrintable(charts->view(0)->chart()->title()));

    // Every category's charts are those of the analysis with the panel's settings.
    FilterSettings s = form_->filterPanel()->settings();
    const AnalisiArchivio a = analisiarchivio(kWorked);
    for (int c = 0; c < kCategories; ++c) {
        charts->chooser()->setCurrentIndex(c);
        const auto expected = chartsOf(c, a, kWorked, s);
        QCOMPARE(charts->shown().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(charts->shown()[i].bars.size(), expected[i].bars.size());
            QCOMPARE(charts->shown()[i].inside, expected[i].inside);
            QCOMPARE(charts->view(int(i))->isVisibleTo(charts), true);
        }
        if (expected.size() == 1)
            QVERIFY(!charts->view(1)->isVisibleTo(charts));
    }
    // A second ST8 raises the same window; a new analysis redraws it.
    menu("ST8");
    QCOMPARE(form_->findChildren<ChartsWindow*>().size(), 1);
    writeArchive(QByteArray(kWorkedFile).replace(" 4 ", " 3 "));
    menu("FL1");
    QCOMPARE(charts->chooser()->currentIndex(), int(MaxVuoti));
    QCOMPARE(charts->shown().at(0).total, 3);
    QCOMPARE(dialogs_->calls.size(), 0);
}

// One chart rendered offscreen: bars in the colour of the values let
// through, the band behind them.
void TestToolsFilters::chartDrawsSomething()
{
    ChartData d;
    d.title = "prova";
    d.counted = "schedine";
    d.hasBounds = true;
    d.setting = "entro i limiti 1\u20132";
    for (int v = 0; v < 5; ++v)
        d.bars.push_back({std::to_string(v), 10 + v, v == 1 || v == 2});
    d.inside = 23;
    d.total = 60;
    QChartView view(newAnalysisChart(d));
    view.resize(600, 400);
    const QImage image = view.grab().toImage();
    int inside = 0, outside = 0, banded = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            inside += c == QColor(46, 139, 87);
            outside += c == QColor(178, 34, 34);
            // The band's yellow over the white background.
            banded += c.red() > 240 && c.green() > 230 && c.blue() < 200;
        }
    QVERIFY2(inside > 1000, qPrintable(QString::number(inside)));
    QVERIFY2(outside > 1000, qPrintable(QString::number(outside)));
    QVERIFY2(banded > 1000, qPrintable(QString::number(banded)));
}

// Every object of a chart, its band's lines included, goes with the chart
// a refresh replaces: a long session of refreshes keeps no memory of them.
void TestToolsFilters::refreshesFreeTheChartsTheyReplace()
{
    writeArchive(kWorkedFile);
    showPanel();
    menu("FL1");
    menu("ST8");
    auto* charts = form_->findChild<ChartsWindow*>();
    QVERIFY(charts);
    charts->showCategory(0);
    QList<QPointer<QObject>> parts;
    auto collect = [&] {
        parts.clear();
        for (QAbstractSeries* series : charts->view(0)->chart()->series()) {
            parts << series;
            if (auto* a = qobject_cast<QAreaSeries*>(series))
                parts << a->upperSeries() << a->lowerSeries();
        }
    };
    for (int round = 0; round < 200; ++round) {
        collect();
        QVERIFY(parts.size() >= 4);
        click(QStringLiteral("FF(7)")); // each click redraws the charts
        for (const QPointer<QObject>& p : parts)
            QVERIFY2(p.isNull(), qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void TestToolsFilters::aBarOfOneIsAtLeastAPixelHigh()
{
    ChartData d;
    d.title = "prova";
    d.counted = "schedine";
    d.hasBounds = true;
    d.setting = "entro i limiti 0\u20131";
    d.bars = {{"0", 1, true}, {"1", 5000, true}, {"2", 1, false}};
    d.inside = 5001;
    d.total = 5002;
    QChartView view(newAnalysisChart(d));
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.chart()->plotArea().height() > 0);
    const QImage image = view.grab().toImage();
    // Some pixels of both colours in the columns of the bars of one.
    auto painted = [&](const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    };
    const int tall = painted(QColor(46, 139, 87));
    QVERIFY2(painted(QColor(178, 34, 34)) > 0, "the bar of one outside the bounds is not drawn");
    // The counts of the bars stay those of the data where they are drawn tall.
    auto* bars = qobject_cast<QAbstractBarSeries*>(view.chart()->series().last());
    QVERIFY(bars);
    QCOMPARE(bars->barSets().at(0)->at(1), 5000.0);
    QVERIFY(bars->barSets().at(0)->at(0) >= 1.0);
    QVERIFY(tall > 0);
}

void TestToolsFilters::chartsAreReadOutByName()
{
    writeArchive(kWorkedFile);
    showPanel();
    menu("FL1");
    menu("ST8");
    auto* charts = form_->findChild<ChartsWindow*>();
    QVERIFY(charts);
    charts->showCategory(QuintinePrec);
    for (int i = 0; i < 2; ++i) {
        const ChartData& d = charts->shown().at(std::size_t(i));
        QCOMPARE(charts->view(i)->accessibleName(), QString::fromStdString(d.title + ". " + shareText(d)));
        QCOMPARE(charts->view(i)->accessibleDescription(), QString::fromStdString(barsText(d)));
        QVERIFY(charts->note(i)->isVisibleTo(charts));
        QCOMPARE(charts->note(i)->text(), QString::fromStdString(d.explained));
    }
    charts->showCategory(0);
    QVERIFY(charts->view(0)->accessibleName().contains(QStringLiteral("entro i limiti 0\u20135")));
    QVERIFY(!charts->note(0)->isVisibleTo(charts));
    QVERIFY(charts->view(1)->accessibleName().isEmpty());
}

// ---------------------------------------------------------------- PROPONI LIMITI

void TestToolsFilters::proposalAppliesAsClickedOrChangesNothing()
{
    writeArchive(kWorkedFile);
    showPanel();
    const QString before = panelCaptions();

    // A share out of range or not a number: a message, nothing changes.
    for (const char* bad : {"49", "101", "novanta", ""}) {
        dialogs_->queueInput(QString::fromLatin1(bad));
        menu("ST9");
    }
    QCOMPARE(dialogs_->calls.size(), 8);
    QCOMPARE(dialogs_->calls.at(0).proposed, QStringLiteral("90"));
    QCOMPARE(dialogs_->calls.at(1).text,
             QStringLiteral("***  ATTENZIONE  *** la percentuale deve essere un numero intero da 50 a 100\r"
                            "i filtri sul pannello non sono cambiati"));
    // Cancelled input box, then ANNULLA in the dialog.
    dialogs_->queueInput(std::nullopt);
    menu("ST9");
    dialogs_->queueInput(QStringLiteral("90"));
    dialogs_->queueDialog([&](QDialog& d) {
        button(d, "annulla")->click();
        return d.result();
    });
    menu("ST9");
    QCOMPARE(panelCaptions(), before);

    // APPLICA: the proposal on the panel, as its clicks would leave it.
    const Proposal expected = proponiLimiti(kWorked, 75);
    const Backtest proposedTest = backtest(expected.settings, kWorked);
    dialogs_->queueInput(QStringLiteral(" 75 "));
    dialogs_->queueDialog([&](QDialog& d) {
        inspectProposal(d, proposedTest);
        return d.result();
    });
    menu("ST9");
    QVERIFY(form_->filterPanel()->settings().limitifiltri == expected.settings.limitifiltri);
    QVERIFY(form_->filterPanel()->settings().formeammesse == expected.settings.formeammesse);
    QCOMPARE(form_->filterPanel()->boundButton(Zona1Max)->caption(), QStringLiteral("2"));
    QVERIFY(form_->filterPanel()->shapeBox(0)->isChecked());
    QVERIFY(!form_->filterPanel()->shapeBox(1)->isChecked());
}

// The dialog of a 75% proposal on the four coupons, read, then APPLICA.
void TestToolsFilters::inspectProposal(QDialog& d, const Backtest& proposedTest)
{
    auto* dialog = qobject_cast<ProposalDialog*>(&d);
    QVERIFY(dialog);
    const QTableWidget& t = *dialog->table();
    QCOMPARE(cell(t, 3, 0), QStringLiteral("ZONA 1"));
    QCOMPARE(cell(t, 3, 1), QStringLiteral("0 - 5"));
    QCOMPARE(cell(t, 3, 2), QStringLiteral("2 - 2"));
    QCOMPARE(cell(t, 3, 3), QStringLiteral("4 su 4 (100%)"));
    QCOMPARE(t.horizontalHeaderItem(3)->text(), QStringLiteral("SCHEDINE ENTRO I LIMITI"));
    // A row under the share says so.
    for (int r = 0; r < t.rowCount(); ++r) {
        const bool marked = cell(t, r, 3).endsWith(QStringLiteral(", sotto il 75%"));
        QCOMPARE(t.item(r, 3)->background().style() != Qt::NoBrush, marked);
    }
    QCOMPARE(cell(t, kBoundPairs, 2), QStringLiteral("SINGOLE"));
    QVERIFY2(dialog->summary().startsWith(QStringLiteral(
                 "per ogni filtro l'intervallo più stretto che comprende almeno il 75% delle schedine dell'archivio\n"
                 "limiti scelti da tutto l'archivio e provati sullo stesso archivio (un confronto ottimistico)")),
             qPrintable(dialog->summary()));
    QVERIFY2(dialog->summary().endsWith(QStringLiteral("con i filtri proposti, tutti insieme: %1 %2 su 3: %3")
                                            .arg(proposedTest.passed)
                                            .arg(proposedTest.passed == 1 ? "volta" : "volte")
                                            .arg(QString::fromStdString(shareWithInterval(proposedTest.passed, 3)))),
             qPrintable(dialog->summary()));
    // The cost side and the walk-forward follow in the background: four
    // coupons are too few for the walk-forward, and no system is marked.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->figuresRunning(), 30000);
    QVERIFY2(dialog->walkForwardSummary().startsWith(QStringLiteral("verifica progressiva: servono almeno 31 schedine")),
             qPrintable(dialog->walkForwardSummary()));
    const QString cost = dialog->costSummary();
    QVERIFY2(cost.startsWith(QStringLiteral("nessun sistema segnato sulla griglia\nfiltri attuali: i filtri lasciano "
                                            "passare ")),
             qPrintable(cost));
    QVERIFY(cost.contains(QStringLiteral(" combinazioni su 10.518.300 (")));
    QVERIFY(cost.contains(QStringLiteral("\nfiltri proposti: i filtri lasciano passare ")));
    button(d, "applica")->click();
}

// On 60 coupons the walk-forward judges coupons 31 to 60, each with its
// own proposal; the marked system's columns are counted for both sets.
void TestToolsFilters::proposalWalksForwardAndCountsTheSystem()
{
    const std::vector<Column> all = archive999();
    const std::vector<Column> coupons(all.begin(), all.begin() + 60);
    FilterSettings current;
    current.formeammesse.fill(true);
    const Proposal proposal = proponiLimiti(coupons, 80);
    ProposalContext context;
    context.coupons = coupons;
    SystemSigns signs;
    for (int n = 1; n <= 12; ++n)
        signs.variable.push_back(n);
    context.system = signs;
    ProposalDialog dialog(current, proposal, backtest(current, coupons), backtest(proposal.settings, coupons),
                          context);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.figuresRunning(), 30000);
    const WalkForward w = walkForwardVerdicts(coupons, 80);
    QCOMPARE(w.judged, 30);
    const QString walk = dialog.walkForwardSummary();
    QVERIFY2(walk.contains(QStringLiteral("dalla 31ª alla 60ª")), qPrintable(walk));
    QVERIFY2(walk.contains(QStringLiteral("accettata %1 %2 su 30: %3")
                               .arg(w.passed)
                               .arg(w.passed == 1 ? "volta" : "volte")
                               .arg(QString::fromStdString(shareWithInterval(w.passed, 30)))),
             qPrintable(walk));
    QVERIFY(walk.contains(QStringLiteral("per puro caso: ")));
    QVERIFY(walk.contains(QStringLiteral("rendimento rispetto al caso: ")));
    QVERIFY(!walk.contains(QStringLiteral("ottimistico")));
    const auto columns = [&](const FilterSettings& s) {
        RunOptions options;
        options.everyColumn = true;
        return runSystem(signs, coupons, s, options).colfin;
    };
    const QString cost = dialog.costSummary();
    QVERIFY2(cost.startsWith(QStringLiteral("filtri attuali: il sistema segnato avrebbe %1 colonne accettate; ")
                                 .arg(QString::fromStdString(groupedNumber(columns(current))))),
             qPrintable(cost));
    QVERIFY2(cost.contains(QStringLiteral("filtri proposti: il sistema segnato avrebbe %1 colonn")
                               .arg(QString::fromStdString(groupedNumber(columns(proposal.settings))))),
             qPrintable(cost));
}

QTEST_MAIN(TestToolsFilters)
#include "tst_tools_filters.moc"
