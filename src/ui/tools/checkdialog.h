// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/numbers.h"
#include "stats/playvalue.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace trelivo {

// Columns to check: each with the number the player knows it by (its
// number among the accepted columns for a listing, its line for a file),
// and where they come from, in words.
struct ColumnsToCheck {
    std::vector<Column> columns;
    std::vector<int> numbers;
    QString source; // «le 37 colonne della LISTA», «il file colonne.txt (37 colonne)»
};

// CONTROLLO VINCITE: the hits of the columns (the latest listing or a file
// of columns) on a typed draw, on the newest coupon of the archive, or on
// every archived coupon. The result is a text the player can copy.
class CheckDialog : public QDialog {
    Q_OBJECT

public:
    // What the dialog asks of the window: a file of columns chosen and read,
    // the archive read, a warning shown; the first two show their own
    // messages and give nothing when they fail.
    struct Services {
        std::function<std::optional<ColumnsToCheck>()> chooseFile;
        std::function<std::optional<std::vector<Column>>()> readArchive;
        std::function<void(const QString&)> warn;
        // The price and prizes of VALUTA GIOCATA as they are kept now.
        std::function<PlayMoney()> money;
    };

    // At least one of `listed` and `file` is given; the listing is chosen
    // first when there is one.
    CheckDialog(std::optional<ColumnsToCheck> listed, std::optional<ColumnsToCheck> file, Services services,
                QWidget* parent = nullptr);

    QString resultText() const;
    QLineEdit* drawField() const { return draw_; }

private:
    const ColumnsToCheck& columns() const;
    void chooseFile();
    void checkTyped();
    void checkNewest();
    void checkArchive();
    void showDraw(const Column& draw, const QString& heading);

    std::optional<ColumnsToCheck> listed_;
    std::optional<ColumnsToCheck> file_;
    Services services_;
    QRadioButton* fromList_;
    QRadioButton* fromFile_;
    QLineEdit* draw_;
    QPlainTextEdit* result_;
};

// The texts of the two checks (also what COPIA copies).
QString drawCheckText(const ColumnsToCheck& columns, const Column& draw, const QString& heading);
// With a price and prizes set, the archive's text also gives what the columns
// would have cost over its draws, what they would have won, and the balance.
QString archiveCheckText(const ColumnsToCheck& columns, const std::vector<Column>& archive,
                         const PlayMoney& money = {});

} // namespace trelivo
