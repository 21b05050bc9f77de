// SPDX-License-Identifier: GPL-3.0-or-later
// STATISTICHE NUMERI on the real window: the table of the archive's 32
// numbers, sortable, the chart with the expected level, COPIA, and the
// messages for an archive that is missing or empty.

#include "tools_run.h"
#include "window_test.h"

#include "stats/numberstats.h"
#include "ui/form1.h"
#include "ui/tools/numbersdialog.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace trelivo;

// Compares what the window shows for an archive of known coupons with statistics computed directly
// from the same coupons. A script queued before the menu command runs on the open dialog, where it
// reads the table, sorts it, inspects and renders the chart, and copies the text. A flag set as
// the script's last check tells the test that it ran to the end. The second test expects a single
// message, with no dialog, when there are no coupons to count.
class TestToolsNumbers : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableChartAndCopy();
    void missingOrEmptyArchive();
};

void TestToolsNumbers::init()
{
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
}

void TestToolsNumbers::cleanup() { closeWindow(); }

void TestToolsNumbers::tableChartAndCopy()
{
    const std::vector<Column> coupons = someCoupons(30);
    writeArchive(archiveOf(coupons));
    const NumberStats expected = numberStats(coupons);
    // Stays false if the dialog never opens or a check in the script stops early.
    bool shown = false;
    dialogs_->queueDialog([&](QDialog& d) {
        auto* dialog = qobject_cast<NumbersDialog*>(&d);
        // QVERIFY and QCOMPARE leave by a plain return, which the outer lambda can't use because
        // it returns the dialog's result. The inner one also lets the dialog be closed after a
        // failed check.
        [&] {
            QVERIFY(dialog);
            QTableWidget* t = dialog->table();
            QCOMPARE(t->rowCount(), 32);
            QCOMPARE(t->columnCount(), int(numberHeadings().size()));
            for (int i = 0; i < 32; ++i) {
                // Before any sorting, row i belongs to number i + 1.
                const std::vector<std::string> cells = numberCells(expected.numbers[std::size_t(i)], 30);
                for (int c = 0; c < t->columnCount(); ++c)
                    QCOMPARE(t->item(i, c)->text(), QString::fromStdString(cells[std::size_t(c)]));
            }
            // Sorted on the times drawn, most first: by the number, not by the text.
            t->sortByColumn(1, Qt::DescendingOrder);
            // Sorted as text, "9" would come above "10" in descending order.
            for (int i = 1; i < 32; ++i)
                QVERIFY(t->item(i - 1, 1)->text().toInt() >= t->item(i, 1)->text().toInt());
            // On the longest delay's chance for some number, least first.
            t->sortByColumn(8, Qt::AscendingOrder);
            // Below any probability, so the first row always passes.
            double before = -1;
            for (int i = 0; i < 32; ++i) {
                const int number = t->item(i, 0)->text().toInt();
                // Rows no longer follow the numbers, so the number is read from column 0 and
                // shifted by one: number 7 is at index 6.
                const double p = expected.numbers[std::size_t(number - 1)].anyLongestChance.p;
                QVERIFY(p >= before);
                before = p;
            }

            // The chart: one bar per number, the expected level across.
            QChart* chart = dialog->chart();
            QBarSeries* bars = nullptr;
            QLineSeries* level = nullptr;
            // The series are told apart by type, so the order in which the chart holds them
            // doesn't matter.
            for (QAbstractSeries* s : chart->series()) {
                if (auto* b = qobject_cast<QBarSeries*>(s))
                    bars = b;
                if (auto* l = qobject_cast<QLineSeries*>(s))
                    level = l;
            }
            QVERIFY(bars && level);
            QCOMPARE(bars->barSets().size(), 1);
            QCOMPARE(bars->barSets()[0]->count(), 32);
            // The table has been sorted twice by now, yet the bars must stand in number order.
            for (int i = 0; i < 32; ++i)
                QCOMPARE(bars->barSets()[0]->at(i), qreal(expected.numbers[std::size_t(i)].drawn));
            // 30 coupons of 8 numbers spread over 32 give 30 × 8 / 32 = 7.5. Both ends have the
            // same height, so the line is level.
            QCOMPARE(level->at(0).y(), 7.5);
            QCOMPARE(level->at(1).y(), 7.5);
            // Drawn, it shows something.
            d.show();
            auto* view = d.findChild<QWidget*>(QStringLiteral("grafico"));
            QVERIFY(view);
            // The same size as the image, so that the sampled pixels cover the whole view.
            view->resize(800, 500);
            QImage image(800, 500, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            view->render(&painter);
            painter.end();
            int coloured = 0;
            // Every fourth pixel each way gives 200 × 125 = 25000 samples; more than 500 of them,
            // 2%, must differ from the white fill.
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4)
                    coloured += image.pixelColor(x, y) != QColor(Qt::white);
            QVERIFY2(coloured > 500, "the chart draws nothing");

            QVERIFY(dialog->detailsText().contains(QStringLiteral("Test delle frequenze")));
            // Text left from before can't pass for the copy.
            QGuiApplication::clipboard()->clear();
            d.findChild<QPushButton*>(QStringLiteral("copia"))->click();
            // The copy follows the order of the statistics, not the sorting chosen in the table.
            QStringList lines;
            for (const std::string& l : numberStatsLines(expected))
                lines << QString::fromStdString(l);
            QCOMPARE(QGuiApplication::clipboard()->text(), lines.join('\n') + '\n');
            shown = true;
        }();
        d.findChild<QPushButton*>(QStringLiteral("chiudi"))->click();
        return d.result();
    });
    menu("ST14");
    QVERIFY(shown);
}

void TestToolsNumbers::missingOrEmptyArchive()
{
    // This must come before writeArchive: the window starts without an archive, and that is the
    // missing case.
    menu("ST14");
    QCOMPARE(dialogs_->texts(),
             QStringList{QStringLiteral("***  ATTENZIONE  *** l'archivio delle schedine vincenti non esiste")});
    writeArchive(" 0 \r\n");
    // The recorded texts add up, and the comparison below expects the new message alone.
    dialogs_->clear();
    menu("ST14");
    QCOMPARE(dialogs_->texts(),
             QStringList{QStringLiteral("***  ATTENZIONE  *** l'archivio delle schedine vincenti è vuoto")});
}

QTEST_MAIN(TestToolsNumbers)
#include "tst_tools_numbers.moc"
