// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/chartswindow.h"

#include "ui/filterpanel.h"
#include "ui/tools/toolparts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace trelivo {

namespace {

const QColor kInside(46, 139, 87);    // bars the panel lets through
const QColor kOutside(178, 34, 34);   // bars it rejects
const QColor kNoBounds(70, 110, 180); // bars of a count the panel has no bound for
const QColor kBand(255, 215, 0, 90);  // the band behind the bars let through

} // namespace

std::vector<std::pair<double, double>> bandRanges(const ChartData& d)
{
    std::vector<std::pair<double, double>> r;
    if (!d.hasBounds)
        return r;
    for (std::size_t i = 0; i < d.bars.size(); ++i) {
        if (!d.bars[i].inside)
            continue;
        const double from = static_cast<double>(i) - 0.5;
        if (!r.empty() && r.back().second == from)
            r.back().second += 1.0;
        else
            r.emplace_back(from, from + 1.0);
    }
    return r;
}

namespace {

// The chart's title: its subject, then what the panel's setting holds. A
// long setting (the list of allowed shapes) has a line of its own, so that
// the count after it is not cut off at the chart's edge.
QString chartTitle(const ChartData& d)
{
    QString share = QString::fromStdString(shareText(d)).toHtmlEscaped();
    const auto setting = static_cast<qsizetype>(QString::fromStdString(d.setting).toHtmlEscaped().size());
    if (d.hasBounds && setting > 40 && share.mid(setting, 2) == QLatin1String(": "))
        share = share.left(setting + 1) + QStringLiteral("<br>") + share.mid(setting + 2);
    return QString::fromStdString(d.title).toHtmlEscaped() + QStringLiteral("<br>") + share;
}

// What the bars count, beside the axis of counts: on one line, or on two
// split at the blank nearest the middle when it is long, so that it fits
// beside a chart half the window high.
QString countTitle(const ChartData& d)
{
    constexpr qsizetype kLine = 20;
    const QString text = QString::fromStdString(d.counted);
    if (text.size() <= kLine)
        return text.toHtmlEscaped();
    qsizetype best = -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char(' ') && (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2)))
            best = i;
    if (best < 0)
        return text.toHtmlEscaped();
    return text.left(best).toHtmlEscaped() + QStringLiteral("<br>") + text.mid(best + 1).toHtmlEscaped();
}

// A bar of a few coupons beside one of hundreds would be under a pixel
// high and vanish: each bar that counts something is drawn at least one
// pixel high, whatever the chart's size. The sets keep the counts they
// were given wherever that is already the case.
class LeastPixel : public QObject {
public:
    LeastPixel(QChart* chart, QValueAxis* y, std::vector<std::pair<QBarSet*, std::vector<qreal>>> sets)
        : QObject(chart), chart_(chart), y_(y), sets_(std::move(sets))
    {
        connect(chart, &QChart::plotAreaChanged, this, &LeastPixel::apply);
    }

private:
    void apply()
    {
        const qreal height = chart_->plotArea().height();
        if (height <= 0)
            return;
        const qreal pixel = (y_->max() - y_->min()) / height;
        for (auto& [set, counts] : sets_)
            for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
                const qreal c = counts[static_cast<std::size_t>(i)];
                const qreal shown = c > 0 ? std::max(c, pixel) : 0.0;
                if (set->at(i) != shown)
                    set->replace(i, shown);
            }
    }

    QChart* chart_;
    QValueAxis* y_;
    std::vector<std::pair<QBarSet*, std::vector<qreal>>> sets_;
};

} // namespace

