// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small pieces the tool dialogs share: table cells that sort by their
// number, a table copied as text, an axis of counts.

#include <QString>

class QTableWidget;
class QTableWidgetItem;
class QValueAxis;

namespace trelivo {

// A cell that shows `value` and sorts by it as a number.
QTableWidgetItem* numberItem(long long value);
// A cell that shows `text` ("51,3%") and sorts by `value` as a number.
QTableWidgetItem* valueItem(const QString& text, double value);
// A cell that shows `text`, aligned to the left, sorting by the text.
QTableWidgetItem* textItem(const QString& text);

// The table as the player sees it, in its current row order: the column
// headings, then one line per row, cells separated by a tab.
QString tableText(const QTableWidget& table);

// An axis of counts: from 0 a little past `most`, ticks on whole numbers.
void setCountAxis(QValueAxis& axis, long long most);

} // namespace trelivo
