// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's controls at one scale: every position, size and font of the
// design layout multiplied by the largest factor at which the design size
// fits the window, never less than 1, laid out again at every resize. The
// scaled layout stands centred in the window. At the design size nothing
// changes.

#include <QFont>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>

namespace trelivo {

class UniformScale : public QObject {
public:
    // `client` holds the controls as the design lays them out, at their
    // design positions and sizes now; `design` is the size they need.
    UniformScale(QWidget* client, QSize design);

    qreal factor() const { return factor_; }
    // Where the scaled layout's top left corner stands in the client.
    QPoint offset() const { return offset_; }
    // The factor at which a design of size `design` fits `available`.
    static qreal factorFor(QSize design, QSize available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QRect design;
        bool direct;               // a child of the client itself
        std::optional<QFont> font; // its own font, at the design size
    };

    void record(QWidget* parent);
    void apply();

    QWidget* client_;
    QSize design_;
    QFont clientFont_;
    QList<Placed> placed_;
    qreal factor_ = 1.0;
    QPoint offset_;
};

} // namespace trelivo
