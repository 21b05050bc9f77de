// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fitting.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace trelivo {

// Fits captions and list entries to a width in pixels by choosing their font. scaledFont applies
// the window's scale to a design font, fittedFont shrinks a font until the text fits, and
// FittedCaption puts the result on a control and remembers whether the text was still too wide.
// FitLabel and FitList go through these steps again in refit, after a resize or a change of scale
// or content. Sizes stay in the unit the base font uses, points or pixels.
QFont scaledFont(const QFont& base, qreal scale)
{
    QFont f = base;
    if (base.pointSizeF() > 0)
        f.setPointSizeF(base.pointSizeF() * scale);
    else if (base.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::lround(base.pixelSize() * scale))));
    return f;
}

QFont fittedFont(const QFont& base, const QString& text, int width, bool* fits)
{
    QFont f = base;
    const bool points = base.pointSizeF() > 0;
    const qreal size = points ? base.pointSizeF() : base.pixelSize();
    const qreal smallest = size * kMinimumFontShare;
    const qreal step = points ? 0.25 : 1.0;
    bool ok = QFontMetrics(f).horizontalAdvance(text) <= width;
    // From 8.25 points the limit is 6.1875, so the sizes tried are 8.0, 7.75 and so on to 6.25;
    // from 10 pixels they are 9 and 8. The small tolerance keeps a size exactly at the limit from
    // being lost to rounding. If none fits, the last size tried is returned.
    for (qreal s = size - step; !ok && s >= smallest - 1e-9; s -= step) {
        if (points)
            f.setPointSizeF(s);
        else
            f.setPixelSize(int(s));
        ok = QFontMetrics(f).horizontalAdvance(text) <= width;
    }
    if (fits)
        *fits = ok;
    return f;
}

// ---------------------------------------------------------------- FitLabel

FitLabel::FitLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setTextFormat(Qt::PlainText); }

void FitLabel::setDesignFont(const QFont& font)
{
    designFont_ = font;
    refit();
}

void FitLabel::setCaption(const QString& text)
{
    setText(text);
    refit();
}

void FitLabel::setScale(qreal scale)
{
    scale_ = scale;
    refit();
}

QFont FitLabel::baseFont() const
{
    // The parent's font fills in what the design font leaves unset. Without a design font the
    // scale is not applied here, because the inherited font already grows with the window.
    if (designFont_)
        return scaledFont(designFont_->resolve(parentWidget() ? parentWidget()->font() : QFont()), scale_);
    return parentWidget() ? parentWidget()->font() : QFont();
}

int FitLabel::captionWidth() const
{
    int width = contentsRect().width() - 2 * margin();
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    if (h & (Qt::AlignLeft | Qt::AlignRight)) {
        // QLabel's own indent with a frame is half an "x" of its font; the
        // base font's is the larger, so the caption never reaches past it.
        int in = indent();
        // A negative indent means that QLabel works it out itself, so the same amount has to be
        // reserved here.
        if (in < 0)
            in = frameWidth() > 0 ? QFontMetrics(baseFont()).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        width -= in;
    }
    return width;
}

void FittedCaption::fit(QWidget& control, const QString& text, const QFont& base, int width)
{
    bool fits = true;
    const QFont f = fittedFont(base, text, width, &fits);
    fitted_ = text;
    // An equal font is still set when the control has none of its own; otherwise it would go on
    // following its parent's font unfitted.
    if (f != control.font() || !control.testAttribute(Qt::WA_SetFont))
        control.setFont(f);
    elided_ = !fits;
    if (elided_) {
        control.setToolTip(text);
        control.setAccessibleDescription(text);
        ownTip_ = true;
    } else if (ownTip_) {
        control.setToolTip(QString());
        control.setAccessibleDescription(QString());
        ownTip_ = false;
    }
    control.update();
}

// Fitting starts from the base font, not the current one, so a shrunk caption grows again when it
// gets more room.
void FitLabel::refit() { caption_.fit(*this, text(), baseFont(), captionWidth()); }

void FitLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void FitLabel::paintEvent(QPaintEvent* event)
{
    // A caption set with setText() is fitted before it is first drawn.
    if (caption_.isStale(text()))
        refit();
    // QLabel would clip a plain text that is too wide without an ellipsis, so a cut caption is
    // drawn by hand below.
    if (!caption_.isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const int width = captionWidth();
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // The indent lies on the aligned side. QRect's right edge is inclusive, hence the 1: with
    // pixels 0 to 99 and a width of 96, the left edge becomes 4.
    if (alignment() & Qt::AlignLeft)
        r.setLeft(r.right() - width + 1);
    else if (alignment() & Qt::AlignRight)
        r.setWidth(width);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, int(alignment()) | Qt::TextSingleLine, fontMetrics().elidedText(text(), Qt::ElideRight, width));
}

// ---------------------------------------------------------------- FitList

FitList::FitList(QWidget* parent) : QListWidget(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
}

void FitList::setWidestEntries(const QStringList& texts)
{
    widest_ = texts;
    refit();
}

int FitList::entryWidth() const
{
    // The item's text keeps a focus-frame margin and a pixel on each side.
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // The bar's width is taken off even while the bar is hidden, so the font does not change when
    // entries make it appear.
    return contentsRect().width() - bar - 2 * textMargin;
}

void FitList::setScale(qreal)
{
    // The list has no font of its own: its parent's grows with the window.
    refit();
}

void FitList::refit()
{
    // The list's own font may already be shrunk, and starting from it would shrink it further at
    // each refit.
    const QFont base = parentWidget() ? parentWidget()->font() : QFont();
    const QFontMetrics metrics(base);
    QString widest;
    for (const QString& t : widest_)
        if (metrics.horizontalAdvance(t) > metrics.horizontalAdvance(widest))
            widest = t;
    const QFont f = fittedFont(base, widest, entryWidth());
    if (f != font() || !testAttribute(Qt::WA_SetFont))
        setFont(f);
    // Whether an entry is too wide depends on the font and the list's width, so the tooltips of
    // existing entries are checked again.
    for (int i = 0; i < count(); ++i)
        noteEntry(item(i));
}

void FitList::noteEntry(QListWidgetItem* item)
{
    if (!item)
        return;
    const bool wide = QFontMetrics(font()).horizontalAdvance(item->text()) > entryWidth();
    if (wide)
        item->setToolTip(item->text());
    else if (!item->toolTip().isEmpty())
        item->setToolTip(QString());
}

void FitList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    refit();
}

} // namespace trelivo
