// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/enumeration.h"
#include "ui/widgets.h"

#include <array>
#include <vector>

namespace trelivo {

// The number grid: the panel SSPanel1 "MIRALTO" with the 32 three-state
// boxes SSCheck1(0)..SSCheck1(31) over it; box i stands for number i + 1.
// Each box has three attributes: its marked flag and caption colour (on the
// box itself) and its state in `casella` (0 empty, 1 variable, 2 fixed).
// User clicks run the click cycle and keep the three in step; the program
// actions unmarkAll() and markBox() change the flag alone, so they can leave
// a box marked in the text colour, or unmarked in red or blue.
class NumberGrid : public SSPanel {
    Q_OBJECT

public:
    static constexpr int kBoxes = 32;
    enum class BoxColour { System, Red, Blue };

    explicit NumberGrid(QWidget* parent = nullptr);

    SSCheck* box(int i) const { return boxes_.at(i); }

    // State of box i in `casella`: 0, 1 or 2.
    int casella(int i) const { return casella_.at(i); }
    bool isMarked(int i) const;
    BoxColour colour(int i) const;

    // Number of marked boxes, whatever their colour.
    int markedCount() const;
    // The numbers (1..32) of the marked boxes, ascending.
    std::vector<int> markedNumbers() const;
    // Number of boxes whose state is s.
    int countState(int s) const;
    // The system the boxes' states make: the numbers (1..32) of the
    // variable boxes and of the fixed ones, ascending.
    SystemSigns signs() const;

    // REIMPOSTA: every box unmarked, in the text colour, state 0.
    void reimposta();

    // Program actions: they change the marked flag only, never the colour or
    // the state, and run no click cycle.
    void unmarkAll();
    void markBox(int i);

    static QColor red() { return QColor(0xFF, 0x00, 0x00); }
    static QColor blue() { return QColor(0x00, 0x00, 0xFF); }

signals:
    // A user click on box i, after its click cycle has run.
    void boxClicked(int i);
    // The states in `casella` may have changed: after a click cycle, and
    // after REIMPOSTA.
    void statesChanged();

private:
    void clickCycle(int i);
    void setBoxColour(int i, BoxColour c);

    std::array<SSCheck*, kBoxes> boxes_{};
    std::array<int, kBoxes> casella_{};
};

} // namespace trelivo
