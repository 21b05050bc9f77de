// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/settings.h"
#include "ui/widgets.h"

#include <array>

namespace trelivo {

// The filter panel SSPanel4 "SELEZIONE  FILTRI" along the bottom of the
// window, with the ELABORA button SSCommand1, the 28 bound buttons
// FF(0)..FF(27) and the 8 run-shape boxes FFF(0)..FFF(7) on their
// sub-panels. Hidden until GIOCO.
//
// The panel owns `limitifiltri` and `formeammesse`: the buttons and boxes
// only show them, and a click is the only way to change them.
class FilterPanel : public SSPanel {
    Q_OBJECT

public:
    explicit FilterPanel(QWidget* parent = nullptr);

    SSCommand* elaboraButton() const { return elabora_; }
    SSCommand* boundButton(int i) const { return ff_.at(i); }
    SSCheck* shapeBox(int j) const { return fff_.at(j); }

    // What the filter chain reads, as the panel stands.
    const FilterSettings& settings() const { return settings_; }

    // Puts whole settings on the panel, each bound on its FF(i) and each flag
    // on its FFF(j), as the clicks that lead there would leave them. The
    // caller has checked them with firstUnshowableBound: the panel shows
    // what it is given.
    void setSettings(const FilterSettings& settings);

signals:
    // After every change of a bound or a shape, by a click or setSettings.
    void settingsChanged();

private:
    void buildBoundPanels();
    void buildShapePanels();
    // Click on FF(i): passofiltro, then the new value on the button.
    void boundClicked(int i);
    // Click on FFF(j): flag j follows the box.
    void shapeClicked(int j);

    SSCommand* elabora_;
    std::array<SSCommand*, kBounds> ff_{};
    std::array<SSCheck*, kShapes> fff_{};
    FilterSettings settings_;
};

} // namespace trelivo
