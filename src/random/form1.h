// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QSize>
#include <QWidget>

class QPushButton;

namespace casuali {

class Generatore;

// The one window of `random`: "randomizza" draws, the two wide buttons only
// show the last draw.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(Generatore& generatore, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Command1_Click();
    void adattacornice();
    // The three buttons and the font grown with the window, as trelivo's
    // window does: every position and size of the layout times the largest
    // factor at which the window's opening size fits it, never less than 1.
    void disponi();

    Generatore& generatore_;
    QPushButton* Command1_;
    QPushButton* Command2_;
    QPushButton* Command3_;
    bool cornicenota_ = false;
    QFont corpo_;         // the window's font at the layout's own size
    QSize disegno_;       // the window's size as it opened: the layout's own
    qreal fattore_ = 1.0; // the factor the layout is drawn at now
};

} // namespace casuali
