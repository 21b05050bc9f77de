// SPDX-License-Identifier: GPL-3.0-or-later
// The window at any size: captions that always fit their controls, with the
// widest values an archive of 999 coupons and the largest system can give,
// and the whole layout grown uniformly with a larger window.

#include "sample_archive.h"
#include "window_test.h"

#include "archive/lines.h"

#include "ui/filterpanel.h"
#include "ui/fitting.h"
#include "ui/form1.h"
#include "ui/statspanel.h"
#include "ui/widgets.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <cmath>

using namespace trelivo;

namespace {

// The widest caption of each statistics label: zones of 999 coupons all in
// one zone, every count at 999, interruptions 7 a coupon, the widest sum
// band, extremes of two digits.
const char* const kWidestSummaries[kCategories] = {
    " 7992   100%%",  " 7992   100%%", " 7992   100%%", " 7992   100%%", " 999",          " 999",
    " 999     100%",  " 999     100%", " 999     100%", " 999     100%", " 999     100%", " 999     100%",
    " 999     100%",  " 999     100%", " 999     100%", " 6993",         " 6993",         " 6993  /  6993",
    " 7992  /  7992", " 160_170 999",  " 8   8",        " 100%",         " 8   8",        " 24   24",
};

// The widest rejection count: every column of the largest system.
const QString kWidestCount = QStringLiteral("10518300");

struct Design {
    QPointer<QWidget> widget;
    QRect geometry;
    QString name;
};

} // namespace

class TestLayout : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init()
    {
        openWindow(QStringLiteral("ARCHIVIO"), [] { QFAIL("the program must not end here"); });
    }
    void cleanup() { closeWindow(); }

    void widestCaptionsFit();
    void widestListLinesFit();
    void archivesOf999CouponsFit_data();
    void archivesOf999CouponsFit();
    void captionPastTheMinimumIsElided();
    void twiceTheDesignSize();
    void maximisedLayoutIsCentred();
    void darkThemeTextsReadable();
    void categoryNamesKeepClearOfTheirBoxes();

private:
    // Every control of the window, shown or not, with its geometry now.
    QList<Design> controls() const;
    // Every fitted caption fits its control in a font no smaller than the
    // minimum; `where` names the case in a failure.
    void checkCaptionsFit(const char* where);
    void showWidestCaptions();
    void resizeClient(QSize size);
};

QList<Design> TestLayout::controls() const
{
    QList<Design> all;
    for (QWidget* w : form_->centralWidget()->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !w->isWindow())
            all.append({w, w->geometry(), name});
    }
    return all;
}

// A font's size in its own unit, points or pixels.
static qreal sizeOf(const QFont& f) { return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize(); }

void TestLayout::checkCaptionsFit(const char* where)
{
    int checked = 0;
    for (QWidget* w : form_->centralWidget()->findChildren<QWidget*>()) {
        QString text;
        int width = 0;
        bool elided = false;
        qreal smallest = 0;
        if (auto* l = qobject_cast<FitLabel*>(w)) {
            text = l->text();
            width = l->captionWidth();
            elided = l->isElided();
            smallest = sizeOf(l->baseFont()) * kMinimumFontShare - 1e-6;
        } else if (auto* b = qobject_cast<SSCommand*>(w)) {
            text = b->text();
            width = b->captionWidth();
            elided = b->isElided();
            smallest = sizeOf(b->baseFont()) * kMinimumFontShare - 1e-6;
        } else {
            continue;
        }
        const QString what =
            QStringLiteral("%1: %2 '%3' at %4").arg(QLatin1String(where), w->objectName(), text).arg(sizeOf(w->font()));
        QVERIFY2(QFontMetrics(w->font()).horizontalAdvance(text) <= width, qPrintable(what));
        QVERIFY2(!elided, qPrintable(what));
        QVERIFY2(sizeOf(w->font()) >= smallest, qPrintable(what));
        ++checked;
    }
    QVERIFY2(checked >= 2 * kCategories + 1, where);
}

