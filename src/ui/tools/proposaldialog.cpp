// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/proposaldialog.h"

#include "common/numbers.h"
#include "ui/tools/toolparts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace trelivo {

namespace {

QString heldText(int held, int base)
{
    return QStringLiteral("%1 di %2 (%3%)").arg(held).arg(base).arg(percentuale(held, base));
}

QString passedText(const Backtest& b)
{
    return QStringLiteral("%1 %2 su %3 (%4%)")
        .arg(b.passed)
        .arg(b.passed == 1 ? QStringLiteral("volta") : QStringLiteral("volte"))
        .arg(b.judged)
        .arg(percentuale(b.passed, b.judged));
}

} // namespace

QString pairText(const FilterSettings& s, int pair)
{
    const BoundPair& p = kPairs[static_cast<std::size_t>(pair)];
    return QStringLiteral("%1 - %2").arg(s.limitifiltri[p.lower]).arg(s.limitifiltri[p.upper]);
}

QString shapesText(const Forme& f)
{
    QStringList names;
    for (int j = 0; j < kShapes; ++j)
        if (f[static_cast<std::size_t>(j)])
            names << QString::fromLatin1(shapeName(j));
    return names.isEmpty() ? QStringLiteral("nessuna") : names.join(QStringLiteral(", "));
}

ProposalDialog::ProposalDialog(const FilterSettings& current, const Proposal& proposal, const Backtest& currentTest,
                               const Backtest& proposedTest, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProponiLimiti"));
    setWindowTitle(QStringLiteral("PROPONI LIMITI"));

    summary_ = new QLabel(
        QStringLiteral("per ogni filtro l'intervallo più stretto che tiene almeno il %1% dei valori delle "
                       "schedine dell'archivio\ncon i filtri attuali la schedina vincente sarebbe stata tra le "
                       "colonne accettate %2\ncon i filtri proposti, tutti insieme: %3")
            .arg(proposal.share)
            .arg(passedText(currentTest), passedText(proposedTest)));
    summary_->setObjectName(QStringLiteral("riepilogo"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    table_ = new QTableWidget(kBoundPairs + 1, 4);
    table_->setObjectName(QStringLiteral("limiti"));
    table_->setHorizontalHeaderLabels({QStringLiteral("FILTRO"), QStringLiteral("ATTUALI"), QStringLiteral("PROPOSTI"),
                                       QStringLiteral("SCHEDINE DENTRO")});
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < kBoundPairs; ++i) {
        const auto k = static_cast<std::size_t>(i);
        table_->setItem(i, 0, textItem(QString::fromLatin1(kPairs[k].title)));
        table_->setItem(i, 1, textItem(pairText(current, i)));
        table_->setItem(i, 2, textItem(pairText(proposal.settings, i)));
        table_->setItem(i, 3, textItem(heldText(proposal.intervals[k].held, proposal.bases[k])));
    }
    table_->setItem(kBoundPairs, 0, textItem(QStringLiteral("FORME")));
    table_->setItem(kBoundPairs, 1, textItem(shapesText(current.formeammesse)));
    table_->setItem(kBoundPairs, 2, textItem(shapesText(proposal.settings.formeammesse)));
    table_->setItem(kBoundPairs, 3, textItem(heldText(proposal.shapesHeld, currentTest.judged + 1)));
    // The lists of shapes are long: the current and proposed columns share
    // the width the dialog leaves them and the shapes' row wraps, so that
    // every column stays in sight.
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    table_->setWordWrap(true);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox;
    QPushButton* applica = buttons->addButton(QStringLiteral("APPLICA"), QDialogButtonBox::AcceptRole);
    applica->setObjectName(QStringLiteral("applica"));
    QPushButton* annulla = buttons->addButton(QStringLiteral("ANNULLA"), QDialogButtonBox::RejectRole);
    annulla->setObjectName(QStringLiteral("annulla"));
    annulla->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(720, 560);
}

QString ProposalDialog::summary() const { return summary_->text(); }

} // namespace trelivo
