// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/numbersdialog.h"

#include "ui/tools/toolparts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace trelivo {

namespace {

// A cell that shows its text and sorts by a number.
class SortedItem : public QTableWidgetItem {
public:
    // The text is made for reading and the number is kept apart, because sorting the shown strings
    // would put "10" before "9".
    SortedItem(const QString& text, double key) : QTableWidgetItem(text), key_(key)
    {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFlags(flags() & ~Qt::ItemIsEditable);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        // Two cells of this kind compare by key; against a plain item, which has no key, the order
        // falls back to Qt's comparison of the data.
        if (const auto* o = dynamic_cast<const SortedItem*>(&other))
            return key_ < o->key_;
        return QTableWidgetItem::operator<(other);
    }

private:
    double key_;
};

// The number each column sorts by.
std::array<double, 9> sortKeys(const NumberRow& r)
{
    // The order must match the columns of numberHeadings() and numberCells(), since the
    // constructor pairs cell c with keys[c] and nothing checks the bounds: a column added there
    // needs its key here, at the same position.
    return {double(r.number), double(r.drawn),        r.share,         r.expected,          double(r.delay),
            r.delayChance,    double(r.longestDelay), r.longestChance, r.anyLongestChance.p};
}

// Newlines go only between the lines, so the last one ends without any.
QString joined(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// The caller owns the returned chart until it passes it on; the series and axes added below belong
// to the chart, and the bar set to its series.
QChart* newFrequencyChart(const NumberStats& stats)
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("USCITE DI OGNI NUMERO IN %1 SCHEDINE").arg(stats.coupons));
    auto* set = new QBarSet(QStringLiteral("uscite"));
    QStringList labels;
    long long most = 0;
    for (const NumberRow& r : stats.numbers) {
        *set << r.drawn;
        labels << QString::number(r.number);
        most = std::max<long long>(most, r.drawn);
    }
    // One level stands for all the bars, taken from the first row, so the statistics must hold at
    // least one number.
    const double expected = stats.numbers[0].expected;
    auto* bars = new QBarSeries;
    bars->append(set);
    chart->addSeries(bars);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    auto* y = new QValueAxis;
    // The axis has to hold both the tallest bar and the level, which may lie above every bar. With
    // bars up to 24 and 24.3 expected, 25 is passed on and setCountAxis() makes the axis run from
    // 0 to 30 in steps of 10.
    setCountAxis(*y, std::max<long long>(most, std::llround(std::ceil(expected))));
    y->setTitleText(QStringLiteral("uscite"));
    chart->addAxis(y, Qt::AlignLeft);
    // A series can be attached only to an axis of the same chart, so this follows addSeries() and
    // addAxis().
    bars->attachAxis(x);
    bars->attachAxis(y);
    // The expected level across the bars, on an axis of its own along them
    // (hidden), on which bar i stands at i.
    auto* along = new QValueAxis;
    // Half a category is left on either side of the first and last bar: for 32 numbers the range
    // is -0.5 to 31.5, and the two points of the level at those ends draw it over the full width.
    along->setRange(-0.5, kNumbers - 0.5);
    along->setVisible(false);
    chart->addAxis(along, Qt::AlignBottom);
    auto* level = new QLineSeries;
    // QString::number() writes a decimal point whatever the locale, hence the change to a comma.
    level->setName(QStringLiteral("attese per un'estrazione regolare: %1")
                       .arg(QString::number(expected, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','))));
    level->append(-0.5, expected);
    level->append(kNumbers - 0.5, expected);
    QPen pen(QColor(178, 34, 34));
    pen.setWidth(2);
    level->setPen(pen);
    chart->addSeries(level);
    level->attachAxis(along);
    // Sharing the bars' vertical axis is what makes the level comparable with their heights.
    level->attachAxis(y);
    return chart;
}

// The argument is moved into stats_ at once, so everything below must read stats_ and not the
// parameter.
NumbersDialog::NumbersDialog(NumberStats stats, QWidget* parent) : QDialog(parent), stats_(std::move(stats))
{
    setObjectName(QStringLiteral("StatisticheNumeri"));
    setWindowTitle(QStringLiteral("STATISTICHE NUMERI"));

    const std::vector<std::string> headings = numberHeadings();
    table_ = new QTableWidget(kNumbers, int(headings.size()));
    table_->setObjectName(QStringLiteral("numeri"));
    QStringList titles;
    for (const std::string& h : headings)
        titles << QString::fromStdString(h);
    table_->setHorizontalHeaderLabels(titles);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < kNumbers; ++i) {
        const NumberRow& r = stats_.numbers[std::size_t(i)];
        const std::vector<std::string> cells = numberCells(r, stats_.coupons);
        const std::array<double, 9> keys = sortKeys(r);
        for (std::size_t c = 0; c < cells.size(); ++c)
            table_->setItem(i, int(c), new SortedItem(QString::fromStdString(cells[c]), keys[c]));
    }
    // Sorting is turned on only when the table is full: with it on, setItem() could move the row
    // just written, and the following cells of the same number would land in another row.
    table_->setSortingEnabled(true);
    table_->sortByColumn(0, Qt::AscendingOrder);
    table_->resizeColumnsToContents();

    details_ = new QPlainTextEdit;
    details_->setObjectName(QStringLiteral("dettagli"));
    details_->setReadOnly(true);
    details_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    details_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Below the table: what the table's columns mean, the delays, the pairs
    // and the test, as COPIA copies them.
    details_->setPlainText(joined(numberStatsNotes(stats_)));

    chart_ = newFrequencyChart(stats_);
    auto* view = new QChartView(chart_);
    view->setObjectName(QStringLiteral("grafico"));
    view->setRenderHint(QPainter::Antialiasing);

    auto* tabs = new QTabWidget;
    auto* numbers = new QWidget;
    auto* numbersLayout = new QVBoxLayout(numbers);
    auto* heading = new QLabel(joined(numberStatsIntro(stats_)));
    heading->setObjectName(QStringLiteral("intestazione"));
    heading->setWordWrap(true);
    numbersLayout->addWidget(heading);
    numbersLayout->addWidget(table_, 3);
    numbersLayout->addWidget(details_, 2);
    tabs->addTab(numbers, QStringLiteral("NUMERI"));
    tabs->addTab(view, QStringLiteral("GRAFICO"));

    auto* buttons = new QDialogButtonBox;
    auto* copy = new QPushButton(QStringLiteral("COPIA"));
    copy->setObjectName(QStringLiteral("copia"));
    // Without auto-default on either button, Enter does not press COPIA or CHIUDI by chance.
    copy->setAutoDefault(false);
    buttons->addButton(copy, QDialogButtonBox::ActionRole);
    auto* close = new QPushButton(QStringLiteral("CHIUDI"));
    close->setObjectName(QStringLiteral("chiudi"));
    close->setAutoDefault(false);
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    // The text is built from stats_ at each click, so the order the player sorted the table in
    // does not change what is copied.
    connect(copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(copiedText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);
    resize(980, 720);
}

QString NumbersDialog::copiedText() const { return joined(numberStatsLines(stats_)) + QLatin1Char('\n'); }

QString NumbersDialog::detailsText() const { return details_->toPlainText(); }

} // namespace trelivo
