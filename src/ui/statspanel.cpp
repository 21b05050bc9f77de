// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/statspanel.h"

#include "common/categories.h"

#include <QFont>
#include <QLabel>

namespace trelivo {

StatsPanel::StatsPanel(QWidget* parent) : SSPanel(QStringLiteral("ANALISI  STATISTICA  DEI  FILTRI"), parent)
{
    setObjectName(QStringLiteral("SSPanel3"));
    setCaptionColor(QColor(0x80, 0x00, 0x00));
    resize(twipsToPixels(4815), twipsToPixels(4695));

    // Times New Roman where the machine has it, else its metric twin.
    QFont serif;
    serif.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    serif.setPointSizeF(8.25);

    for (int i = 0; i < kCategories; ++i) {
        const int top = 360 + 360 * (i % 12);

        auto* name = new FitLabel(QString::fromLatin1(categoryName(i)), this);
        name->setObjectName(QStringLiteral("NomeFIL(%1)").arg(i));
        name->setTextFormat(Qt::PlainText);
        setColors(name, QColor(0xC0, 0x00, 0x00), threedGrey());
        placeTwips(name, i < 12 ? 360 : 2520, top, i == UnaTerna ? 855 : 975, 255);
        // The layout lets the caption reach a pixel into its result box; the
        // caption keeps a few pixels clear of it ("ALTRE CON.", "C.COL.PREC.").
        name->setContentsMargins(0, 0, 3, 0);
        if (i >= IntSing && i <= ConfTotale) // the interruptions to the comparisons
            name->setDesignFont(serif);
        names_[i] = name;

        auto* fil = new ClickLabel(QString(), this);
        fil->setObjectName(QStringLiteral("FIL(%1)").arg(i));
        setColors(fil, QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0xFF, 0xC0));
        fil->setFrameStyle(QFrame::Box | QFrame::Plain);
        fil->setLineWidth(1);
        placeTwips(fil, i < 12 ? 1320 : 3480, top, 975, 255);
        connect(fil, &ClickLabel::clicked, this, [this, i] { emit resultClicked(i); });
        results_[i] = fil;
    }
}

void StatsPanel::setResultText(int i, const QString& text)
{
    if (i >= 0 && i < kCategories)
        results_[i]->setCaption(text);
}

QString StatsPanel::resultText(int i) const { return i >= 0 && i < kCategories ? results_[i]->text() : QString(); }

} // namespace trelivo
