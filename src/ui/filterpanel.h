#pragma once

#include "ui/widgets.h"

namespace trelivo {

// The filter panel SSPanel4 "SELEZIONE  FILTRI" along the bottom of the
// window, with the ELABORA button SSCommand1. Hidden until GIOCO.
class FilterPanel : public SSPanel {
    Q_OBJECT

public:
    explicit FilterPanel(QWidget* parent = nullptr);

    SSCommand* elaboraButton() const { return elabora_; }

private:
    SSCommand* elabora_;
};

} // namespace trelivo
