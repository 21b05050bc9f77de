#include "ui/filterpanel.h"

namespace trelivo {

FilterPanel::FilterPanel(QWidget* parent) : SSPanel(QStringLiteral("SELEZIONE  FILTRI"), parent)
{
    setObjectName(QStringLiteral("SSPanel4"));
    setCaptionColor(QColor(0x00, 0x00, 0x00));
    resize(twipsToPixels(9615), twipsToPixels(1455));

    elabora_ = new SSCommand(QStringLiteral("ELABORA"), this);
    elabora_->setObjectName(QStringLiteral("SSCommand1"));
    elabora_->setCaptionColor(QColor(0x00, 0x00, 0xFF));
    placeTwips(elabora_, 240, 120, 1095, 255);
}

} // namespace trelivo
