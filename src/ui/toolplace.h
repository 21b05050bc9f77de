// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where ANTEPRIMA FILTRI and GRAFICI ANALISI open. They are windows of their
// own beside the main window, whose designed layout a docked panel would
// shrink; so they must never cover what the player works with while they
// are open: the menus, the grid with OK and REIMPOSTA, and the filter panel.
// A tool window opens beside the main window where the screen has room;
// with the main window maximised, over the part of it that holds none of
// those (the list and the statistics), shrunk to fit if need be. Where the
// player moved it, it opens there the next time, also in a later session
// (the place is kept in the user's settings, finestre.ini). A window system
// that places windows itself (Wayland) may ignore all of it.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace trelivo {

// The place for a window of `size` (its frame) on the screen's `available`
// area: never over any of `keepClear`. Beside `main` first (right, then left,
// below, above); else the largest place within `available` that covers none
// of them, no smaller than `least`. Empty when there is none.
QRect toolWindowPlace(QSize size, QSize least, const QRect& available, const QRect& main,
                      const std::vector<QRect>& keepClear);

// Places `tool` each time it is shown, and remembers where the player moved
// it, under `key`. `keepClear` gives, in screen coordinates, what the window
// must not cover at that moment.
class ToolPlace : public QObject {
public:
    ToolPlace(QWidget* tool, QString key, QWidget* main, std::function<std::vector<QRect>()> keepClear);

    // The settings file for every ToolPlace (tests use a file of their own).
    static void setSettingsFile(const QString& path);
    static QString settingsFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void remember();

    QWidget* tool_;
    QString key_;
    QWidget* main_;
    std::function<std::vector<QRect>()> keepClear_;
    QPoint placedAt_;
    bool placed_ = false;
};

} // namespace trelivo
