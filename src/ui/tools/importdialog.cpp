// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/importdialog.h"

#include "archive/lines.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace trelivo {

namespace {

// Shows what was recognised in a file of draws and what adding them or replacing the archive would
// do, then records which of the two was chosen. The constructor builds the widgets from the parsed
// file; the first-line box and the order buttons change file_ or order_ and call recompute(),
// which puts the draws in archive order, plans both imports and rewrites every outcome text and
// button state. The dialog writes no archive: choose() stores the mode and accepts, and the plans
// are left in the members. The small helpers keep Italian singulars and plurals right.
QLabel* textLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A refused line as the preview lists it; a very long line is cut.
QString refusedText(const RefusedLine& r)
{
    // Counts characters of the text alone: 61 or more are cut to 60 plus the ellipsis, exactly 60
    // stay whole.
    constexpr int kShown = 60;
    QString text = QString::fromStdString(r.text);
    if (text.size() > kShown)
        text = text.left(kShown) + QStringLiteral("…");
    // The two texts go in through one arg() call, so a "%3" that happens to stand in the file's
    // line is shown as it is and not taken for a placeholder.
    return QStringLiteral("riga %1: «%2»: %3").arg(r.line).arg(text, QString::fromStdString(r.reason));
}

// "saltate 3 estrazioni", "saltata 1 estrazione": `participle` without its ending.
QString drawCount(const char* participle, int n)
{
    // The ending follows the number: "aggiunt" with 1 gives "aggiunta 1 estrazione", with 4
    // "aggiunte 4 estrazioni", and 0 takes the plural. The participle must be plain Latin-1.
    return n == 1 ? QStringLiteral("%1a 1 estrazione").arg(QLatin1String(participle))
                  : QStringLiteral("%1e %2 estrazioni").arg(QLatin1String(participle)).arg(n);
}

QString couponCount(int n) { return n == 1 ? QStringLiteral("1 schedina") : QStringLiteral("%1 schedine").arg(n); }

// Empty while the plan fits, so callers append it without a test; otherwise it starts with the
// blank that parts it from the sentence before.
QString limitText(const ImportPlan& p, int archived)
{
    if (!p.exceedsLimit())
        return QString();
    return QStringLiteral(" Sono più delle %1 che l'archivio può contenere: si possono tenere le %1 più recenti "
                          "(%2).")
        .arg(kMaxCoupons)
        .arg(droppedText(p, archived));
}

// "1 riga scartata", "3 righe vuote": `adjective` without its ending.
QString linesCount(int n, const char* adjective)
{
    return n == 1 ? QStringLiteral("1 riga %1a").arg(QLatin1String(adjective))
                  : QStringLiteral("%1 righe %2e").arg(n).arg(QLatin1String(adjective));
}

// Brings its own leading blank, so that with 0 repeats the sentence around it closes up with no
// gap.
QString repeatsText(int repeats)
{
    if (repeats == 0)
        return QString();
    return repeats == 1 ? QStringLiteral(" (1 è uguale a una schedina precedente)")
                        : QStringLiteral(" (%1 sono uguali a schedine precedenti)").arg(repeats);
}

} // namespace

QString columnText(const Column& c)
{
    QStringList numbers;
    for (int n : c)
        numbers << QString::number(n);
    return numbers.join(QLatin1Char(' '));
}

// Names what a plan over the limit leaves out, old coupons first, then draws of the file, joined
// by "e" if both occur. With 50 archived, dropping 50 says "tutte le 50" and dropping 7 "le 7 più
// vecchie"; an archive of 1 that loses its coupon takes the singular, since "all the 1" would read
// badly. Nothing dropped gives an empty text.
QString droppedText(const ImportPlan& plan, int archived)
{
    const int fromArchive = plan.droppedArchived;
    const int fromFile = plan.droppedDraws;
    QStringList parts;
    if (fromArchive > 0)
        parts << (fromArchive == archived && archived > 1
                      ? QStringLiteral("tutte le %1 schedine dell'archivio saranno tolte").arg(archived)
                  : fromArchive == 1
                      ? QStringLiteral("la schedina più vecchia dell'archivio sarà tolta")
                      : QStringLiteral("le %1 schedine più vecchie dell'archivio saranno tolte").arg(fromArchive));
    if (fromFile > 0)
        parts << (fromFile == 1
                      ? QStringLiteral("l'estrazione più vecchia del file non sarà scritta")
                      : QStringLiteral("le %1 estrazioni più vecchie del file non saranno scritte").arg(fromFile));
    return parts.join(QStringLiteral(" e "));
}

