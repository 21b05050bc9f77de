// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/toolparts.h"

#include <QStringList>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>

namespace trelivo {

QTableWidgetItem* numberItem(long long value)
{
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

namespace {

// Sorts by the number kept under Qt::UserRole, shows its own text.
class ValueItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override
    {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

} // namespace

QTableWidgetItem* valueItem(const QString& text, double value)
{
    auto* item = new ValueItem(text);
    item->setData(Qt::UserRole, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidgetItem* textItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QString tableText(const QTableWidget& table)
{
    QStringList lines;
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) {
        const QTableWidgetItem* h = table.horizontalHeaderItem(c);
        cells << (h ? h->text() : QString());
    }
    lines << cells.join(QLatin1Char('\t'));
    for (int r = 0; r < table.rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < table.columnCount(); ++c) {
            const QTableWidgetItem* item = table.item(r, c);
            cells << (item ? item->text() : QString());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void setCountAxis(QValueAxis& axis, long long most)
{
    // The step of the ticks: the smallest of 1, 2 or 5 times a power of ten
    // that passes `most` in at most five steps. More ticks do not fit beside
    // a chart half the window high, where the toolkit cuts their numbers
    // short to "...".
    constexpr long long kMostSteps = 5;
    long long step = 1;
    for (long long power = 1; most / step + 1 > kMostSteps; power *= 10)
        for (long long m : {1, 2, 5}) {
            step = m * power;
            if (most / step + 1 <= kMostSteps)
                break;
        }
    const long long ticks = most / step + 1;
    axis.setRange(0, static_cast<double>(ticks * step));
    axis.setTickCount(static_cast<int>(ticks) + 1);
    axis.setLabelFormat(QStringLiteral("%d"));
}

} // namespace trelivo
