// SPDX-License-Identifier: GPL-3.0-or-later
// The tool dialogs and the charts as they open on an archive of 999
// coupons: every heading, column, number and reason in sight, nothing cut
// short by the toolkit.

#include "tools_run.h"
#include "window_test.h"

#include "archive/lines.h"
#include "common/categories.h"
#include "sample_archive.h"
#include "ui/filterpanel.h"
#include "ui/tools/backtestdialog.h"
#include "ui/tools/chartswindow.h"
#include "ui/tools/proposaldialog.h"

#include <QApplication>
#include <QChartView>
#include <QDialog>
#include <QComboBox>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QtTest>

using namespace trelivo;

namespace {

// The dialog shown as the program shows it, laid out at its opening size.
void showDialog(QDialog& d)
{
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCoreApplication::processEvents();
}

int closeWith(QDialog& d, const char* button)
{
    if (auto* b = d.findChild<QPushButton*>(QLatin1String(button)))
        b->click();
    return d.result();
}

// Every column heading is as wide as its text and the sort arrow need.
void checkHeadings(const QTableWidget& t)
{
    const QHeaderView* h = t.horizontalHeader();
    for (int c = 0; c < t.columnCount(); ++c)
        QVERIFY2(h->sectionSize(c) >= h->sectionSizeHint(c),
                 qPrintable(QStringLiteral("%1: %2 is %3 wide, it needs %4")
                                .arg(t.objectName(), t.horizontalHeaderItem(c)->text())
                                .arg(h->sectionSize(c))
                                .arg(h->sectionSizeHint(c))));
}

// The texts the charts draw (titles, axis labels and titles, legend) that
// the toolkit shortened to "..." for want of room.
QStringList cutShort(const QChartView& view)
{
    QStringList cut;
    for (const QGraphicsItem* item : view.scene()->items()) {
        QString text;
        if (auto* t = dynamic_cast<const QGraphicsTextItem*>(item))
            text = t->toPlainText();
        else if (auto* s = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            text = s->text();
        if (item->isVisible() && (text.contains(QLatin1String("...")) || text.contains(QChar(0x2026))))
            cut << text;
    }
    return cut;
}

} // namespace

class TestToolsFit : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { closeWindow(); }

    void backtestHeadingsFit();
    void proposalShowsEveryColumn();
    void chartsCutNothingShort();
    void importShowsEveryReason();
    void closedDialogsAreGone();

private:
    // Every shape ticked on the filter panel: the longest list of shapes.
    void allowEveryShape();
};

void TestToolsFit::allowEveryShape()
{
    menu("TG1");
    for (int j = 0; j < kShapes; ++j)
        if (!form_->filterPanel()->shapeBox(j)->isChecked())
            click(QStringLiteral("FFF(%1)").arg(j));
}

void TestToolsFit::init()
{
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
    if (form_)
        writeArchive(archiveOf(archive999()));
}

void TestToolsFit::backtestHeadingsFit()
{
    bool shown = false;
    dialogs_->queueDialog([&](QDialog& d) {
        [&] {
            auto* dialog = qobject_cast<BacktestDialog*>(&d);
            QVERIFY(dialog);
            showDialog(d);
            checkHeadings(*dialog->categoryTable());
            checkHeadings(*dialog->couponTable());
            shown = true;
        }();
        return closeWith(d, "chiudi");
    });
    menu("ST7");
    QVERIFY(shown);
}

