// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While a long command works and keeps the windows painted (it lets Qt
// handle events now and then), no other command may start: not by mouse or
// keyboard, not by a shortcut, and not by the "press" that screen readers
// and voice control send, which calls a control's action directly and
// passes by every event filter. A CommandGate closes every road at once:
// it disables the controls and the actions of every window the program has
// open when it starts (the controls keep their look: their palette shows
// the disabled state in the enabled colours), and drops the input events
// meant for those windows, close requests included. Presses made meanwhile
// are dropped, not kept for later. Windows opened while it lives, the
// command's own message boxes, work as usual. When it ends, every control
// and action it disabled is enabled again, and the focus goes back.

#include <QObject>
#include <QPalette>
#include <QPointer>

#include <vector>

class QAction;
class QWidget;
class QWindow;

namespace trelivo {

class CommandGate : public QObject {
public:
    CommandGate();
    ~CommandGate() override;
    CommandGate(const CommandGate&) = delete;
    CommandGate& operator=(const CommandGate&) = delete;

    // Whether a gate is closed now: a command that finds one does nothing.
    static bool closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        QPointer<QWidget> widget;
        QPalette palette; // its own palette before the gate
        bool ownPalette;  // whether it had one
    };
    bool guarded(QObject* receiver) const;

    std::vector<Control> controls_;
    std::vector<QPointer<QAction>> actions_;
    std::vector<QPointer<QWidget>> windows_;
    std::vector<QPointer<QWindow>> handles_;
    QPointer<QWidget> focus_;
};

} // namespace trelivo