QString drawText(const RecognisedDraw& d)
{
    QString text = QStringLiteral("riga %1").arg(d.line);
    if (d.hasDate)
        text += QStringLiteral(" (%1)").arg(QString::fromStdString(dateText(d.date)));
    return text + QStringLiteral(": ") + columnText(d.numbers);
}

// The parameters are moved into the members, so the body must read file_ and archive_, never
// `file` or `archive`, which have been emptied of their contents.
ImportDialog::ImportDialog(const QString& fileName, DrawFile file, std::vector<Column> archive, QWidget* parent)
    : QDialog(parent), file_(std::move(file)), archive_(std::move(archive))
{
    setObjectName(QStringLiteral("ImportaEstrazioni"));
    setWindowTitle(QStringLiteral("IMPORTA ESTRAZIONI"));
    setMinimumWidth(560);
    auto* layout = new QVBoxLayout(this);

    // Set before the recompute() at the end, whose first text quotes it.
    fileName_ = fileName;
    recognised_ = textLabel(QStringLiteral("riconosciute"), this);
    layout->addWidget(recognised_);

    if (file_.hasPossibleHeading()) {
        constexpr int kShown = 60;
        QString text = QString::fromStdString(file_.possibleHeading.text);
        if (text.size() > kShown)
            text = text.left(kShown) + QStringLiteral("…");
        QLabel* why = textLabel(QStringLiteral("forseIntestazione"), this);
        why->setText(QStringLiteral("La riga %1 «%2» %3: forse è un'intestazione, e per ora è saltata.")
                         .arg(file_.possibleHeading.line)
                         .arg(text, QString::fromStdString(file_.possibleHeading.reason)));
        layout->addWidget(why);
        firstLine_ = new QCheckBox(QStringLiteral("LEGGI LA RIGA %1 COME ESTRAZIONE").arg(file_.possibleHeading.line),
                                   this);
        firstLine_->setObjectName(QStringLiteral("primaRigaEstrazione"));
        layout->addWidget(firstLine_);
        // file_ is changed in place, so everything derived from it is stale until recompute() has
        // run; the two calls belong together.
        connect(firstLine_, &QCheckBox::toggled, this, [this](bool on) {
            takeFirstLine(file_, on);
            recompute();
        });
    }

    if (!file_.refused.empty()) {
        auto* refused = new QPlainTextEdit(this);
        refused->setObjectName(QStringLiteral("righeScartate"));
        refused->setReadOnly(true);
        // A long line's reason comes last: wrapped, it stays in sight.
        refused->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        QStringList lines;
        for (const RefusedLine& r : file_.refused)
            lines << refusedText(r);
        // Only the first ones are kept: a file of junk has thousands.
        const int more = file_.refusedNotKept();
        // The text box gets one closing line for the refused lines beyond those kept, so its list
        // is not mistaken for the whole.
        if (more > 0)
            lines << (more == 1 ? QStringLiteral("… e un'altra riga scartata, non mostrata")
                                : QStringLiteral("… e altre %1 righe scartate, non mostrate").arg(more));
        refused->setPlainText(lines.join(QLatin1Char('\n')));
        refused->setMaximumHeight(160);
        layout->addWidget(refused);
    }

    orderLabel_ = textLabel(QStringLiteral("ordine"), this);
    layout->addWidget(orderLabel_);
    // The question is there when the file needs it, with the first line
    // skipped or taken.
    DrawFile other = file_;
    // Tried on a copy, since file_ must keep the first line skipped until the box is ticked. The
    // buttons have to exist from the start if either reading needs them; recompute() only shows or
    // hides them.
    takeFirstLine(other, true);
    if (file_.orderAsked() || (file_.hasPossibleHeading() && other.orderAsked())) {
        oldestFirst_ = new QRadioButton(QStringLiteral("LA PIÙ VECCHIA"), this);
        oldestFirst_->setObjectName(QStringLiteral("primaPiuVecchia"));
        newestFirst_ = new QRadioButton(QStringLiteral("LA PIÙ RECENTE"), this);
        newestFirst_->setObjectName(QStringLiteral("primaPiuRecente"));
        // Checked before the connection is made: recompute() needs labels and buttons that are
        // created further down.
        oldestFirst_->setChecked(true);
        auto* group = new QButtonGroup(this);
        group->addButton(oldestFirst_);
        group->addButton(newestFirst_);
        auto* row = new QHBoxLayout;
        row->addWidget(oldestFirst_);
        row->addWidget(newestFirst_);
        row->addStretch();
        layout->addLayout(row);
        // One connection is enough, because the two buttons exclude each other: every change of
        // choice toggles this one, on or off.
        connect(newestFirst_, &QRadioButton::toggled, this, [this](bool on) {
            order_ = on ? FileOrder::NewestFirst : FileOrder::OldestFirst;
            recompute();
        });
    }

    ends_ = textLabel(QStringLiteral("estremi"), this);
    appendText_ = textLabel(QStringLiteral("esitoAggiungi"), this);
    replaceText_ = textLabel(QStringLiteral("esitoSostituisci"), this);
    layout->addWidget(ends_);
    layout->addWidget(appendText_);
    layout->addWidget(replaceText_);

    appendButton_ = new QPushButton(QStringLiteral("AGGIUNGI"), this);
    appendButton_->setObjectName(QStringLiteral("AGGIUNGI"));
    auto* replace = new QPushButton(QStringLiteral("SOSTITUISCI"), this);
    replace->setObjectName(QStringLiteral("SOSTITUISCI"));
    // Kept as a member because recompute() has to disable it when the file contradicts itself.
    replaceButton_ = replace;
    auto* cancel = new QPushButton(QStringLiteral("ANNULLA"), this);
    cancel->setObjectName(QStringLiteral("ANNULLA"));
    // Nothing is written by a stray Enter: no button is the default.
    for (QPushButton* b : {appendButton_, replace, cancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(appendButton_);
    buttons->addWidget(replace);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(appendButton_, &QPushButton::clicked, this, [this] { choose(ImportMode::Append); });
    connect(replace, &QPushButton::clicked, this, [this] { choose(ImportMode::Replace); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last, as it writes to nearly every widget created above.
    recompute();
}

// One sentence put together from optional clauses, each left out when its count is 0. A file with
// 12 draws, 1 refused and 3 empty lines reads "12 estrazioni riconosciute, 1 riga scartata, 3
// righe vuote."
QString ImportDialog::recognisedText() const
{
    QString found = QStringLiteral("File %1: ").arg(fileName_)
                    + (file_.draws.size() == 1 ? QStringLiteral("1 estrazione riconosciuta")
                                               : QStringLiteral("%1 estrazioni riconosciute").arg(file_.draws.size()));
    if (file_.ownArchive)
        found += QStringLiteral(" (è un archivio di trelivo)");
    if (file_.duplicates > 0)
        found += file_.duplicates == 1
                     ? QStringLiteral(", 1 doppione (un'estrazione ripetuta su un'altra riga) contato una volta")
                     : QStringLiteral(", %1 doppioni (estrazioni ripetute su altre righe) contati una volta")
                           .arg(file_.duplicates);
    if (file_.refusedCount > 0)
        found += QStringLiteral(", ") + linesCount(file_.refusedCount, "scartat");
    if (file_.emptyLines > 0)
        found += QStringLiteral(", ") + linesCount(file_.emptyLines, "vuot");
    if (file_.headingLine > 0)
        found += QStringLiteral("; la riga %1 (intestazione) è stata saltata").arg(file_.headingLine);
    return found + QLatin1Char('.');
}

// Runs after each change of a choice and once at the start, and derives everything again from
// file_, archive_ and order_, so no text can describe an earlier choice.
void ImportDialog::recompute()
{
    recognised_->setText(recognisedText());
    const bool asked = file_.orderAsked();
    orderLabel_->setText(!asked ? QString()
                         : file_.allDated()
                             ? QStringLiteral("Le date non seguono l'ordine delle righe (nemmeno con giorno e mese "
                                              "scambiati): la prima estrazione del file è")
                             : QStringLiteral("Non tutte le righe hanno una data: la prima estrazione del file è"));
    orderLabel_->setVisible(asked);
    // The buttons are null when neither reading of the first line needs the question.
    if (oldestFirst_ != nullptr) {
        oldestFirst_->setVisible(asked);
        newestFirst_->setVisible(asked);
    }
    // Taken, the first line may contradict a later one: nothing can be imported.
    if (file_.conflicting()) {
        ends_->setText(
            QStringLiteral("Il file non si può importare: %1.").arg(QString::fromStdString(file_.conflict.reason)));
        // The plans of the last good state stay in the members, so their texts are cleared and
        // both buttons disabled to keep them from being chosen.
        appendText_->clear();
        replaceText_->clear();
        appendButton_->setEnabled(false);
        replaceButton_->setEnabled(false);
        return;
    }
    // Undoes the disabling by an earlier conflict, once the first line is skipped again; the
    // append button gets its state further down, from its plan.
    replaceButton_->setEnabled(true);
    // An answer given while the question was visible must not act once it is hidden, so order_
    // counts only while it is asked.
    const FileOrder order = asked ? order_ : FileOrder::OldestFirst;
    // From here on the draws run from oldest to newest, as the archive does. Both plans start from
    // this same list, so the two outcomes can be compared.
    ordered_ = inArchiveOrder(file_, order);
    const std::vector<Column> draws = columnsOf(ordered_.draws);
    append_ = planImport(archive_, draws, ImportMode::Append);
    replace_ = planImport(archive_, draws, ImportMode::Replace);

    QString ends;
    if (file_.ownArchive)
        ends = QStringLiteral("Ordine: quello dell'archivio.");
    else if (file_.datesDecide())
        ends = ordered_.turned ? QStringLiteral("Ordine: per data (il file va dalla più recente alla più vecchia "
                                                "ed è stato capovolto).")
                               : QStringLiteral("Ordine: per data.");
    if (file_.datesDecide() && file_.dateReading == DateReading::Swapped)
        ends += QStringLiteral(" Le date sono scritte con il mese prima del giorno: lette così, seguono l'ordine "
                               "delle righe.");
    // A file with no recognised draw has no first or last one to quote; front() and back() need
    // this test.
    if (!ordered_.draws.empty()) {
        if (!ends.isEmpty())
            ends += QLatin1Char('\n');
        ends += QStringLiteral("La più vecchia: %1\nLa più recente: %2")
                    .arg(drawText(ordered_.draws.front()), drawText(ordered_.draws.back()));
    }
    ends_->setText(ends);

    const int archived = int(archive_.size());
    QString append;
    // Three cases: nothing new, an empty archive, and an archive the draws are added after. The
    // first comes before the empty-archive test, so that no sentence promises an addition of 0.
    if (append_.added == 0) {
        // One sentence: the file's newest draws are the archive's newest coupons.
        const bool all = append_.overlap == int(ordered_.draws.size());
        // `all` tells a file wholly contained in the archive from one whose latest draws are: with
        // 10 draws, an overlap of 10 says that the file's draws are there, an overlap of 4 that
        // its last 4 are.
        append = QStringLiteral("AGGIUNGI: nessuna estrazione nuova: ")
                 + (all ? (
                        append_.overlap == 1
                            ? QStringLiteral("l'estrazione del file è già nell'archivio.")
                            : QStringLiteral("le %1 estrazioni del file sono già nell'archivio.").arg(append_.overlap))
                        : (append_.overlap == 1
                               ? QStringLiteral("l'ultima del file è già nell'archivio.")
                               : QStringLiteral("le ultime %1 del file sono già nell'archivio.").arg(append_.overlap)));
    } else if (archive_.empty()) {
        // The inner texts have their own numbers filled in before they reach the outer arg(), so
        // their %1 cannot clash with the sentence's.
        append = QStringLiteral("AGGIUNGI: l'archivio è vuoto; %1%2 e l'archivio avrà %3.")
                     .arg(append_.added == 1 ? QStringLiteral("si aggiunge 1 estrazione")
                                             : QStringLiteral("si aggiungono %1 estrazioni").arg(append_.added),
                          repeatsText(append_.repeats), couponCount(append_.total))
                 + limitText(append_, archived);
    } else {
        append = archive_.size() == 1
                     ? QStringLiteral("AGGIUNGI: dopo la schedina dell'archivio")
                     : QStringLiteral("AGGIUNGI: dopo le %1 schedine dell'archivio").arg(archive_.size());
        // Two different counts: `overlap` is how many of the archive's newest coupons the file
        // repeats, `skipped` how many of the file's draws are left out. With 3 and 5 the text
        // reads "il file ripete le 3 più recenti: saltate 5 estrazioni del file".
        if (append_.skipped > 0)
            append += (append_.overlap == 1 ? QStringLiteral("; il file ripete la più recente")
                                            : QStringLiteral("; il file ripete le %1 più recenti").arg(append_.overlap))
                      + QStringLiteral(": %1 del file").arg(drawCount("saltat", append_.skipped));
        append += QStringLiteral("; %1%2: l'archivio avrà %3.")
                      .arg(drawCount("aggiunt", append_.added), repeatsText(append_.repeats),
                           couponCount(append_.total));
        append += limitText(append_, archived);
    }
    appendText_->setText(append);
    // With nothing new to add the button stays disabled, and the text above it gives the reason.
    appendButton_->setEnabled(append_.added > 0);

    // Both templates take the same two values, so the choice between them is made before arg() and
    // the rest is shared.
    replaceText_->setText((archive_.empty()
                               ? QStringLiteral("SOSTITUISCI: crea un nuovo archivio di %1%2.")
                               : QStringLiteral("SOSTITUISCI: un nuovo archivio di %1%2, al posto di quello attuale."))
                              .arg(couponCount(replace_.total), repeatsText(replace_.repeats))
                          + limitText(replace_, archived));
}

void ImportDialog::choose(ImportMode mode)
{
    // Stored before accept(), which ends the dialog and sends its signals: whoever reacts to them
    // must already find the mode.
    mode_ = mode;
    accept();
}

} // namespace trelivo