// The long lists of shapes do not push the proposed bounds out of sight:
// every column lies inside the table, and every cell's text fits its cell.
void TestToolsFit::proposalShowsEveryColumn()
{
    allowEveryShape();
    bool shown = false;
    dialogs_->queueInput(QStringLiteral("90"));
    dialogs_->queueDialog([&](QDialog& d) {
        [&] {
            auto* dialog = qobject_cast<ProposalDialog*>(&d);
            QVERIFY(dialog);
            showDialog(d);
            const QTableWidget& t = *dialog->table();
            int used = 0;
            for (int c = 0; c < t.columnCount(); ++c)
                used += t.columnWidth(c);
            QVERIFY2(used <= t.viewport()->width(), qPrintable(QString::number(used)));
            QVERIFY(!t.horizontalScrollBar()->isVisible());
            const int margin = t.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &t) + 1;
            const QFontMetrics metrics(t.font());
            for (int r = 0; r < t.rowCount(); ++r)
                for (int c = 0; c < t.columnCount(); ++c) {
                    const QString text = t.item(r, c)->text();
                    const QRect room(0, 0, t.columnWidth(c) - 2 * margin, t.rowHeight(r));
                    const QRect need = metrics.boundingRect(room.adjusted(0, 0, 0, 1000), Qt::TextWordWrap, text);
                    QVERIFY2(need.width() <= room.width() && need.height() <= room.height(), qPrintable(text));
                }
            shown = true;
        }();
        return closeWith(d, "annulla");
    });
    menu("ST9");
    QVERIFY(shown);
}

// Every category's charts, in the window as it opens: the numbers on the
// axes, the titles with their counts and the axis titles are drawn whole.
void TestToolsFit::chartsCutNothingShort()
{
    allowEveryShape();
    menu("FL1");
    menu("ST8");
    auto* charts = form_->findChild<ChartsWindow*>();
    QVERIFY(charts);
    QVERIFY(QTest::qWaitForWindowExposed(charts));
    for (int c = 0; c < kCategories; ++c) {
        charts->chooser()->setCurrentIndex(c);
        QCoreApplication::processEvents();
        for (const QChartView* view : charts->findChildren<QChartView*>())
            if (view->isVisible())
                QVERIFY2(cutShort(*view).isEmpty(),
                         qPrintable(QStringLiteral("%1: %2").arg(c).arg(cutShort(*view).join(QLatin1Char('|')))));
    }
}

// A refused line's reason comes after its text: it stays in sight without
// scrolling sideways.
void TestToolsFit::importShowsEveryReason()
{
    const QString draws = dir_->filePath(QStringLiteral("estrazioni.txt"));
    writeArchiveFile(draws, "01/02/2027 3 4 5 6 7 8 9 10\r\n"
                            "02/02/2027 estrazione rinviata per sciopero dei dipendenti della ricevitoria "
                            "centrale\r\n");
    dialogs_->queueFile(draws);
    bool shown = false;
    dialogs_->queueDialog([&](QDialog& d) {
        [&] {
            showDialog(d);
            auto* refused = d.findChild<QPlainTextEdit*>(QStringLiteral("righeScartate"));
            QVERIFY(refused);
            QVERIFY2(refused->toPlainText().endsWith(QStringLiteral("che non è né un numero né una data")),
                     qPrintable(refused->toPlainText()));
            QVERIFY(!refused->horizontalScrollBar()->isVisible());
            shown = true;
        }();
        return closeWith(d, "ANNULLA");
    });
    menu("ST1");
    QVERIFY(shown);
}

// A tool dialog closed is deleted: nothing of it stays among the program's
// windows, where a screen reader would still find it.
void TestToolsFit::closedDialogsAreGone()
{
    auto dialogsLeft = [] {
        QStringList left;
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<QDialog*>(w))
                left << w->objectName();
        return left;
    };
    const QString draws = dir_->filePath(QStringLiteral("estrazioni.txt"));
    writeArchiveFile(draws, "01/02/2027 3 4 5 6 7 8 9 10\r\n");
    dialogs_->queueFile(draws);
    dialogs_->queueDialog([&](QDialog& d) {
        showDialog(d);
        return closeWith(d, "ANNULLA");
    });
    menu("ST1");
    QVERIFY2(dialogsLeft().isEmpty(), qPrintable(dialogsLeft().join(QLatin1Char(','))));
    dialogs_->queueDialog([&](QDialog& d) {
        showDialog(d);
        return closeWith(d, "chiudi");
    });
    menu("ST7");
    QVERIFY2(dialogsLeft().isEmpty(), qPrintable(dialogsLeft().join(QLatin1Char(','))));
    QCOMPARE(dialogs_->unusedAnswers(), 0);
}

QTEST_MAIN(TestToolsFit)
#include "tst_tools_fit.moc"
