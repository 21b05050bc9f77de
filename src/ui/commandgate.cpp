// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commandgate.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace trelivo {

namespace {

int gatesClosed = 0;

// The palette of a disabled control that looks enabled: every colour of the
// disabled group taken from the active one.
QPalette enabledLook(QPalette p)
{
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<QPalette::ColorRole>(r);
        if (role != QPalette::NoRole)
            p.setBrush(QPalette::Disabled, role, p.brush(QPalette::Active, role));
    }
    return p;
}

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
    case QEvent::TabletRelease:
    case QEvent::Close: return true;
    default: return false;
    }
}

} // namespace

CommandGate::CommandGate()
{
    ++gatesClosed;
    focus_ = QApplication::focusWidget();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Menus are popups of a window's menu bar, whose actions follow.
        if (!top->isVisible() || qobject_cast<QMenu*>(top))
            continue;
        windows_.emplace_back(top);
        if (top->windowHandle())
            handles_.emplace_back(top->windowHandle());
        // The window itself stays enabled: a box the command opens takes it
        // as parent, and a child of a disabled window would be disabled too.
        for (QWidget* part : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (part->isWindow() || !part->isEnabled())
                continue;
            controls_.push_back({part, part->palette(), part->testAttribute(Qt::WA_SetPalette)});
            part->setPalette(enabledLook(part->palette()));
            part->setEnabled(false);
        }
        QList<QAction*> actions = top->findChildren<QAction*>();
        actions += top->actions();
        for (QAction* a : actions) {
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
        c.widget->setPalette(c.ownPalette ? c.palette : QPalette());
        if (!c.ownPalette)
            c.widget->setAttribute(Qt::WA_SetPalette, false);
    }
    if (focus_ && focus_->isEnabled() && focus_->isVisible())
        focus_->setFocus(Qt::OtherFocusReason);
    --gatesClosed;
}

bool CommandGate::closed() { return gatesClosed > 0; }

bool CommandGate::guarded(QObject* receiver) const
{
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
    if (!isInput(event->type()) || !guarded(watched))
        return false;
    event->ignore();
    return true;
}

} // namespace trelivo