void TestLayout::showWidestCaptions()
{
    for (int i = 0; i < kCategories; ++i)
        form_->statsPanel()->setResultText(i, QString::fromLatin1(kWidestSummaries[i]));
    form_->filterPanel()->elaboraButton()->setCaption(QStringLiteral("10518300COL."));
}

// The window resized so that its client area is `size`.
void TestLayout::resizeClient(QSize size)
{
    form_->setWindowState(Qt::WindowNoState);
    form_->resize(size + (form_->size() - form_->centralWidget()->size()));
    QTRY_COMPARE(form_->centralWidget()->size(), size);
}

// Summaries and rejection counts, the name labels and ELABORA: each fits
// whole at the design size, and again in the maximised window.
void TestLayout::widestCaptionsFit()
{
    showAtDesignSize(*form_);
    showWidestCaptions();
    checkCaptionsFit("summaries at the design size");
    for (int i = 0; i < kCategories; ++i)
        form_->statsPanel()->setResultText(i, kWidestCount);
    checkCaptionsFit("rejection counts at the design size");

    form_->showMaximized();
    QTRY_VERIFY(form_->layoutScale() > 1.0);
    showWidestCaptions();
    checkCaptionsFit("summaries maximised");

    // A caption that fits in the design font keeps it.
    showAtDesignSize(*form_);
    form_->statsPanel()->setResultText(4, QStringLiteral(" 2"));
    QCOMPARE(form_->statsPanel()->resultLabel(4)->font().pointSizeF(), 8.25);
}

// 999 archive entries and the widest result lines: with the vertical scroll
// bar shown every line fits beside it, and there is no horizontal bar.
void TestLayout::widestListLinesFit()
{
    showAtDesignSize(*form_);
    QStringList lines;
    for (int n = 1; n <= 999; ++n) {
        const QLatin1String marker(n < 10 ? "___*" : n < 100 ? "__*" : "_*");
        lines << QStringLiteral("%1%2_25_26_27_28_29_30_31_32_").arg(n).arg(marker);
    }
    lines << QStringLiteral("500_*__25_26_27_28_29_30_31_32");
    for (int i = 0; i < lines.size(); ++i)
        form_->setListEntry(i, lines[i]);
    FitList* list = form_->list1();
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int room = list->viewport()->width() - 2 * margin;
    const QFontMetrics metrics(list->font());
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
    QVERIFY(list->font().pointSizeF() >= 8.25 * kMinimumFontShare);
    QVERIFY(list->item(998)->toolTip().isEmpty());
}

void TestLayout::archivesOf999CouponsFit_data()
{
    QTest::addColumn<std::vector<Column>>("coupons");
    QTest::newRow("drawn at random") << archive999();
    // One zone and one parity only, the same coupon every time: the largest
    // counts and percentages an archive can give.
    QTest::newRow("one coupon 999 times") << std::vector<Column>(999, Column{25, 26, 27, 28, 29, 30, 31, 32});
    QTest::newRow("even numbers only") << std::vector<Column>(999, Column{2, 4, 6, 8, 10, 12, 14, 16});
}

// The summaries of a real analysis and the listing of the archive, at the
// design size and maximised.
void TestLayout::archivesOf999CouponsFit()
{
    QFETCH(std::vector<Column>, coupons);
    writeArchive(archiveOf(coupons));
    showAtDesignSize(*form_);
    menu("FL1");
    menu("CS2");
    QCOMPARE(form_->listCount(), 999);
    QVERIFY(!form_->statsPanel()->resultText(0).isEmpty());
    checkCaptionsFit("analysis at the design size");
    FitList* list = form_->list1();
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int i = 0; i < list->count(); ++i)
        QVERIFY2(QFontMetrics(list->font()).horizontalAdvance(list->item(i)->text())
                     <= list->viewport()->width() - 2 * margin,
                 qPrintable(list->item(i)->text()));
    form_->showMaximized();
    QTRY_VERIFY(form_->layoutScale() > 1.0);
    checkCaptionsFit("analysis maximised");
}

