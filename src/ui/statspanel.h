// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/categories.h"
#include "ui/widgets.h"

#include <array>

class QLabel;

namespace trelivo {

// The statistics panel SSPanel3: per filter category i (0..23) a fixed name
// label and the result label FIL(i), which shows the last analysis' summary
// or the last run's rejection count and answers a click.
class StatsPanel : public SSPanel {
    Q_OBJECT

public:
    explicit StatsPanel(QWidget* parent = nullptr);

    void setResultText(int i, const QString& text);
    QString resultText(int i) const;

    ClickLabel* resultLabel(int i) const { return results_.at(i); }
    QLabel* nameLabel(int i) const { return names_.at(i); }

signals:
    void resultClicked(int i);

private:
    std::array<ClickLabel*, kCategories> results_{};
    std::array<QLabel*, kCategories> names_{};
};

} // namespace trelivo
