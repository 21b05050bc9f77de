// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The preview of IMPORTA ESTRAZIONI…: what was recognised in the file, the
// lines refused with their number, text and reason, the first and the last
// draw in archive order, and what AGGIUNGI and SOSTITUISCI would make of
// the archive. Nothing is written here: the dialog ends with the player's
// choice, and the window writes.

#include "archive/drawfile.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace trelivo {

class ImportDialog : public QDialog {
    Q_OBJECT

public:
    // `file` as read from `fileName`; `archive` the coupons now archived,
    // oldest first.
    ImportDialog(const QString& fileName, DrawFile file, std::vector<Column> archive, QWidget* parent = nullptr);

    // After Accepted: the button pressed, and the plan it stands for.
    ImportMode mode() const { return mode_; }
    const ImportPlan& plan() const { return mode_ == ImportMode::Append ? append_ : replace_; }
    // The order the plan was made in (asked only for a file without dates).
    FileOrder order() const { return order_; }

    // The file as the player left it (the first line taken or skipped).
    const DrawFile& file() const { return file_; }

private:
    void recompute();
    QString recognisedText() const;
    void choose(ImportMode mode);

    DrawFile file_;
    std::vector<Column> archive_;
    FileOrder order_ = FileOrder::OldestFirst;
    ImportMode mode_ = ImportMode::Append;
    OrderedDraws ordered_;
    ImportPlan append_;
    ImportPlan replace_;

    QString fileName_;
    QLabel* recognised_ = nullptr;
    QCheckBox* firstLine_ = nullptr; // when the first line may be a heading
    QLabel* orderLabel_ = nullptr;
    QRadioButton* oldestFirst_ = nullptr; // when the player may have to decide the order
    QRadioButton* newestFirst_ = nullptr;
    QLabel* ends_ = nullptr; // first and last draw in archive order
    QLabel* appendText_ = nullptr;
    QLabel* replaceText_ = nullptr;
    QPushButton* appendButton_ = nullptr;
    QPushButton* replaceButton_ = nullptr;
};

// "3 7 12 15 20 24 28 32"
QString columnText(const Column& c);

// "riga 4 (12/03/2024): 3 7 12 15 20 24 28 32"
QString drawText(const RecognisedDraw& d);

// What keeping the newest 999 leaves out, for a plan beyond the limit made
// on an archive of `archived` coupons: "le 3 schedine più vecchie
// dell'archivio saranno tolte", "le 201 estrazioni più vecchie del file non
// saranno scritte", or both.
QString droppedText(const ImportPlan& plan, int archived);

} // namespace trelivo
