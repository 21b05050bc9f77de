// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "ui/filterpanel.h"
#include "ui/numbergrid.h"
#include "ui/tools/filterpreview.h"

#include <QScreen>

#include <algorithm>

namespace trelivo {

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
        // Beside the window on its right, or on its left where the screen
        // ends first.
        const QRect frame = frameGeometry();
        QPoint at(frame.right() + 8, frame.top());
        if (const QScreen* s = screen(); s && at.x() + p->width() > s->availableGeometry().right())
            at.setX(std::max(s->availableGeometry().left(), frame.left() - p->width() - 8));
        p->move(at);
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
    for (int i = 0; i < NumberGrid::kBoxes; ++i) {
        if (grid_->casella(i) == 1)
            input.signs.variable.push_back(i + 1);
        else if (grid_->casella(i) == 2)
            input.signs.fixed.push_back(i + 1);
    }
    input.settings = filterPanel_->settings();
    if (archive_.known())
        input.archive = archive_.archivio();
    preview_->request(std::move(input));
}

} // namespace trelivo
