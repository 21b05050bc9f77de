// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commandgate.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace trelivo {

namespace {

// Keeps the user out of the windows already open while a command shows a box. A CommandGate
// disables their controls and actions, keeping the controls' enabled look, and filters input
// events for the whole application; its destructor undoes this. Gates may nest: this counter tells
// how many are closed, and window closes asked for meanwhile wait in one shared list until the
// last gate opens. GatedDialogs holds one gate around each box it runs.
int gatesClosed = 0;

// The windows whose close was asked for while a gate was closed.
std::vector<QPointer<QWidget>>& heldCloses()
{
    static std::vector<QPointer<QWidget>> held;
    return held;
}

// The palette of a disabled control that looks enabled: every colour of the
// disabled group taken from the active one.
QPalette enabledLook(QPalette p)
{
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<QPalette::ColorRole>(r);
        // NoRole falls inside the range counted here but stands for no colour.
        if (role != QPalette::NoRole)
            p.setBrush(QPalette::Disabled, role, p.brush(QPalette::Active, role));
    }
    return p;
}

// Close is not listed because eventFilter must remember it, not just swallow it. Paint and timer
// events are left out too, so gated windows go on redrawing.
bool isInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: return true;
    default: return false;
    }
}

} // namespace

CommandGate::CommandGate()
{
    ++gatesClosed;
    // Read before anything is disabled, since Qt takes the focus away from a widget that becomes
    // disabled.
    focus_ = QApplication::focusWidget();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Menus are popups of a window's menu bar, whose actions follow.
        if (!top->isVisible() || qobject_cast<QMenu*>(top))
            continue;
        // Only windows visible now are recorded, so a box opened after this constructor still
        // receives its input.
        windows_.emplace_back(top);
        if (top->windowHandle())
            handles_.emplace_back(top->windowHandle());
        // The window itself stays enabled: a box the command opens takes it
        // as parent, and a child of a disabled window would be disabled too.
        for (QWidget* part : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A part that is already disabled, by the program or by an outer gate, is not
            // recorded, so this gate's destructor will not enable it too early. Direct children
            // are enough, because disabling a widget disables its descendants.
            if (part->isWindow() || !part->isEnabled())
                continue;
            // Saved before setPalette, which would overwrite both the palette and the attribute.
            controls_.push_back({part, part->palette(), part->testAttribute(Qt::WA_SetPalette)});
            part->setPalette(enabledLook(part->palette()));
            part->setEnabled(false);
        }
        QList<QAction*> actions = top->findChildren<QAction*>();
        actions += top->actions();
        for (QAction* a : actions) {
            // The second list can repeat an action of the first; each is recorded once.
            if (!a->isEnabled() || std::find(actions_.begin(), actions_.end(), a) != actions_.end())
                continue;
            actions_.emplace_back(a);
            a->setEnabled(false);
        }
    }
    QCoreApplication::instance()->installEventFilter(this);
}

CommandGate::~CommandGate()
{
    QCoreApplication::instance()->removeEventFilter(this);
    for (const QPointer<QAction>& a : actions_)
        if (a)
            a->setEnabled(true);
    for (const Control& c : controls_) {
        if (!c.widget)
            continue;
        c.widget->setEnabled(true);
        // A control without a palette of its own gets the default one back, so it follows its
        // parent's again instead of being pinned to the saved copy.
        c.widget->setPalette(c.ownPalette ? c.palette : QPalette());
        if (!c.ownPalette)
            c.widget->setAttribute(Qt::WA_SetPalette, false);
    }
    // Comes after the controls are enabled again, as a disabled widget cannot take the focus.
    // Under an outer gate the widget is still disabled and is left alone.
    if (focus_ && focus_->isEnabled() && focus_->isVisible())
        focus_->setFocus(Qt::OtherFocusReason);
    if (--gatesClosed > 0)
        return;
    // The closes held meanwhile, once the command has returned.
    for (const QPointer<QWidget>& w : std::exchange(heldCloses(), {}))
        if (w)
            QTimer::singleShot(0, w, [w] {
                // Checked when the timer fires, as the window may be gone or another gate closed
                // by then.
                if (w && !CommandGate::closed())
                    w->close();
            });
}

bool CommandGate::closed() { return gatesClosed > 0; }

bool CommandGate::guarded(QObject* receiver) const
{
    // Menus were left out of windows_ by the constructor, so they are recognised by type.
    if (auto* w = qobject_cast<QWidget*>(receiver)) {
        QWidget* top = w->window();
        return std::find(windows_.begin(), windows_.end(), top) != windows_.end()
               || qobject_cast<QMenu*>(top) != nullptr;
    }
    if (auto* handle = qobject_cast<QWindow*>(receiver))
        return std::find(handles_.begin(), handles_.end(), handle) != handles_.end();
    // A shortcut goes to its action.
    return qobject_cast<QAction*>(receiver) != nullptr;
}

bool CommandGate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && guarded(watched)) {
        QWidget* window = nullptr;
        // A close may arrive at the widget or at its native window handle; both are traced to the
        // same top-level widget, so repeated requests give one entry in the list.
        if (auto* w = qobject_cast<QWidget*>(watched))
            window = w->window();
        else
            for (const QPointer<QWidget>& top : windows_)
                if (top && top->windowHandle() == watched)
                    window = top;
        auto& held = heldCloses();
        if (window && std::find(held.begin(), held.end(), window) == held.end())
            held.emplace_back(window);
        event->ignore();
        return true;
    }
    if (!isInput(event->type()) || !guarded(watched))
        return false;
    event->ignore();
    return true;
}

Dialogs::Answer GatedDialogs::message(Kind kind, const QString& text)
{
    // The gate is closed before the box exists, which keeps the box out of its windows, and opens
    // once the answer is ready.
    const CommandGate gate;
    return boxes_.message(kind, text);
}

std::optional<QString> GatedDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed)
{
    const CommandGate gate;
    return boxes_.inputBox(prompt, title, proposed);
}

std::optional<QString> GatedDialogs::openFile(const QString& title, const QString& filter)
{
    const CommandGate gate;
    return boxes_.openFile(title, filter);
}

std::optional<QString> GatedDialogs::saveFile(const QString& title, const QString& filter,
                                              const QString& proposedName)
{
    const CommandGate gate;
    return boxes_.saveFile(title, filter, proposedName);
}

int GatedDialogs::runDialog(QDialog& dialog)
{
    // The dialog must not be visible yet, or the gate would block it with the other windows.
    const CommandGate gate;
    return boxes_.runDialog(dialog);
}

} // namespace trelivo
