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
// meant for those windows. Presses made meanwhile are dropped, not kept for
// later. A request to close one of those windows (its title bar's button,
// Alt+F4, a close event) is held instead: when the last gate ends, the window
// closes as it would have, once the command has returned. Windows opened
// while it lives, the command's own message boxes, work as usual. When it
// ends, every control and action it disabled is enabled again, and the
// focus goes back.
//
// The window's modal boxes close a gate too (GatedDialogs): while one is
// open, nothing behind it runs, whatever road a press takes.

#include "ui/dialogs.h"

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

// The window's boxes, each shown behind a closed CommandGate: while a box,
// an input box, a file choice or a tool dialog is open, no control or menu
// item of the windows behind it runs.
class GatedDialogs : public Dialogs {
public:
    explicit GatedDialogs(Dialogs& boxes) : boxes_(boxes) {}

    Answer message(Kind kind, const QString& text) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& filter, const QString& proposedName) override;
    int runDialog(QDialog& dialog) override;

private:
    Dialogs& boxes_;
};

} // namespace trelivo