// Beyond the smallest font a caption is cut short on screen, but the label
// keeps its text and gives it whole as tooltip and accessible description.
void TestLayout::captionPastTheMinimumIsElided()
{
    showAtDesignSize(*form_);
    StatsPanel* panel = form_->statsPanel();
    const QString wide = QStringLiteral(" 123456789012345678901234567890");
    panel->setResultText(7, wide);
    ClickLabel* label = panel->resultLabel(7);
    QVERIFY(label->isElided());
    QCOMPARE(label->text(), wide);
    QCOMPARE(label->toolTip(), wide);
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Description), wide);
    // The smallest quarter point at or above the minimum.
    QVERIFY(label->font().pointSizeF() >= 8.25 * kMinimumFontShare);
    QVERIFY(label->font().pointSizeF() < 8.25 * kMinimumFontShare + 0.25);

    panel->setResultText(7, QStringLiteral(" 12"));
    QVERIFY(!label->isElided());
    QVERIFY(label->toolTip().isEmpty());
    QVERIFY(label->accessibleDescription().isEmpty());
}

// At twice the design size every control stands at twice its design
// position and size, fonts are twice as large, and every caption fits.
void TestLayout::twiceTheDesignSize()
{
    triggerMenu(*form_, "TG1");
    form_->statsPanel()->show();
    form_->command4()->show();
    showAtDesignSize(*form_);
    const QList<Design> design = controls();
    QRect used;
    for (const Design& d : design)
        if (d.widget->parentWidget() == form_->centralWidget())
            used |= d.geometry;
    QCOMPARE(used.topLeft(), QPoint(0, 0));
    const qreal designFont = form_->centralWidget()->font().pointSizeF();
    // The ticks of a grid box and of a run-shape box, as the style draws them.
    auto tick = [this](const char* name) {
        auto* box = form_->findChild<QCheckBox*>(QLatin1String(name));
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box).size();
    };
    const QSize gridTick = tick("SSCheck1(0)");
    const QSize shapeTick = tick("FFF(0)");

    resizeClient(used.size() * 2);
    QCOMPARE(form_->layoutScale(), 2.0);
    QCOMPARE(tick("SSCheck1(0)"), gridTick * 2);
    QCOMPARE(tick("FFF(0)"), shapeTick * 2);
    for (const Design& d : design) {
        const QRect now = d.widget->geometry();
        const QRect want(d.geometry.topLeft() * 2, d.geometry.size() * 2);
        const bool close = std::abs(now.x() - want.x()) <= 1 && std::abs(now.y() - want.y()) <= 1
                           && std::abs(now.width() - want.width()) <= 1 && std::abs(now.height() - want.height()) <= 1;
        QVERIFY2(close, qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, not twice %6,%7 %8x%9")
                                       .arg(d.name)
                                       .arg(now.x())
                                       .arg(now.y())
                                       .arg(now.width())
                                       .arg(now.height())
                                       .arg(d.geometry.x())
                                       .arg(d.geometry.y())
                                       .arg(d.geometry.width())
                                       .arg(d.geometry.height())));
    }
    QCOMPARE(form_->centralWidget()->font().pointSizeF(), 2 * designFont);
    QCOMPARE(form_->statsPanel()->nameLabel(16)->font().pointSizeF(), 2 * 8.25);
    showWidestCaptions();
    checkCaptionsFit("twice the design size");

    // Back at the design size everything is where the design puts it.
    resizeClient(used.size());
    QCOMPARE(form_->layoutScale(), 1.0);
    for (const Design& d : design)
        QCOMPARE(d.widget->geometry(), d.geometry);
    QCOMPARE(form_->centralWidget()->font().pointSizeF(), designFont);
}

