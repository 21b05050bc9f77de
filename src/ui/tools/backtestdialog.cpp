// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/backtestdialog.h"

#include "stats/chancetext.h"
#include "stats/charts.h"
#include "ui/tools/toolparts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace trelivo {

namespace {

// Shows a finished backtest in two tables and a bar chart, and works out off the window's thread
// what pure chance would give. The constructor fills the tables and the chart from the backtest,
// then starts the chance job as its last step. The job's result comes back through
// chanceFinished(), which writes the comparison text and the chance column, until then filled with
// placeholders. Row numbers shown to the player count from 1, while indexes into the backtest and
// the archive count from 0.
QString categoryCaption(int c) { return QString::fromLatin1(categoryName(c)).trimmed(); }

// The second argument is the plain fraction beside the text: 3 of 12 gives 0.25. The cast keeps
// the division from being an integer one, and n = 0 gives 0.0 instead of a division by zero.
QTableWidgetItem* shareOf(long long x, long long n)
{
    return valueItem(QString::fromStdString(shareText(x, n)), n > 0 ? static_cast<double>(x) / n : 0.0);
}

// The table starts with sorting off, which the fill methods count on: they address rows by index
// and switch sorting on only when every cell is set.
QTableWidget* newTable(const QStringList& headings, int rows, const QString& name)
{
    auto* t = new QTableWidget(rows, static_cast<int>(headings.size()));
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headings);
    t->verticalHeader()->setVisible(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    return t;
}

} // namespace

QString backtestSummary(const Backtest& b) { return QString::fromStdString(backtestSummaryText(b)); }

namespace {

QString qt(const std::string& s) { return QString::fromStdString(s); }

// The columns of the category table.
enum CategoryColumn { NumberColumn, NameColumn, FirstColumn, FirstShare, AloneColumn, AloneShare, ChanceColumn };

} // namespace

