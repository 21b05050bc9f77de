// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// VALUTA GIOCATA…: what a set of columns is worth over every possible draw
// (system/playvalue.h), with its cost and, at the player's own prizes, its
// expected return. The columns are the latest listing, the 500 a run kept
// when it stopped at the 501st, or a file of ESPORTA COLONNE. The count
// runs in the background; past half a second a progress bar and ANNULLA
// show, and ANNULLA leaves the tables as they were.

#include "stats/playvalue.h"
#include "ui/tools/backgroundjob.h"
#include "ui/tools/checkdialog.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace trelivo {

class ValueDialog : public QDialog {
    Q_OBJECT

public:
    struct Services {
        // A file of columns chosen and read (its own messages; nothing when
        // cancelled or refused).
        std::function<std::optional<ColumnsToCheck>()> chooseFile;
        std::function<void(const QString&)> warn;
        // The price and prizes, kept between sessions.
        std::function<void(const PlayMoney&)> saveMoney;
        // STAMPA: the tables as a listing of their own; `source` names the
        // columns.
        std::function<void(const QStringList& lines, const QString& source, int columns)> print;
    };

    // The columns offered, in this order; at least one is given, the first
    // given is chosen.
    struct Sources {
        std::optional<ColumnsToCheck> listed;
        // After a run stopped at the 501st: every column its filters accept
        // (at most kMostValuedColumns), or why they are not offered; and the
        // 500 the run kept.
        std::optional<ColumnsToCheck> every;
        QString everyRefused;
        std::optional<ColumnsToCheck> kept;
        std::optional<ColumnsToCheck> file;
    };

    ValueDialog(Sources sources, PlayMoney money, Services services, QWidget* parent = nullptr);
    ~ValueDialog() override;

    // Threads of each count: 0 for the processors available. The first
    // count starts from the event loop, after the constructor.
    void setThreads(int threads) { threads_ = threads; }

    QString resultText() const;
    // From construction until the first count's tables are on show, and
    // while any count runs.
    bool isComputing() const { return job_->running() || !started_; }
    bool progressShown() const;
    const PlayMoney& money() const { return money_; }

    void done(int result) override;

private:
    enum Source { Listed, Every, Kept, File };
    bool offered(Source s) const;
    const ColumnsToCheck* chosen() const;
    Source chosenSource() const;
    void chooseFile();
    // CALCOLA: the money read from the fields, then the tables.
    void calculate();
    void startCount();
    void countFinished(const std::optional<PlayValue>& v);
    void showTables();
    void setBusy(bool busy);
    std::optional<PlayMoney> readMoney();

    Sources sources_;
    PlayMoney money_;
    Services services_;
    int threads_ = 0;

    std::array<QRadioButton*, 4> from_{};
    QLineEdit* price_ = nullptr;
    std::array<QLineEdit*, kColumnSize + 1> prizes_{};
    QPlainTextEdit* result_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* calculate_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* print_ = nullptr;

    // Counts made, by source; a new file forgets the file's.
    std::map<Source, PlayValue> values_;
    // Whose tables are on show.
    std::optional<Source> shown_;
    bool started_ = false;
    Source counting_ = Listed;
    std::unique_ptr<BackgroundJob<std::optional<PlayValue>>> job_;
};

// What the window keeps between sessions: the price of a column and the
// prizes by level, in cents (QSettings).
PlayMoney loadPlayMoney();
void savePlayMoney(const PlayMoney& money);

} // namespace trelivo
