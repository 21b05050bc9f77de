// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolplace.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace trelivo {

namespace {

constexpr int kGap = 8;

QString& settingsPath()
{
    static QString path;
    return path;
}

bool coversAny(const QRect& r, const std::vector<QRect>& keepClear)
{
    return std::any_of(keepClear.begin(), keepClear.end(), [&](const QRect& k) { return k.intersects(r); });
}

// The rectangle from `corner` of at most `size`, cut back so that it stays
// in `available` and covers none of `keepClear`: cut where an obstacle
// starts, on whichever side keeps more of it.
QRect fitFrom(QPoint corner, QSize size, const QRect& available, const std::vector<QRect>& keepClear)
{
    QRect r(corner, size);
    r = r.intersected(available);
    for (int round = 0; round < 16 && !r.isEmpty() && coversAny(r, keepClear); ++round) {
        for (const QRect& k : keepClear) {
            if (!k.intersects(r))
                continue;
            const int keepWidth = k.left() - r.left();
            const int keepHeight = k.top() - r.top();
            if (keepWidth <= 0 && keepHeight <= 0)
                return {};
            if (keepWidth * r.height() >= keepHeight * r.width())
                r.setWidth(keepWidth);
            else
                r.setHeight(keepHeight);
        }
    }
    return coversAny(r, keepClear) ? QRect() : r;
}

} // namespace

QRect toolWindowPlace(QSize size, QSize least, const QRect& available, const QRect& main,
                      const std::vector<QRect>& keepClear)
{
    const QRect beside[] = {
        {QPoint(main.right() + 1 + kGap, main.top()), size},
        {QPoint(main.left() - kGap - size.width(), main.top()), size},
        {QPoint(main.left(), main.bottom() + 1 + kGap), size},
        {QPoint(main.left(), main.top() - kGap - size.height()), size},
    };
    for (const QRect& r : beside)
        if (available.contains(r) && !coversAny(r, keepClear) && !r.intersects(main))
            return r;

    // Over the main window, or wherever the screen is free: from each corner
    // the obstacles leave, the largest free place; ties go to the first,
    // nearest the top right.
    std::vector<int> xs{available.left(), available.right() + 1 - size.width()};
    std::vector<int> ys{available.top()};
    for (const QRect& k : keepClear) {
        xs.push_back(k.right() + 1);
        ys.push_back(k.bottom() + 1);
    }
    QRect best;
    long long bestArea = 0;
    for (int y : ys)
        for (int x : xs) {
            const QRect r = fitFrom(QPoint(x, y), size, available, keepClear);
            const long long area = static_cast<long long>(r.width()) * r.height();
            if (r.width() >= least.width() && r.height() >= least.height() && area > bestArea) {
                best = r;
                bestArea = area;
            }
        }
    return best;
}

ToolPlace::ToolPlace(QWidget* tool, QString key, QWidget* main, std::function<std::vector<QRect>()> keepClear)
    : QObject(tool), tool_(tool), key_(std::move(key)), main_(main), keepClear_(std::move(keepClear))
{
    tool->installEventFilter(this);
}

void ToolPlace::setSettingsFile(const QString& path) { settingsPath() = path; }

QString ToolPlace::settingsFile()
{
    if (!settingsPath().isEmpty())
        return settingsPath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("trelivo/finestre.ini"));
}

bool ToolPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tool_) {
        if (event->type() == QEvent::Show && !placed_) {
            placed_ = true;
            place();
        } else if (event->type() == QEvent::Hide) {
            remember();
        }
    }
    return false;
}

void ToolPlace::place()
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    const QRect saved = settings.value(key_ + QStringLiteral("/posizione")).toRect();
    // Where the player left it, if that is still on a screen.
    if (saved.isValid()) {
        for (const QScreen* s : QGuiApplication::screens())
            if (s->availableGeometry().intersects(saved)) {
                tool_->resize(saved.size());
                tool_->move(saved.topLeft());
                placedAt_ = tool_->pos();
                return;
            }
    }
    const QScreen* screen = main_->screen();
    if (!screen)
        return;
    const QRect frame = tool_->frameGeometry();
    const QSize margins = frame.size() - tool_->size();
    const QSize least = tool_->minimumSize().isEmpty() ? tool_->minimumSizeHint() : tool_->minimumSize();
    const QRect available = screen->availableGeometry();
    const std::vector<QRect> keep = keepClear_();
    QRect r = toolWindowPlace(frame.size(), least + margins, available, main_->frameGeometry(), keep);
    if (r.isEmpty()) {
        // A screen too small for the window beside the controls: at its right
        // edge, under the menus (the first place kept clear), which it leaves
        // free; the grid is at the left.
        const int top = keep.empty() ? available.top() : std::max(available.top(), keep.front().bottom() + 1);
        r = QRect(QPoint(std::max(available.left(), available.right() + 1 - frame.width()), top), frame.size());
    }
    tool_->resize(r.size() - margins);
    tool_->move(r.topLeft());
    placedAt_ = tool_->pos();
}

void ToolPlace::remember()
{
    // Only a place the player chose is kept; one the program chose is
    // chosen afresh next time, for the main window as it is then.
    if (tool_->pos() == placedAt_)
        return;
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(key_ + QStringLiteral("/posizione"), QRect(tool_->pos(), tool_->size()));
}

} // namespace trelivo
