// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One piece of a tool dialog's work off the window's thread: it starts the
// work on a thread of its own, shows how far it is on a progress bar,
// cancels and waits, and hands the result back once, on the window's
// thread.

#include "stats/chance.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QProgressBar>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace trelivo {

// What the work and the window share: ANNULLA's flag and how much of the
// work is done.
struct JobState {
    std::atomic<bool> cancel{false};
    std::atomic<long long> done{0};
};

// The chance levels' progress as thousandths of the work, on a job of
// 1000 steps.
inline ChanceWork chanceWork(const std::shared_ptr<JobState>& state)
{
    ChanceWork work;
    work.cancel = &state->cancel;
    work.progress = [done = &state->done](int now, int total) { done->store(total > 0 ? 1000LL * now / total : 0); };
    return work;
}

template <typename Result>
class BackgroundJob {
public:
    // `bar` shows the progress; it and `button` (ANNULLA, or nothing) show
    // once the work has run `quietMs` and hide when it ends.
    BackgroundJob(QProgressBar* bar, QWidget* button = nullptr, int quietMs = 0)
        : bar_(bar), button_(button), quietMs_(quietMs)
    {
        pool_.setMaxThreadCount(1);
        bar_->setRange(0, 1000);
        QObject::connect(&watcher_, &QFutureWatcher<Result>::finished, &watcher_, [this] { finish(); });
        poll_.setInterval(50);
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { poll(); });
    }
    ~BackgroundJob() { stop(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Starts `work`, whose progress rises to `total` in the state's `done`;
    // `finished` gets its result, unless the job is stopped first.
    void start(std::function<Result(const std::shared_ptr<JobState>&)> work, long long total,
               std::function<void(Result)> finished)
    {
        state_ = std::make_shared<JobState>();
        total_ = total;
        finished_ = std::move(finished);
        running_ = true;
        clock_.start();
        poll_.start();
        watcher_.setFuture(QtConcurrent::run(&pool_, [work = std::move(work), state = state_] { return work(state); }));
    }

    bool running() const { return running_; }

    // Asks the work to end; its result (nothing, as a rule) still comes.
    void cancel()
    {
        if (running_)
            state_->cancel.store(true);
    }

    // Asks the work to end and waits for it; its result still comes.
    void cancelAndWait()
    {
        if (!running_)
            return;
        state_->cancel.store(true);
        watcher_.waitForFinished();
    }

    // Asks the work to end and waits for it; no result comes.
    void stop()
    {
        if (!running_)
            return;
        state_->cancel.store(true);
        watcher_.waitForFinished();
        pool_.waitForDone();
        end();
    }

private:
    void poll()
    {
        if (!running_)
            return;
        if (clock_.elapsed() >= quietMs_) {
            bar_->show();
            if (button_)
                button_->show();
        }
        bar_->setValue(total_ > 0 ? static_cast<int>(state_->done.load() * 1000 / total_) : 0);
    }

    void end()
    {
        running_ = false;
        poll_.stop();
        bar_->hide();
        if (button_)
            button_->hide();
        bar_->setValue(0);
    }

    void finish()
    {
        if (!running_)
            return;
        end();
        if (finished_)
            finished_(watcher_.result());
    }

    QProgressBar* bar_;
    QWidget* button_;
    int quietMs_;
    long long total_ = 1000;
    bool running_ = false;
    std::shared_ptr<JobState> state_;
    std::function<void(Result)> finished_;
    QElapsedTimer clock_;
    QTimer poll_;
    QFutureWatcher<Result> watcher_;
    QThreadPool pool_;
};

} // namespace trelivo
