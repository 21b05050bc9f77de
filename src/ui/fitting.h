// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Captions that always fit their control. A control that shows a number
// shrinks its font until the whole caption fits, down to a readable
// minimum; only past that minimum is the caption cut short with "…", and
// the whole text is then its tooltip and accessible description. The
// window's uniform scaling (uniformscale.h) tells each of them its scale.

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <optional>

namespace trelivo {

// The smallest font a caption shrinks to, as a share of the font the layout
// gives it: 8.25 points become 6.2 at the design size.
constexpr qreal kMinimumFontShare = 0.75;

// A control whose caption is fitted.
class CaptionFit {
public:
    virtual ~CaptionFit() = default;
    // The window is laid out `scale` times its design size; a font the
    // control has of its own grows with it (an inherited one grows anyway).
    virtual void setScale(qreal scale) = 0;
    // Fits the current caption into the current size again.
    virtual void refit() = 0;
};

// The largest font, from `base` down to kMinimumFontShare of its size in
// steps of a quarter point, in which `text` takes at most `width` pixels;
// `fits` says whether it does in the last one.
QFont fittedFont(const QFont& base, const QString& text, int width, bool* fits = nullptr);

// `base` at `scale` times its size.
QFont scaledFont(const QFont& base, qreal scale);

// How one control's caption was last fitted: the text, and whether it was
// cut short. The control keeps one and calls fit() whenever its size, font
// or caption changes.
class FittedCaption {
public:
    // Gives `control` the font fitted from `base` to `width` for `text`; a
    // caption cut short becomes the control's tooltip and accessible
    // description, which are taken back once it fits again. Repaints.
    void fit(QWidget& control, const QString& text, const QFont& base, int width);
    // Whether `text` is not the caption last fitted (set since then).
    bool isStale(const QString& text) const { return text != fitted_; }
    bool isElided() const { return elided_; }

private:
    bool elided_ = false;
    bool ownTip_ = false;
    QString fitted_;
};

// A plain-text label whose caption is fitted.
class FitLabel : public QLabel, public CaptionFit {
    Q_OBJECT

public:
    explicit FitLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // A font of the label's own at the design size, in place of its parent's.
    void setDesignFont(const QFont& font);
    void setCaption(const QString& text);

    void setScale(qreal scale) override;
    void refit() override;

    // The width the caption may take: the contents less margins and indent.
    int captionWidth() const;
    bool isElided() const { return caption_.isElided(); }
    // The font the layout gives the label, before it is fitted.
    QFont baseFont() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QFont> designFont_;
    qreal scale_ = 1.0;
    FittedCaption caption_;
};

// A list box whose entries fit its width beside the vertical scroll bar,
// never behind it: its font is fitted to the widest entry it is made for,
// there is no horizontal scroll bar, and an entry wider still (none of the
// program's) carries its whole text as tooltip.
class FitList : public QListWidget, public CaptionFit {
    Q_OBJECT

public:
    explicit FitList(QWidget* parent = nullptr);

    // The widest entries the list is made for; the font fits the widest.
    void setWidestEntries(const QStringList& texts);
    // Gives `item` its tooltip if its text is wider than an entry may be.
    void noteEntry(QListWidgetItem* item);

    void setScale(qreal scale) override;
    void refit() override;

    // The width an entry's text may take with the vertical scroll bar shown.
    int entryWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList widest_;
};

} // namespace trelivo
