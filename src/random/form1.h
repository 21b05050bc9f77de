// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

private:
    void Command1_Click();
    void adattacornice();

    Generatore& generatore_;
    QPushButton* Command1_;
    QPushButton* Command2_;
    QPushButton* Command3_;
    bool cornicenota_ = false;
};

} // namespace casuali
