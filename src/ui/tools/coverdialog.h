// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// RIDUZIONE GARANTITA's choices, and the window that shows a long piece of
// its work with a progress bar and ANNULLA.

#include <QDialog>

class QLabel;
class QProgressBar;
class QRadioButton;
class QSpinBox;

namespace trelivo {

// Which columns to reduce (those ELABORA listed, or every column the filters
// accept) and how (the fewest that keep the guarantee, or at most a number
// of columns). A choice that cannot be taken is shown, disabled, with the
// reason.
class CoverDialog : public QDialog {
    Q_OBJECT

public:
    // `listed`: columns of the run's listing (0: none); `accepted`: every
    // column the filters accept; `limit`: the most the reduction takes at
    // guarantee `m`.
    CoverDialog(int listed, long long accepted, int limit, int m, QWidget* parent = nullptr);

    bool everyAccepted() const;
    // 0 for the fewest columns that keep the guarantee.
    int budget() const;

    QRadioButton* listedChoice() const { return listed_; }
    QRadioButton* everyChoice() const { return every_; }
    QRadioButton* fewestChoice() const { return fewest_; }
    QRadioButton* budgetChoice() const { return atMost_; }
    QSpinBox* budgetBox() const { return budget_; }

private:
    QRadioButton* listed_ = nullptr;
    QRadioButton* every_ = nullptr;
    QRadioButton* fewest_ = nullptr;
    QRadioButton* atMost_ = nullptr;
    QSpinBox* budget_ = nullptr;
};

// A window beside the main one while a piece of work goes on in the
// background: what it does, a bar from 0 to 1000 and ANNULLA. Opened while
// the command gate is closed, it takes clicks as usual.
class BusyWindow : public QDialog {
    Q_OBJECT

public:
    explicit BusyWindow(const QString& what, QWidget* parent = nullptr);
    void setShare(double share);
    bool cancelPressed() const { return cancelled_; }

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    QProgressBar* bar_ = nullptr;
    bool cancelled_ = false;
};

} // namespace trelivo
