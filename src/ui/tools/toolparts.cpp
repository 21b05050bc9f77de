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
    // The step of the ticks: 1, 2 or 5 times a power of ten, about five of
    // them up to the top.
    const long long wanted = std::max<long long>(1, most / 5);
    long long step = 1;
    while (step * 10 <= wanted)
        step *= 10;
    if (step * 5 <= wanted)
        step *= 5;
    else if (step * 2 <= wanted)
        step *= 2;
    const long long ticks = most / step + 1;
    axis.setRange(0, static_cast<double>(ticks * step));
    axis.setTickCount(static_cast<int>(ticks) + 1);
    axis.setLabelFormat(QStringLiteral("%d"));
}

} // namespace trelivo
