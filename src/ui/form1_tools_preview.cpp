// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "ui/filterpanel.h"
#include "ui/numbergrid.h"
#include "ui/toolplace.h"

#include <QMenuBar>
#include <QPushButton>
#include "ui/tools/chartswindow.h"
#include "ui/tools/filterpreview.h"

namespace trelivo {

std::vector<QRect> Form1::toolKeepClear(const QWidget* tool) const
{
    auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    // The filter panel counts while hidden: GIOCO shows it where it stands.
    std::vector<QRect> keep{onScreen(menuBar()), onScreen(grid_), onScreen(command1_), onScreen(command2_),
                            onScreen(filterPanel_)};
    // The other tool window, where it is open.
    for (const QWidget* other : {static_cast<const QWidget*>(preview_.data()),
                                 static_cast<const QWidget*>(charts_.data())})
        if (other && other != tool && other->isVisible())
            keep.push_back(other->frameGeometry());
    return keep;
}

// Opens the preview beside the window, or brings the open one to the front.
// It follows every change of a grid box, a bound or a shape, and of the
// archive the window knows; it stays idle while a run enumerates and counts
// the latest state once the run is over.
void Form1::anteprimaFiltri()
{
    // A preview closed a moment ago deletes itself at the next turn of the
    // event loop and counts nothing more: a new one takes its place.
    if (preview_ && preview_->isClosed())
        preview_ = nullptr;
    if (!preview_) {
        preview_ = new FilterPreview(this);
        FilterPreview* const p = preview_;
        connect(grid_, &NumberGrid::statesChanged, p, [this] { refreshPreview(); });
        connect(filterPanel_, &FilterPanel::settingsChanged, p, [this] { refreshPreview(); });
        connect(&archive_, &ArchiveSession::changed, p, [this] { refreshPreview(); });
        connect(this, &Form1::enumerationStarted, p, [p] { p->setPaused(true); });
        // The state after the run (with the archive it read) replaces the
        // one left waiting, then the count starts.
        connect(this, &Form1::enumerationEnded, p, [this, p] {
            refreshPreview();
            p->setPaused(false);
        });
        p->adjustSize();
        // Beside the window, or over its list and statistics: never over the
        // menus, the grid or the filter panel; where the player moved it last.
        new ToolPlace(p, QStringLiteral("anteprima"), this, [this, p] { return toolKeepClear(p); });
        refreshPreview();
    }
    if (preview_->isVisible()) {
        preview_->raise();
        preview_->activateWindow();
    } else {
        preview_->show();
    }
}

void Form1::refreshPreview()
{
    if (!preview_)
        return;
    PreviewInput input;
    input.signs = grid_->signs();
    input.settings = filterPanel_->settings();
    if (archive_.known())
        input.archive = archive_.archivio();
    preview_->request(std::move(input));
}

} // namespace trelivo
