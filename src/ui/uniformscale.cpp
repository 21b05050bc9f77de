// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uniformscale.h"

#include "ui/fitting.h"
#include "ui/widgets.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLayout>

#include <algorithm>
#include <cmath>

namespace trelivo {

namespace {

int scaled(int v, qreal f) { return int(std::lround(v * f)); }

} // namespace

UniformScale::UniformScale(QWidget* client, QSize design)
    : QObject(client), client_(client), design_(design), clientFont_(client->font())
{
    record(client);
    client->installEventFilter(this);
}

qreal UniformScale::factorFor(QSize design, QSize available)
{
    if (design.isEmpty())
        return 1.0;
    const qreal f = std::min(qreal(available.width()) / design.width(), qreal(available.height()) / design.height());
    return std::max(1.0, f);
}

// Every control the design places by hand: the children of the client and
// of the panels, not the inner parts of a list box or of a widget with a
// layout of its own, nor windows of their own.
void UniformScale::record(QWidget* parent)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        Placed p{w, w->geometry(), parent == client_, std::nullopt};
        if (w->testAttribute(Qt::WA_SetFont) && !dynamic_cast<CaptionFit*>(w))
            p.font = w->font();
        placed_ << p;
        if (!qobject_cast<QAbstractScrollArea*>(w) && !w->layout())
            record(w);
    }
}

bool UniformScale::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize)
        apply();
    return false;
}

void UniformScale::apply()
{
    const QSize available = client_->size();
    const qreal f = factorFor(design_, available);
    const QPoint offset(std::max(0, (available.width() - scaled(design_.width(), f)) / 2),
                        std::max(0, (available.height() - scaled(design_.height(), f)) / 2));
    if (f == factor_ && offset == offset_)
        return;
    const bool rescale = f != factor_;
    factor_ = f;
    offset_ = offset;

    if (rescale) {
        client_->setFont(scaledFont(clientFont_, f));
        for (const Placed& p : placed_)
            if (p.widget && p.font)
                p.widget->setFont(scaledFont(*p.font, f));
    }
    for (const Placed& p : placed_) {
        if (!p.widget)
            continue;
        // The edges are scaled, not the sizes: two rounded sizes could reach
        // a pixel past the parent's edge that the design shares with it.
        const QRect& d = p.design;
        const int left = scaled(d.x(), f), top = scaled(d.y(), f);
        QRect r(left, top, scaled(d.x() + d.width(), f) - left, scaled(d.y() + d.height(), f) - top);
        if (p.direct)
            r.translate(offset);
        p.widget->setGeometry(r);
    }
    if (rescale) {
        for (const Placed& p : placed_) {
            if (auto* fit = dynamic_cast<CaptionFit*>(p.widget.data()))
                fit->setScale(f);
            else if (auto* box = qobject_cast<SSCheck*>(p.widget.data()))
                box->setScale(f);
        }
    }
}

} // namespace trelivo