QChart* newAnalysisChart(const ChartData& d)
{
    auto* chart = new QChart;
    chart->setTitle(chartTitle(d));

    QStringList labels;
    long long most = 0;
    auto* inside = new QBarSet(d.hasBounds ? QStringLiteral("entro i limiti") : QString::fromStdString(d.counted));
    auto* outside = new QBarSet(QStringLiteral("fuori dai limiti"));
    std::vector<qreal> insideCounts, outsideCounts;
    for (const ChartBar& b : d.bars) {
        labels << QString::fromStdString(b.label);
        const bool in = b.inside || !d.hasBounds;
        insideCounts.push_back(in ? static_cast<qreal>(b.count) : 0.0);
        outsideCounts.push_back(in ? 0.0 : static_cast<qreal>(b.count));
        *inside << insideCounts.back();
        *outside << outsideCounts.back();
        most = std::max(most, b.count);
    }
    inside->setColor(d.hasBounds ? kInside : kNoBounds);
    outside->setColor(kOutside);
    auto* y = new QValueAxis;
    setCountAxis(*y, most);
    const double top = y->max();
    y->setTitleText(countTitle(d));
    chart->addAxis(y, Qt::AlignLeft);

    // The band first, so that the bars are drawn over it; it has an axis of
    // its own along the bars, hidden, on which bar i stands at i.
    const auto bands = bandRanges(d);
    if (!bands.empty()) {
        auto* along = new QValueAxis;
        along->setRange(-0.5, static_cast<double>(d.bars.size()) - 0.5);
        along->setVisible(false);
        chart->addAxis(along, Qt::AlignBottom);
        for (const auto& [from, to] : bands) {
            auto* upper = new QLineSeries;
            upper->append(from, top);
            upper->append(to, top);
            auto* lower = new QLineSeries;
            lower->append(from, 0);
            lower->append(to, 0);
            auto* band = new QAreaSeries(upper, lower);
            // An area series does not own its two lines.
            upper->setParent(band);
            lower->setParent(band);
            band->setName(QStringLiteral("limiti del pannello"));
            band->setColor(kBand);
            band->setBorderColor(kBand.darker(150));
            chart->addSeries(band);
            band->attachAxis(along);
            band->attachAxis(y);
        }
    }

    auto* bars = new QStackedBarSeries;
    bars->append(inside);
    if (d.hasBounds)
        bars->append(outside);
    else
        delete outside;
    bars->setBarWidth(0.7);
    chart->addSeries(bars);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    x->setTruncateLabels(false);
    // Names of shapes do not fit side by side: they lean.
    if (std::any_of(labels.cbegin(), labels.cend(), [](const QString& l) { return l.size() > 5; }))
        x->setLabelsAngle(-40);
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    bars->attachAxis(y);

    // One legend entry for the band, whatever its pieces.
    bool first = true;
    for (QAbstractSeries* s : chart->series()) {
        if (s == bars)
            continue;
        for (QLegendMarker* m : chart->legend()->markers(s))
            m->setVisible(first);
        first = false;
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    std::vector<std::pair<QBarSet*, std::vector<qreal>>> sets{{inside, std::move(insideCounts)}};
    if (d.hasBounds)
        sets.emplace_back(outside, std::move(outsideCounts));
    new LeastPixel(chart, y, std::move(sets));
    return chart;
}

ChartsWindow::ChartsWindow(const AnalisiArchivio& analysis, const ArchiveCoupons& coupons, const FilterPanel& panel,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), analysis_(analysis), coupons_(coupons), panel_(panel)
{
    setObjectName(QStringLiteral("GraficiAnalisi"));
    setWindowTitle(QStringLiteral("GRAFICI ANALISI"));
    setAttribute(Qt::WA_DeleteOnClose);

    chooser_ = new QComboBox;
    chooser_->setObjectName(QStringLiteral("categoria"));
    for (int c = 0; c < kCategories; ++c)
        // Numbered from 1, as ESPORTA ANALISI numbers them.
        chooser_->addItem(QStringLiteral("%1  %2").arg(c + 1).arg(QString::fromLatin1(categoryName(c)).trimmed()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chooser_);
    for (std::size_t i = 0; i < views_.size(); ++i) {
        views_[i] = new QChartView;
        views_[i]->setObjectName(QStringLiteral("grafico%1").arg(i + 1));
        views_[i]->setRenderHint(QPainter::Antialiasing);
        views_[i]->setFocusPolicy(Qt::TabFocus);
        layout->addWidget(views_[i], 1);
        notes_[i] = new QLabel;
        notes_[i]->setObjectName(QStringLiteral("spiegazione%1").arg(i + 1));
        notes_[i]->setWordWrap(true);
        notes_[i]->setTextFormat(Qt::PlainText);
        layout->addWidget(notes_[i]);
    }
    connect(chooser_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(&panel_, &FilterPanel::settingsChanged, this, &ChartsWindow::refresh);
    resize(860, 760);
    // Smaller, the longest titles and axis titles would be cut short.
    setMinimumSize(760, 620);
    refresh();
}

void ChartsWindow::showCategory(int category) { chooser_->setCurrentIndex(category); }

void ChartsWindow::refresh()
{
    const std::span<const Column> coupons = coupons_ ? std::span<const Column>(*coupons_) : std::span<const Column>();
    shown_ = chartsOf(chooser_->currentIndex(), analysis_, coupons, panel_.settings());
    for (std::size_t i = 0; i < views_.size(); ++i) {
        QChart* old = views_[i]->chart();
        if (i < shown_.size()) {
            const ChartData& d = shown_[i];
            views_[i]->setChart(newAnalysisChart(d));
            views_[i]->show();
            // What a screen reader says of the chart: its title, then its bars.
            views_[i]->setAccessibleName(QString::fromStdString(d.title + ". " + shareText(d)));
            views_[i]->setAccessibleDescription(QString::fromStdString(barsText(d)));
            notes_[i]->setText(QString::fromStdString(d.explained));
            notes_[i]->setVisible(!d.explained.empty());
        } else {
            views_[i]->setChart(new QChart);
            views_[i]->hide();
            views_[i]->setAccessibleName(QString());
            views_[i]->setAccessibleDescription(QString());
            notes_[i]->hide();
        }
        delete old;
    }
}

} // namespace trelivo
