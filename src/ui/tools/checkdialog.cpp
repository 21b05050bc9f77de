// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/checkdialog.h"

#include "system/hits.h"
#include "system/results.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

namespace trelivo {

namespace {

// Columns with at least this many hits are named one by one on a draw,
// archived coupons whose best hit is at least this high on the archive.
constexpr int kShownOnDraw = 5;
// Each threshold goes both to the check and into the caption printed above its list, so the list
// and what the text says of it change together.
constexpr int kShownOnArchive = 6;

// checkNewest also writes this text into the draw field, where CONTROLLA gives it to parseDraw, so
// it has to stay a form that parseDraw reads.
QString numbersText(const Column& c)
{
    QStringList numbers;
    for (int n : c)
        numbers << QString::number(n);
    return numbers.join(QLatin1Char(' '));
}

// «8 punti», «1 punto».
QString punti(int hits) { return hits == 1 ? QStringLiteral("1 punto") : QStringLiteral("%1 punti").arg(hits); }

// «7 punti: 3 colonne», «7 punti: 1 colonna»; `what` holds the singular and
// the plural.
QString countLine(const QString& hits, int count, const QStringList& what)
{
    // Only a count of exactly 1 takes the singular, so zero reads «0 colonne». The arguments go in
    // one after the other, so `hits` must hold no place marker such as %2, which the next call
    // would fill.
    return QStringLiteral("%1: %2 %3").arg(hits).arg(count).arg(what.at(count == 1 ? 0 : 1));
}

// The singular stands first in both lists, because countLine picks entry 0 for a count of 1 and
// entry 1 otherwise.
const QStringList kColonne = {QStringLiteral("colonna"), QStringLiteral("colonne")};
const QStringList kSchedine = {QStringLiteral("schedina"), QStringLiteral("schedine")};

QPushButton* newButton(const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // A push button in a QDialog is auto-default unless told otherwise, and could then take Enter
    // away from CONTROLLA, the one button made the default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Columns and draw become bit masks for checkDraw, whose result feeds both parts of the text: the
// counts by number of hits, then the columns named one by one.
QString drawCheckText(const ColumnsToCheck& c, const Column& draw, const QString& heading)
{
    const DrawCheck r = checkDraw(columnMasks(c.columns), columnMask(draw), kShownOnDraw);
    QStringList lines;
    lines << QStringLiteral("COLONNE CONTROLLATE: %1").arg(c.source)
          << QStringLiteral("%1: %2").arg(heading, numbersText(draw)) << QString();
    for (int h = kColumnSize; h >= 4; --h)
        lines << countLine(punti(h), r.byHits[std::size_t(h)], kColonne);
    // Results from 0 to 3 hits are added up into a single line: 10, 20, 15 and 5 columns give «3
    // punti o meno: 50 colonne».
    int low = 0;
    for (int h = 0; h <= 3; ++h)
        low += r.byHits[std::size_t(h)];
    lines << countLine(QStringLiteral("3 punti o meno"), low, kColonne) << QString();
    if (r.best.empty()) {
        lines << QStringLiteral("nessuna colonna con almeno %1 punti").arg(kShownOnDraw);
    } else {
        lines << QStringLiteral("COLONNE CON ALMENO %1 PUNTI, DALLA MIGLIORE:").arg(kShownOnDraw);
        for (const ColumnHits& h : r.best) {
            const std::size_t i = std::size_t(h.column);
            lines << QStringLiteral("%1   %2")
                         .arg(punti(h.hits))
                         .arg(QString::fromStdString(resultLine(c.numbers[i], c.columns[i])));
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Here the counts are of coupons, not of columns: each coupon is judged by its best hit among all
// the columns. The masks are made once and serve both checkArchive and archiveMoney.
QString archiveCheckText(const ColumnsToCheck& c, const std::vector<Column>& archive, const PlayMoney& money)
{
    const std::vector<std::uint32_t> columns = columnMasks(c.columns);
    const std::vector<std::uint32_t> draws = columnMasks(archive);
    const ArchiveCheck r = checkArchive(columns, draws, kShownOnArchive);
    // One argument fills both places of the plural: 120 coupons give «120 schedine, dalla 1 alla
    // 120».
    const QString drawn = archive.size() == 1 ? QStringLiteral("1 schedina")
                                              : QStringLiteral("%1 schedine, dalla 1 alla %1").arg(archive.size());
    QStringList lines;
    lines << QStringLiteral("COLONNE CONTROLLATE: %1").arg(c.source)
          << QStringLiteral("SU TUTTO L'ARCHIVIO: %1").arg(drawn) << QString()
          << QStringLiteral("il miglior risultato delle colonne su ogni schedina:");
    // Unlike the text for a single draw, this one gives every result down to 0 a line of its own.
    for (int h = kColumnSize; h >= 0; --h)
        lines << countLine(punti(h), r.byBestHit[std::size_t(h)], kSchedine);
    lines << QString();
    if (r.best.empty()) {
        lines << QStringLiteral("nessuna schedina con almeno %1 punti").arg(kShownOnArchive);
    } else {
        lines << QStringLiteral("SCHEDINE CON ALMENO %1 PUNTI, DALLA MIGLIORE:").arg(kShownOnArchive);
        // Coupons are numbered from 1 and d.draw counts from 0, so position 0 is «schedina 1». The
        // column, instead, is named by its entry in c.numbers, with nothing added.
        for (const DrawHits& d : r.best)
            lines << QStringLiteral("schedina %1 (%2): %3 con la colonna %4")
                         .arg(d.draw + 1)
                         .arg(numbersText(archive[std::size_t(d.draw)]))
                         .arg(punti(d.hits))
                         .arg(c.numbers[std::size_t(d.column)]);
    }
    // When archiveMoney gives no value the whole section is left out, its blank line included.
    if (const std::optional<ArchiveMoney> m = archiveMoney(columns, draws, money)) {
        lines << QString();
        for (const std::string& l : archiveMoneyLines(*m, money, int(c.columns.size())))
            lines << QString::fromStdString(l);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

CheckDialog::CheckDialog(std::optional<ColumnsToCheck> listed, std::optional<ColumnsToCheck> file, Services services,
                         QWidget* parent)
    : QDialog(parent), listed_(std::move(listed)), file_(std::move(file)), services_(std::move(services))
{
    setObjectName(QStringLiteral("ControlloVincite"));
    setWindowTitle(QStringLiteral("CONTROLLO VINCITE"));

    auto* source = new QGroupBox(QStringLiteral("COLONNE"));
    fromList_ = new QRadioButton;
    fromList_->setObjectName(QStringLiteral("lista"));
    fromFile_ = new QRadioButton;
    fromFile_->setObjectName(QStringLiteral("file"));
    QPushButton* choose = newButton(QStringLiteral("SCEGLI FILE…"), "sceglifile");
    // Placing both radio buttons in this layout makes them children of the same group box, and Qt
    // lets only one among such siblings be checked. Hence listening to fromList_ alone is enough
    // to notice a change of source.
    auto* sourceRows = new QGridLayout(source);
    sourceRows->addWidget(fromList_, 0, 0, 1, 2);
    sourceRows->addWidget(fromFile_, 1, 0);
    sourceRows->addWidget(choose, 1, 1);
    sourceRows->setColumnStretch(0, 1);

    auto* drawBox = new QGroupBox(QStringLiteral("ESTRAZIONE"));
    draw_ = new QLineEdit;
    draw_->setObjectName(QStringLiteral("estrazione"));
    draw_->setPlaceholderText(QStringLiteral("gli 8 numeri estratti, per esempio 3 7 12 18 21 25 29 31"));
    QPushButton* check = newButton(QStringLiteral("CONTROLLA"), "controlla");
    check->setDefault(true);
    QPushButton* newest = newButton(QStringLiteral("ULTIMA SCHEDINA DELL'ARCHIVIO"), "ultima");
    QPushButton* whole = newButton(QStringLiteral("SU TUTTO L'ARCHIVIO"), "archivio");
    auto* drawRows = new QGridLayout(drawBox);
    drawRows->addWidget(draw_, 0, 0, 1, 2);
    drawRows->addWidget(check, 0, 2);
    drawRows->addWidget(newest, 1, 0);
    drawRows->addWidget(whole, 1, 1);
    drawRows->setColumnStretch(0, 1);

    result_ = new QPlainTextEdit;
    result_->setObjectName(QStringLiteral("risultato"));
    result_->setReadOnly(true);
    result_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* buttons = new QDialogButtonBox;
    QPushButton* copia = newButton(QStringLiteral("COPIA"), "copia");
    // A button with the action role makes the box emit neither accepted nor rejected, so COPIA
    // leaves the dialog open; CHIUDI, with the reject role, closes it through the rejected signal.
    buttons->addButton(copia, QDialogButtonBox::ActionRole);
    QPushButton* chiudi = newButton(QStringLiteral("CHIUDI"), "chiudi");
    buttons->addButton(chiudi, QDialogButtonBox::RejectRole);

    connect(choose, &QPushButton::clicked, this, &CheckDialog::chooseFile);
    connect(check, &QPushButton::clicked, this, &CheckDialog::checkTyped);
    // Enter in the field presses CONTROLLA, the default button (a second
    // connection to returnPressed would check, and warn, twice).
    connect(newest, &QPushButton::clicked, this, &CheckDialog::checkNewest);
    connect(whole, &QPushButton::clicked, this, &CheckDialog::checkArchive);
    connect(copia, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(resultText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A change of columns leaves no result that belongs to the others.
    connect(fromList_, &QRadioButton::toggled, result_, &QPlainTextEdit::clear);

    fromList_->setText(listed_ ? listed_->source : QStringLiteral("nessuna colonna nella LISTA"));
    fromList_->setEnabled(listed_.has_value());
    fromFile_->setText(file_ ? file_->source : QStringLiteral("un file di colonne scritto da ESPORTA COLONNE"));
    fromFile_->setEnabled(file_.has_value());
    (listed_ ? fromList_ : fromFile_)->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addWidget(drawBox);
    layout->addWidget(result_, 1);
    layout->addWidget(buttons);
    draw_->setFocus();
    resize(640, 560);
}

QString CheckDialog::resultText() const { return result_->toPlainText(); }

// Reading *listed_ is sound because the constructor gets at least one source: without a listing
// the file is checked from the start and fromList_ stays disabled. The reference points into the
// dialog's own members, and chooseFile replaces the file's columns.
const ColumnsToCheck& CheckDialog::columns() const { return fromFile_->isChecked() && file_ ? *file_ : *listed_; }

void CheckDialog::chooseFile()
{
    std::optional<ColumnsToCheck> read = services_.chooseFile();
    if (!read)
        return; // cancelled or refused: the columns stay as they were
    file_ = std::move(read);
    fromFile_->setText(file_->source);
    fromFile_->setEnabled(true);
    fromFile_->setChecked(true);
    // When the file was already the chosen source, setChecked changes nothing and no toggled
    // signal clears the result, so the text about the former file is cleared here.
    result_->clear();
}

// A draw that cannot be read gives a warning and returns the focus to the field; the result of the
// previous check stays on show.
void CheckDialog::checkTyped()
{
    const DrawParse p = parseDraw(draw_->text().toStdString());
    if (p.error != DrawParse::Error::None) {
        services_.warn(QString::fromStdString(drawParseMessage(p)));
        draw_->setFocus();
        return;
    }
    showDraw(p.column, QStringLiteral("ESTRAZIONE"));
}

void CheckDialog::checkNewest()
{
    const std::optional<std::vector<Column>> archive = services_.readArchive();
    if (!archive)
        return;
    // The last coupon counts as the newest, so the archive must run from the oldest to the newest;
    // its size is then also that coupon's number in the heading.
    const Column& newest = archive->back();
    // The field is filled too, so that CONTROLLA can repeat the check on the same numbers or on an
    // edited copy. Setting the text starts no check by itself.
    draw_->setText(numbersText(newest));
    showDraw(newest, QStringLiteral("ULTIMA SCHEDINA DELL'ARCHIVIO (la %1)").arg(archive->size()));
}

// Within the class this name hides the free function checkArchive, which does the counting and is
// reached through archiveCheckText.
void CheckDialog::checkArchive()
{
    const std::optional<std::vector<Column>> archive = services_.readArchive();
    if (!archive)
        return;
    // The money service may be left unset, and a default PlayMoney then takes its place; the other
    // services are called without such a test and must be given. Asking at each check picks up
    // prices and prizes changed while the dialog is open.
    result_->setPlainText(archiveCheckText(columns(), *archive, services_.money ? services_.money() : PlayMoney{}));
}

void CheckDialog::showDraw(const Column& draw, const QString& heading)
{
    result_->setPlainText(drawCheckText(columns(), draw, heading));
}

} // namespace trelivo
