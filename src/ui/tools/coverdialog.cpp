// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/coverdialog.h"

#include "stats/chancetext.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace trelivo {

namespace {

// Builds the two windows of the guaranteed reduction. The choice dialog turns four numbers into
// two independent pairs of radio buttons, deciding once, in its constructor, which choices are
// open; everyAccepted() and budget() then read the answer straight from the buttons, so no second
// copy of it is kept. The busy window shows progress through setShare() and turns its ways of
// cancelling into one cancelRequested() signal, leaving it to its user to stop the work and then
// close the window.
QString grouped(long long n) { return QString::fromStdString(groupedNumber(n)); }

} // namespace

CoverDialog::CoverDialog(int listed, long long accepted, int limit, int m, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("RIDUZIONE GARANTITA"));
    setObjectName(QStringLiteral("RiduzioneGarantita"));
    auto* layout = new QVBoxLayout(this);

    auto* which = new QGroupBox(QStringLiteral("Quali colonne ridurre"), this);
    auto* whichLayout = new QVBoxLayout(which);
    // Three wordings: 1 gives the singular, 250 gives "le 250 colonne elencate", and 0 gives the
    // reason why the button below is disabled.
    listed_ = new QRadioButton(listed == 1 ? QStringLiteral("la colonna elencata")
                               : listed > 0 ? QStringLiteral("le %1 colonne elencate").arg(grouped(listed))
                                            : QStringLiteral("le colonne elencate (l'elaborazione non ne ha elencate)"),
                               which);
    listed_->setObjectName(QStringLiteral("elencate"));
    listed_->setEnabled(listed > 0);
    QString everyText = accepted == 1 ? QStringLiteral("l'unica colonna accettata dal sistema")
                                      : QStringLiteral("tutte le %1 colonne accettate dal sistema").arg(grouped(accepted));
    // The limit itself still fits: with a limit of 5000, 5000 accepted columns can be taken and
    // 5001 cannot. With 0 accepted the choice is disabled as well, but without the note about the
    // limit, which would be untrue.
    const bool everyFits = accepted > 0 && accepted <= limit;
    if (accepted > limit)
        everyText += QStringLiteral(" (con la garanzia di %1 punti la riduzione ne prende al massimo %2)")
                         .arg(m)
                         .arg(grouped(limit));
    every_ = new QRadioButton(everyText, which);
    every_->setObjectName(QStringLiteral("accettate"));
    // Every accepted column is the preferred start whenever it can be taken; otherwise the listed
    // ones are checked, even if that button is disabled too.
    every_->setEnabled(everyFits);
    (everyFits ? every_ : listed_)->setChecked(true);
    whichLayout->addWidget(listed_);
    whichLayout->addWidget(every_);
    layout->addWidget(which);

    auto* how = new QGroupBox(QStringLiteral("Quante colonne scegliere"), this);
    auto* howLayout = new QVBoxLayout(how);
    fewest_ = new QRadioButton(QStringLiteral("le meno colonne possibili che garantiscono %1 punti").arg(m), how);
    fewest_->setObjectName(QStringLiteral("minimo"));
    fewest_->setChecked(true);
    auto* atMostRow = new QHBoxLayout;
    // The parent is the group box, not the row's layout: radio buttons exclude each other among
    // siblings, so this one pairs with fewest_ and leaves the two choices in the other box alone.
    atMost_ = new QRadioButton(QStringLiteral("al massimo"), how);
    atMost_->setObjectName(QStringLiteral("budget"));
    budget_ = new QSpinBox(how);
    budget_->setObjectName(QStringLiteral("colonneBudget"));
    budget_->setRange(1, 1000000);
    budget_->setValue(10);
    budget_->setGroupSeparatorShown(true);
    budget_->setAccessibleName(QStringLiteral("numero massimo di colonne"));
    auto* columnsWord = new QLabel(QStringLiteral("colonne, che coprano più colonne accettate possibile"), how);
    atMostRow->addWidget(atMost_);
    atMostRow->addWidget(budget_);
    atMostRow->addWidget(columnsWord, 1);
    howLayout->addWidget(fewest_);
    howLayout->addLayout(atMostRow);
    layout->addWidget(how);
    // Touching the number is taken as choosing it. Connected after setValue(10), or the starting
    // value itself would move the check away from fewest_.
    connect(budget_, &QSpinBox::valueChanged, this, [this] { atMost_->setChecked(true); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("RIDUCI"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("RIDUCI"));
    ok->setDefault(true);
    QPushButton* annulla = buttons->addButton(QStringLiteral("ANNULLA"), QDialogButtonBox::RejectRole);
    annulla->setObjectName(QStringLiteral("ANNULLA"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Being enabled is tested too, because code can check a disabled button through everyChoice().
bool CoverDialog::everyAccepted() const { return every_->isChecked() && every_->isEnabled(); }

// 0 cannot be mistaken for a typed number, since the box starts at 1.
int CoverDialog::budget() const { return atMost_->isChecked() ? budget_->value() : 0; }

BusyWindow::BusyWindow(const QString& what, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LavoroInCorso"));
    setWindowTitle(QStringLiteral("RIDUZIONE GARANTITA"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(what, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    bar_ = new QProgressBar(this);
    // Thousandths of the work, so that the bar moves in finer steps than whole percents.
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(what);
    layout->addWidget(bar_);
    auto* annulla = new QPushButton(QStringLiteral("ANNULLA"), this);
    annulla->setObjectName(QStringLiteral("ANNULLA"));
    connect(annulla, &QPushButton::clicked, this, &BusyWindow::reject);
    layout->addWidget(annulla, 0, Qt::AlignRight);
}

// `share` is a fraction from 0 to 1, cut to whole thousandths: 0.2567 becomes 256 and 1.0 fills
// the bar. QProgressBar ignores a value outside its range.
void BusyWindow::setShare(double share) { bar_->setValue(static_cast<int>(share * 1000)); }

void BusyWindow::reject()
{
    // Escape and the window's close button cancel too; the window itself
    // stays until the work has ended.
    if (!cancelled_) {
        // Set before the signal goes out, so that a slot asking cancelPressed() already gets true;
        // later presses find it set and emit nothing.
        cancelled_ = true;
        emit cancelRequested();
    }
}

} // namespace trelivo
