// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/backtestdialog.h"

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
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace trelivo {

namespace {

QString categoryCaption(int c) { return QString::fromLatin1(categoryName(c)).trimmed(); }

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

QString backtestSummary(const Backtest& b)
{
    if (b.judged == 0)
        return QStringLiteral("nessuna schedina da giudicare");
    return QStringLiteral("schedine giudicate: %1 (dalla 2 alla %2, ognuna con l'archivio delle schedine "
                          "precedenti)\nla schedina vincente sarebbe stata tra le colonne accettate %3 %4 "
                          "su %1 (%5%)")
        .arg(b.judged)
        .arg(b.judged + 1)
        .arg(b.passed)
        .arg(b.passed == 1 ? QStringLiteral("volta") : QStringLiteral("volte"))
        .arg(percentuale(b.passed, b.judged));
}

BacktestDialog::BacktestDialog(const Backtest& b, std::span<const Column> coupons, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VerificaFiltri"));
    setWindowTitle(QStringLiteral("VERIFICA FILTRI SULL'ARCHIVIO"));

    summary_ = new QLabel(backtestSummary(b));
    summary_->setObjectName(QStringLiteral("riepilogo"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    categories_ = newTable({QStringLiteral("N."), QStringLiteral("CATEGORIA"), QStringLiteral("SCARTATE PER PRIME"),
                            QStringLiteral("%"), QStringLiteral("SCARTATE DA SOLA"), QStringLiteral("%")},
                           kCategories, QStringLiteral("categorie"));
    fillCategories(b);
    coupons_ = newTable({QStringLiteral("SCHEDINA"), QStringLiteral("NUMERI"), QStringLiteral("ESITO"),
                         QStringLiteral("SCARTATA DA SOLA DA")},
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

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buttons);
    resize(1000, 700);
}

QString BacktestDialog::summary() const { return summary_->text(); }

QString BacktestDialog::copyText() const
{
    const QTableWidget& t = tabs_->currentIndex() == 0 ? *categories_ : *coupons_;
    return summary() + QStringLiteral("\n\n") + tableText(t);
}

void BacktestDialog::fillCategories(const Backtest& b)
{
    for (int c = 0; c < kCategories; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // Numbered from 1, as ESPORTA ANALISI numbers them.
        categories_->setItem(c, 0, numberItem(c + 1));
        categories_->setItem(c, 1, textItem(categoryCaption(c)));
        categories_->setItem(c, 2, numberItem(b.first[i]));
        categories_->setItem(c, 3, numberItem(percentuale(b.first[i], b.judged)));
        categories_->setItem(c, 4, numberItem(b.alone[i]));
        categories_->setItem(c, 5, numberItem(percentuale(b.alone[i], b.judged)));
    }
    // Sorting first: the headings then make room for the sort arrow.
    categories_->setSortingEnabled(true);
    categories_->sortByColumn(0, Qt::AscendingOrder);
    categories_->resizeColumnsToContents();
    int width = categories_->verticalScrollBar()->sizeHint().width() + 2 * categories_->frameWidth();
    for (int c = 0; c < categories_->columnCount(); ++c)
        width += categories_->columnWidth(c);
    categories_->setFixedWidth(width);
}

void BacktestDialog::fillCoupons(const Backtest& b, std::span<const Column> coupons)
{
    int r = 0;
    for (const BacktestVerdict& v : b.verdicts) {
        QStringList numbers;
        for (int n : coupons[static_cast<std::size_t>(v.coupon)])
            numbers << QString::number(n);
        QStringList alone;
        for (int c = 0; c < kCategories; ++c)
            if (v.rejectedBy(c))
                alone << categoryCaption(c);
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
    auto* set = new QBarSet(QStringLiteral("schedine scartate da sola"));
    QStringList names;
    // Category 0 at the top: a horizontal bar chart draws its first bar at
    // the bottom.
    int most = 0;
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
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("scartate da sola, su %1 schedine").arg(b.judged));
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

    chart_ = new QChartView(chart);
    chart_->setObjectName(QStringLiteral("grafico"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(380, 520);
}

} // namespace trelivo