// `coupons` must be the archive that `b` was computed from, since the verdicts refer to its
// coupons by index.
BacktestDialog::BacktestDialog(const Backtest& b, std::span<const Column> coupons, const FilterSettings& settings,
                               QWidget* parent)
    : QDialog(parent), result_(b)
{
    setObjectName(QStringLiteral("VerificaFiltri"));
    setWindowTitle(QStringLiteral("VERIFICA FILTRI SULL'ARCHIVIO"));

    summary_ = new QLabel(backtestSummary(b));
    summary_->setObjectName(QStringLiteral("riepilogo"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    categories_ = newTable({QStringLiteral("N."), QStringLiteral("CATEGORIA"), QStringLiteral("SCARTATE PER PRIME"),
                            QStringLiteral("%"), QStringLiteral("SCARTATE DA QUESTA (ANCHE CON ALTRE)"),
                            QStringLiteral("%"), QStringLiteral("PER PURO CASO %")},
                           kCategories, QStringLiteral("categorie"));
    fillCategories(b);
    coupons_ = newTable({QStringLiteral("SCHEDINA"), QStringLiteral("NUMERI"), QStringLiteral("ESITO"),
                         QStringLiteral("CATEGORIE CHE LA SCARTANO")},
                        b.judged, QStringLiteral("schedine"));
    fillCoupons(b, coupons);
    buildChart(b);

    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->addWidget(categories_);
    row->addWidget(chart_, 1);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("schede"));
    tabs_->addTab(page, QStringLiteral("CATEGORIE"));
    tabs_->addTab(coupons_, QStringLiteral("SCHEDINE"));

    auto* buttons = new QDialogButtonBox;
    QPushButton* copia = buttons->addButton(QStringLiteral("COPIA"), QDialogButtonBox::ActionRole);
    copia->setObjectName(QStringLiteral("copia"));
    QPushButton* chiudi = buttons->addButton(QStringLiteral("CHIUDI"), QDialogButtonBox::RejectRole);
    chiudi->setObjectName(QStringLiteral("chiudi"));
    connect(copia, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(copyText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    chance_ = new QLabel;
    chance_->setObjectName(QStringLiteral("caso"));
    chance_->setWordWrap(true);
    chance_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("avanzamento"));
    annulla_ = new QPushButton(QStringLiteral("ANNULLA"));
    annulla_->setObjectName(QStringLiteral("annulla"));
    // The job keeps plain pointers to the bar and the button, so both are created before it.
    job_ = std::make_unique<BackgroundJob<std::optional<ChanceLevels>>>(progress_, annulla_);
    connect(annulla_, &QPushButton::clicked, this, [this] {
        // stop() waits for the work to end and drops its result, so chanceFinished() does not run
        // afterwards and the chance column keeps its "...". chanceDone() is emitted here so that a
        // listener learns of the end in this case too.
        job_->stop();
        chance_->setText(QStringLiteral("calcolo di quanto dà il puro caso annullato: le altre cifre restano "
                                        "quelle della verifica"));
        emit chanceDone();
    });
    auto* chanceRow = new QHBoxLayout;
    chanceRow->addWidget(progress_, 1);
    chanceRow->addWidget(annulla_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(chance_);
    layout->addLayout(chanceRow);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buttons);
    resize(1000, 760);
    // Comes last because the job uses the label, the bar, the button and the category table. The
    // result is delivered through the event loop, so it cannot arrive before the constructor has
    // returned.
    startChance(coupons, settings);
}

// The job is a member, so it goes before the base class deletes the child widgets: its destructor
// cancels the work, waits for it and hides the bar and the button, which still exist then.
BacktestDialog::~BacktestDialog() = default;

void BacktestDialog::startChance(std::span<const Column> coupons, const FilterSettings& settings)
{
    // With no coupon judged there is nothing to compare: no job starts and chanceDone() is not
    // emitted. The bar and the button are hidden here because only a job that ran would hide them.
    if (result_.judged == 0) {
        progress_->hide();
        annulla_->hide();
        return;
    }
    chance_->setText(QStringLiteral("calcolo di quanto darebbe il puro caso..."));
    // The lambda owns copies of the archive and the settings, because the work goes on in another
    // thread after the caller's span and reference may have ended. The total of 1000 matches the
    // thousandths that chanceWork() reports: step 3 of 12 stores 250, and the bar stands at 250.
    job_->start(
        [archive = std::vector<Column>(coupons.begin(), coupons.end()), settings](
            const std::shared_ptr<JobState>& state) { return backtestChance(settings, archive, chanceWork(state)); },
        1000, [this](const std::optional<ChanceLevels>& levels) { chanceFinished(levels); });
}

void BacktestDialog::chanceFinished(const std::optional<ChanceLevels>& levels)
{
    if (!levels)
        return;
    const ChanceComparison c = compareWithChance(result_.passed, result_.judged, *levels);
    chance_->setText(qt(chanceText(c)));
    // With sorting on, setting a cell in the sorted column could move its row at once, and the
    // loop would then miss some rows and visit others twice.
    categories_->setSortingEnabled(false);
    for (int r = 0; r < categories_->rowCount(); ++r) {
        // The player may have sorted the table meanwhile, so the row index says nothing about the
        // category; the number in the first column does: 1 stands for index 0.
        const int category = categories_->item(r, NumberColumn)->data(Qt::DisplayRole).toInt() - 1;
        const double share = levels->alone[static_cast<std::size_t>(category)];
        categories_->setItem(r, ChanceColumn, valueItem(qt(shareText(share)), share));
    }
    // Switching sorting on again also sorts the rows at once by the column and order in force, now
    // with the new values.
    categories_->setSortingEnabled(true);
    emit chanceDone();
}

QString BacktestDialog::summary() const { return summary_->text(); }

QString BacktestDialog::chanceSummary() const { return chance_->text(); }

QString BacktestDialog::copyText() const
{
    // Index 0 is CATEGORIE, the first tab added; the copy holds the table in view, below both
    // summaries.
    const QTableWidget& t = tabs_->currentIndex() == 0 ? *categories_ : *coupons_;
    return summary() + QStringLiteral("\n") + chanceSummary() + QStringLiteral("\n\n") + tableText(t);
}

void BacktestDialog::fillCategories(const Backtest& b)
{
    // Sorting is still off, so row c holds category c throughout the loop.
    for (int c = 0; c < kCategories; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // Numbered from 1, as ESPORTA ANALISI numbers them.
        categories_->setItem(c, 0, numberItem(c + 1));
        categories_->setItem(c, 1, textItem(categoryCaption(c)));
        categories_->setItem(c, 2, numberItem(b.first[i]));
        categories_->setItem(c, 3, shareOf(b.first[i], b.judged));
        categories_->setItem(c, 4, numberItem(b.alone[i]));
        categories_->setItem(c, 5, shareOf(b.alone[i], b.judged));
        // Filled in once the chance levels are known.
        categories_->setItem(c, 6, valueItem(QStringLiteral("..."), -1));
    }
    // Sorting first: the headings then make room for the sort arrow.
    categories_->setSortingEnabled(true);
    categories_->sortByColumn(0, Qt::AscendingOrder);
    categories_->resizeColumnsToContents();
    // The width counts the scroll bar even when it is not shown, so that its appearance does not
    // hide part of the last column. Being fixed, it leaves any extra room to the chart.
    int width = categories_->verticalScrollBar()->sizeHint().width() + 2 * categories_->frameWidth();
    for (int c = 0; c < categories_->columnCount(); ++c)
        width += categories_->columnWidth(c);
    categories_->setFixedWidth(width);
}

void BacktestDialog::fillCoupons(const Backtest& b, std::span<const Column> coupons)
{
    int r = 0;
    // Each verdict takes the next row, so the table, made with b.judged rows, needs one row for
    // each verdict.
    for (const BacktestVerdict& v : b.verdicts) {
        QStringList numbers;
        for (int n : coupons[static_cast<std::size_t>(v.coupon)])
            numbers << QString::number(n);
        // Every category that rejects the coupon is listed, not just the one named as the outcome
        // in the column before.
        QStringList alone;
        for (int c = 0; c < kCategories; ++c)
            if (v.rejectedBy(c))
                alone << categoryCaption(c);
        // v.category is turned into a name only for a rejected coupon.
        QString verdict = v.accepted() ? QStringLiteral("accettata") : categoryCaption(v.category);
        // conf.totale names the earlier coupon that decided it.
        if (v.category == ConfTotale)
            verdict += QStringLiteral(" (con la schedina %1)").arg(v.archiveCoupon + 1);
        coupons_->setItem(r, 0, numberItem(v.coupon + 1));
        coupons_->setItem(r, 1, textItem(numbers.join(QLatin1Char(' '))));
        coupons_->setItem(r, 2, textItem(verdict));
        coupons_->setItem(r, 3, textItem(alone.join(QStringLiteral(", "))));
        ++r;
    }
    coupons_->setSortingEnabled(true);
    coupons_->sortByColumn(0, Qt::AscendingOrder);
    coupons_->resizeColumnsToContents();
    coupons_->horizontalHeader()->setStretchLastSection(true);
}

void BacktestDialog::buildChart(const Backtest& b)
{
    auto* set = new QBarSet(QStringLiteral("schedine scartate da questa categoria (anche con altre)"));
    QStringList names;
    // Category 0 at the top: a horizontal bar chart draws its first bar at
    // the bottom.
    int most = 0;
    // Bars and labels are appended in the same pass, so they stay paired: the last category comes
    // first, at the bottom, and the label numbered 1 comes last, at the top.
    for (int c = kCategories - 1; c >= 0; --c) {
        const int n = b.alone[static_cast<std::size_t>(c)];
        *set << n;
        most = std::max(most, n);
        names << QStringLiteral("%1 %2").arg(c + 1).arg(categoryCaption(c));
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setBarWidth(0.8);

    auto* chart = new QChart;
    // The series joins the chart before any axis is attached, and each axis is added to the chart
    // before attachAxis(); Qt attaches only an axis and a series that belong to the same chart.
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("scartate da questa categoria (anche con altre), su %1 schedine").arg(b.judged));
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->hide();
    auto* axis = new QBarCategoryAxis;
    axis->append(names);
    QFont small = axis->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    axis->setLabelsFont(small);
    axis->setTruncateLabels(false);
    chart->addAxis(axis, Qt::AlignLeft);
    series->attachAxis(axis);
    auto* counts = new QValueAxis;
    setCountAxis(*counts, most);
    chart->addAxis(counts, Qt::AlignBottom);
    series->attachAxis(counts);

    // The view takes ownership of the chart, which already owns its series and axes.
    chart_ = new QChartView(chart);
    chart_->setObjectName(QStringLiteral("grafico"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(380, 520);
}

} // namespace trelivo