// A window wider than the design's proportions: the layout takes the whole
// height and stands in the middle of the width.
void TestLayout::maximisedLayoutIsCentred()
{
    showAtDesignSize(*form_);
    QWidget* grid = form_->findChild<QWidget*>(QStringLiteral("SSPanel1"));
    QWidget* stats = form_->statsPanel();
    const QSize design(stats->geometry().right() + 1, form_->filterPanel()->geometry().bottom() + 1);

    const QSize wide(design.width() * 3, design.height() * 2);
    resizeClient(wide);
    QCOMPARE(form_->layoutScale(), 2.0);
    QCOMPARE(grid->pos(), QPoint((wide.width() - 2 * design.width()) / 2, 0));
    QCOMPARE(stats->geometry().right() + 1, grid->x() + 2 * design.width());
    QCOMPARE(form_->filterPanel()->geometry().bottom() + 1, wide.height());

    // Smaller than the design: drawn at the design size from the top left.
    resizeClient(design - QSize(100, 50));
    QCOMPARE(form_->layoutScale(), 1.0);
    QCOMPARE(grid->pos(), QPoint(0, 0));
}

// Under a dark desktop theme (light texts, dark backgrounds) every text of
// the window reads on what is behind it: on the panels' fixed grey the
// texts that would follow the theme are dark.
void TestLayout::darkThemeTextsReadable()
{
    const QPalette light = QApplication::palette();
    QPalette dark;
    for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(0x35, 0x35, 0x35)},
                                       std::pair{QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE)},
                                       std::pair{QPalette::Base, QColor(0x2A, 0x2A, 0x2A)},
                                       std::pair{QPalette::Text, QColor(0xEE, 0xEE, 0xEE)},
                                       std::pair{QPalette::Button, QColor(0x45, 0x45, 0x45)},
                                       std::pair{QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE)}})
        dark.setColor(role, colour);
    QApplication::setPalette(dark);
    FakeDialogs boxes;
    FakePrinter printer;
    const std::unique_ptr<Form1> window = anotherWindow(boxes, printer, [] {});
    QApplication::setPalette(light);
    showWindow(*window);
    triggerMenu(*window, "TG1");
    window->statsPanel()->show();

    auto behind = [](const QWidget* w) {
        if (qobject_cast<const QPushButton*>(w))
            return w->palette().color(QPalette::Button);
        for (const QWidget* a = w; a; a = a->parentWidget())
            if (a->autoFillBackground())
                return a->palette().color(a->backgroundRole());
        return w->palette().color(QPalette::Window);
    };
    int checked = 0;
    for (const QWidget* w : window->centralWidget()->findChildren<QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<const QLabel*>(w))
            text = l->text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            text = b->text();
        if (text.trimmed().isEmpty() || !w->isVisibleTo(window.get()))
            continue;
        ++checked;
        const QColor fg = w->palette().color(w->foregroundRole());
        const QColor bg = behind(w);
        QVERIFY2(contrastRatio(fg, bg) >= 3.0, qPrintable(QStringLiteral("%1 \"%2\": %3 on %4")
                                                               .arg(w->objectName(), text, fg.name(), bg.name())));
    }
    QVERIFY(checked > 100);
    // The grid's numbers and the panels' captions, drawn by the program.
    for (const SSPanel* panel : window->findChildren<SSPanel*>())
        QVERIFY2(contrastRatio(panel->captionColor(), panel->palette().color(QPalette::Window)) >= 3.0,
                 qPrintable(panel->objectName()));
}

// Each category's caption ends short of its result box, at the design size
// and at twice it.
void TestLayout::categoryNamesKeepClearOfTheirBoxes()
{
    form_->statsPanel()->show();
    const QSize design = form_->centralWidget()->size();
    for (const int times : {1, 2}) {
        resizeClient(design * times);
        QCoreApplication::processEvents();
        for (int i = 0; i < kCategories; ++i) {
            auto* name = form_->findChild<QLabel*>(QStringLiteral("NomeFIL(%1)").arg(i));
            auto* box = form_->findChild<QWidget*>(QStringLiteral("FIL(%1)").arg(i));
            QVERIFY(name && box);
            const int ends = name->x() + name->contentsRect().left() + name->indent()
                             + QFontMetrics(name->font()).horizontalAdvance(name->text());
            QVERIFY2(ends < box->x() - 1, qPrintable(QStringLiteral("%1 at %2: ends at %3, its box begins at %4")
                                                         .arg(name->text())
                                                         .arg(times)
                                                         .arg(ends)
                                                         .arg(box->x())));
        }
    }
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
