// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Our own stand-ins for the 3-D control pack: a panel with a caption, a
// check box, a command button, and a label that answers a click. Each
// exposes what a person sees to accessibility tools: the caption as its
// name, its role, the checked state of a box, a press action where it can
// be clicked.

#include "ui/fitting.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace trelivo {

// Grey of the 3-D controls, #C0C0C0.
QColor threedGrey();

// The desktop's colour for window text, where it can be read on the panels'
// fixed grey; under a dark desktop theme (light text) black, the colour a
// light desktop gives there.
QColor systemTextColor();

// How well a text colour reads on a background: the ratio of their
// relative luminances (1 to 21; 4.5 and more reads well).
double contrastRatio(const QColor& text, const QColor& background);

// Sets the twips geometry of a control: left, top, width, height are in
// twips and become pixels at 15 twips per pixel (integer division).
void placeTwips(QWidget* w, int left, int top, int width, int height);
constexpr int twipsToPixels(int twips) { return twips / 15; }

// A raised 3-D panel on grey with a caption drawn along its top edge.
// Controls placed over it hide what lies behind them.
class SSPanel : public QFrame {
    Q_OBJECT

public:
    explicit SSPanel(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    QColor captionColor() const { return captionColor_; }
    void setCaptionColor(const QColor& c);

    // Where the caption is drawn; top centre unless told otherwise.
    Qt::Alignment captionAlignment() const { return alignment_; }
    void setCaptionAlignment(Qt::Alignment a);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor captionColor_;
    Qt::Alignment alignment_ = Qt::AlignHCenter | Qt::AlignTop;
};

// A 3-D check box. A user click toggles the flag first and then emits
// clicked(); setChecked, setCheckState and setCaptionColor from the program
// emit no clicked(). It may hold the third (grey) state when the program
// sets it; a user click on it then checks it.
class IndicatorStyle;

class SSCheck : public QCheckBox {
    Q_OBJECT

public:
    explicit SSCheck(const QString& caption = QString(), QWidget* parent = nullptr);

    // The tick and the gap after it grow with the layout's scale, as the
    // box and its caption do.
    void setScale(qreal factor);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    QColor captionColor() const { return captionColor_; }
    void setCaptionColor(const QColor& c);

protected:
    // A user click only ever toggles between checked and unchecked.
    void nextCheckState() override;
    // A click anywhere on the box counts, not only on its tick and caption.
    bool hitButton(const QPoint& pos) const override;

private:
    QColor captionColor_;
    IndicatorStyle* indicatorStyle_;
};

// A 3-D command button whose caption and caption colour change at run time.
// Its caption is fitted (fitting.h).
class SSCommand : public QPushButton, public CaptionFit {
    Q_OBJECT

public:
    explicit SSCommand(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);

    QColor captionColor() const { return captionColor_; }
    void setCaptionColor(const QColor& c);

    void setScale(qreal) override { refit(); }
    void refit() override;
    // The width the caption may take inside the bevel.
    int captionWidth() const;
    bool isElided() const { return caption_.isElided(); }
    // The font the layout gives the button (its parent's), before it is fitted.
    QFont baseFont() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor captionColor_;
    FittedCaption caption_;
};

// A label that answers a left click (and the accessibility press action)
// with clicked(). It takes the focus with Tab or a click, shows it with a
// dotted frame, and Enter, Return or Space click it, so that what it opens
// is reached from the keyboard too.
class ClickLabel : public FitLabel {
    Q_OBJECT

public:
    explicit ClickLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // The same as a user click; used by the accessibility press action.
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
};

// Sets the text and background colours of a plain widget (label, list box).
void setColors(QWidget* w, const QColor& text, const QColor& background);

} // namespace trelivo
