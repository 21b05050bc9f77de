// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ANTEPRIMA FILTRI: a small tool window beside the main window that counts,
// for the system on the grid and the filter panel as they stand, how many
// columns the filters accept and how many each category rejects, every
// column counted (no stop at the 500th); with them the chance that the next
// winning coupon is among the accepted columns, and the chance level of the
// panel alone (every possible coupon judged). It counts in the background: the
// window that asks never waits, the latest change wins, and a count made
// stale by a newer change is cancelled. At most one count runs at a time.
// It reads copies of what it is given and changes nothing else.

#include "common/numbers.h"
#include "system/enumeration.h"
#include "system/run.h"
#include "system/settings.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QWidget>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace trelivo {

// What one count is made of.
struct PreviewInput {
    SystemSigns signs;
    FilterSettings settings;
    // The archive as last read; none while no command has read it, and then
    // the comparisons with the archive are not made.
    std::optional<std::vector<Column>> archive;
};

// Why a system has no column to count; empty when it has some.
QString previewRefusal(const SystemSigns& signs);

class FilterPreview : public QWidget {
    Q_OBJECT

public:
    explicit FilterPreview(QWidget* parent = nullptr);
    ~FilterPreview() override;

    // The latest state to count. Returns at once; the count follows in the
    // background unless the preview is paused.
    void request(PreviewInput input);
    // While paused no count starts, and one running is cancelled (and
    // waited for: it ends within a fraction of a millisecond); its state is
    // counted again once the pause ends, unless a newer one came meanwhile.
    void setPaused(bool paused);
    // Threads of each count: 0 for the processors it may run on
    // (benchmarks ask for a number).
    void setThreads(int threads) { threads_ = threads; }

    // True from a request until its numbers are shown, or while paused with
    // a state left to count.
    bool isComputing() const { return running_ || pending_.has_value(); }
    bool countRunning() const { return running_; }
    // True when no thread of this window is at work.
    bool threadsIdle() const { return pool_.activeThreadCount() == 0; }
    // True once closed: it counts nothing more and is about to go.
    bool isClosed() const { return closed_; }

    // The texts shown (read by tests).
    QString acceptedText() const;
    QString nextWinnerText() const;
    QString panelLevelText() const;
    QString archiveText() const;
    QString nameText(int category) const;
    QString rejectedText(int category) const;
    bool busyShown() const;

signals:
    // New numbers (or the reason why there are none) are on show.
    void resultShown();
    // The panel's chance level for those numbers is on show.
    void panelLevelShown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void startLatest();
    void countFinished();
    // A count gives two results in turn: the system's counts, shown at
    // once, then the possible coupons the panel accepts (every one judged).
    struct Counts {
        std::optional<RunResult> run;
        std::optional<std::int64_t> panelAccepted;
    };
    void countReady(int index);
    void showCounts(const PreviewInput& input, const RunResult& r);
    void showRefusal(const PreviewInput& input, const QString& why);
    void showArchive(const PreviewInput& input);
    void updateBusy();
    // Cancels the running count and waits for it to end.
    void stopCount();

    QLabel* accepted_ = nullptr;
    QLabel* nextWinner_ = nullptr;
    QLabel* panelLevel_ = nullptr;
    QLabel* busy_ = nullptr;
    QLabel* archive_ = nullptr;
    std::array<QLabel*, kCategories> names_{};
    std::array<QLabel*, kCategories> rejected_{};

    int threads_ = 0;
    bool paused_ = false;
    bool closed_ = false;
    bool running_ = false;
    // The newest state not yet counted.
    std::optional<PreviewInput> pending_;
    // The state being counted, and the flag that cancels its count.
    PreviewInput counting_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    QFutureWatcher<Counts> watcher_;
    // The count's own thread (the engine adds its helpers and joins them
    // before the count ends), so that closing can wait for all of it.
    QThreadPool pool_;
};

} // namespace trelivo
