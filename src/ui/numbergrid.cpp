// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/numbergrid.h"

namespace trelivo {

NumberGrid::NumberGrid(QWidget* parent) : SSPanel(QStringLiteral("MIRALTO"), parent)
{
    setObjectName(QStringLiteral("SSPanel1"));
    setCaptionColor(QColor(0x80, 0x40, 0x00));
    placeTwips(this, 0, 0, 1455, 4215);

    // The panel stands at the window's origin, so the boxes' window
    // positions are also their positions in the panel.
    for (int i = 0; i < kBoxes; ++i) {
        auto* b = new SSCheck(QString::number(i + 1), this);
        b->setObjectName(QStringLiteral("SSCheck1(%1)").arg(i));
        placeTwips(b, i < 16 ? 120 : 720, 240 + 240 * (i % 16), 495, 255);
        connect(b, &SSCheck::clicked, this, [this, i] {
            clickCycle(i);
            emit boxClicked(i);
            emit statesChanged();
        });
        boxes_[i] = b;
    }
}

bool NumberGrid::isMarked(int i) const { return boxes_.at(i)->checkState() == Qt::Checked; }

NumberGrid::BoxColour NumberGrid::colour(int i) const
{
    const QColor c = boxes_.at(i)->captionColor();
    if (c == red())
        return BoxColour::Red;
    if (c == blue())
        return BoxColour::Blue;
    return BoxColour::System;
}

void NumberGrid::setBoxColour(int i, BoxColour c)
{
    boxes_[i]->setCaptionColor(c == BoxColour::Red ? red() : c == BoxColour::Blue ? blue() : systemTextColor());
    // A screen reader tells the colour too: the tick alone does not say
    // whether a sign is variable or fixed.
    boxes_[i]->setAccessibleDescription(c == BoxColour::Red    ? QStringLiteral("rosso, segno variabile")
                                        : c == BoxColour::Blue ? QStringLiteral("blu, segno fisso")
                                                               : QString());
}

int NumberGrid::markedCount() const
{
    int n = 0;
    for (int i = 0; i < kBoxes; ++i)
        n += isMarked(i);
    return n;
}

std::vector<int> NumberGrid::markedNumbers() const
{
    std::vector<int> v;
    for (int i = 0; i < kBoxes; ++i)
        if (isMarked(i))
            v.push_back(i + 1);
    return v;
}

SystemSigns NumberGrid::signs() const
{
    SystemSigns signs;
    for (int i = 0; i < kBoxes; ++i) {
        if (casella(i) == 1)
            signs.variable.push_back(i + 1);
        else if (casella(i) == 2)
            signs.fixed.push_back(i + 1);
    }
    return signs;
}

int NumberGrid::countState(int s) const
{
    int n = 0;
    for (int v : casella_)
        n += v == s;
    return n;
}

// The box has already toggled its flag; the first rule that fits the new
// attributes is carried out. Rules 3 and 5 leave the box as the toggle made
// it, so a box left marked in the text colour by a program action goes
// unmarked, and one left unmarked in red goes marked red.
void NumberGrid::clickCycle(int i)
{
    const bool marked = isMarked(i);
    const BoxColour c = colour(i);
    int& state = casella_[i];

    if (marked && c == BoxColour::System && (state == 0 || state == 1)) {
        state = 1;
        setBoxColour(i, BoxColour::Red);
    } else if (!marked && c == BoxColour::Red) {
        setBoxColour(i, BoxColour::Blue);
        state = 2;
        boxes_[i]->setCheckState(Qt::Checked);
    } else if (marked && state == 2) {
        // unchanged
    } else if (!marked && c == BoxColour::Blue) {
        state = 0;
        setBoxColour(i, BoxColour::System);
        boxes_[i]->setCaption(QString::number(i + 1));
    }
}

void NumberGrid::reimposta()
{
    for (int i = 0; i < kBoxes; ++i) {
        boxes_[i]->setCheckState(Qt::Unchecked);
        setBoxColour(i, BoxColour::System);
        casella_[i] = 0;
    }
    emit statesChanged();
}

void NumberGrid::unmarkAll()
{
    for (SSCheck* b : boxes_)
        b->setCheckState(Qt::Unchecked);
}

void NumberGrid::markBox(int i)
{
    if (i >= 0 && i < kBoxes)
        boxes_[i]->setCheckState(Qt::Checked);
}

} // namespace trelivo
