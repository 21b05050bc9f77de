// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/valuedialog.h"

#include "stats/moneytext.h"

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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace trelivo {

namespace {

// The count shows its progress once it has taken this long.
constexpr int kQuietMs = 500;

// The buttons have no parent here; the layout or button box they are added to gives them one.
// Auto-default is off because a dialog otherwise lets Enter press whichever push button has the
// focus, and that key belongs to CALCOLA, the one button made default.
QPushButton* newButton(const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// An amount in cents as the field shows it: "1,50"; empty when not set.
QString fieldText(const std::optional<long long>& cents)
{
    if (!cents)
        return QString();
    // The cents are divided as a double, so 150 becomes 1.5 and is written with two decimals.
    return QString::fromStdString(decimalText(static_cast<double>(*cents) / 100, 2));
}

// Load and save must open the same group with the same keys, or the amounts written are not found
// again.
const char* const kSettingsGroup = "valutagiocata";

QString prizeKey(int h) { return QStringLiteral("premio%1").arg(h); }

} // namespace

// An amount that is missing or refused stays unset, so one bad entry does not cost the others.
PlayMoney loadPlayMoney()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("trelivo"), QStringLiteral("trelivo"));
    s.beginGroup(QLatin1String(kSettingsGroup));
    PlayMoney m;
    // What another version or a hand wrote there is taken only when it is a
    // plain amount in cents.
    auto read = [&](const QString& key) -> std::optional<long long> {
        // A missing key reads as an empty string, which fails the conversion just as "1,50" does;
        // "150" gives 150 cents.
        bool ok = false;
        const long long v = s.value(key).toString().toLongLong(&ok);
        // Zero is accepted as an amount. The upper limit, 100'000'000'000 cents, is one thousand
        // million euros.
        if (!ok || v < 0 || v > 100'000'000'000LL)
            return std::nullopt;
        return v;
    };
    m.price = read(QStringLiteral("prezzo"));
    // Prizes are indexed by their level, so the slots below kLowLevel exist in the array and stay
    // unset.
    for (int h = kLowLevel; h <= kTopLevel; ++h)
        m.prizes[std::size_t(h)] = read(prizeKey(h));
    return m;
}

void savePlayMoney(const PlayMoney& money)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("trelivo"), QStringLiteral("trelivo"));
    s.beginGroup(QLatin1String(kSettingsGroup));
    auto write = [&](const QString& key, const std::optional<long long>& v) {
        // The amount goes out as text in whole cents, the form loadPlayMoney converts back. An
        // unset one has its key removed; otherwise the value of an earlier session would return at
        // the next load.
        if (v)
            s.setValue(key, QString::number(*v));
        else
            s.remove(key);
    };
    write(QStringLiteral("prezzo"), money.price);
    for (int h = kLowLevel; h <= kTopLevel; ++h)
        write(prizeKey(h), money.prizes[std::size_t(h)]);
}

ValueDialog::ValueDialog(Sources sources, PlayMoney money, Services services, QWidget* parent)
    : QDialog(parent), sources_(std::move(sources)), money_(money), services_(std::move(services))
{
    setObjectName(QStringLiteral("ValutaGiocata"));
    setWindowTitle(QStringLiteral("VALUTA GIOCATA"));

    auto* source = new QGroupBox(QStringLiteral("COLONNE"));
    auto* sourceRows = new QGridLayout(source);
    const char* names[] = {"lista", "tutte", "tenute", "file"};
    for (int i = 0; i < 4; ++i) {
        // The index is the Source enumerator, so the names, the rows and the enum have to keep the
        // same order: Listed, Every, Kept, File.
        from_[std::size_t(i)] = new QRadioButton;
        from_[std::size_t(i)]->setObjectName(QLatin1String(names[i]));
        // Adding the buttons to this layout makes them children of one group box, and sharing a
        // parent is what makes radio buttons exclude each other. The File row leaves its second
        // cell to the choose button.
        sourceRows->addWidget(from_[std::size_t(i)], i, 0, 1, i == File ? 1 : 2);
    }
    choose_ = newButton(QStringLiteral("SCEGLI FILE…"), "sceglifile");
    sourceRows->addWidget(choose_, File, 1);
    sourceRows->setColumnStretch(0, 1);
    from_[Listed]->setText(sources_.listed ? sources_.listed->source : QStringLiteral("nessuna colonna nella LISTA"));
    from_[Listed]->setEnabled(sources_.listed.has_value());
    from_[Every]->setText(sources_.every ? sources_.every->source : sources_.everyRefused);
    // A refusal is shown too: the row is then visible but disabled, with the reason as its text.
    // With neither columns nor a reason the row is hidden.
    from_[Every]->setVisible(sources_.every || !sources_.everyRefused.isEmpty());
    from_[Every]->setEnabled(sources_.every.has_value());
    from_[Kept]->setText(sources_.kept ? sources_.kept->source : QString());
    from_[Kept]->setVisible(sources_.kept.has_value());
    from_[File]->setText(sources_.file ? sources_.file->source
                                       : QStringLiteral("un file di colonne scritto da ESPORTA COLONNE"));
    // Disabled until chooseFile has read a file. The choice set just below falls on the first
    // source given, in the order listed, every, kept, file.
    from_[File]->setEnabled(sources_.file.has_value());
    (sources_.listed  ? from_[Listed]
     : sources_.every ? from_[Every]
     : sources_.kept  ? from_[Kept]
                      : from_[File])
        ->setChecked(true);

    auto* moneyBox = new QGroupBox(QStringLiteral("COSTO E PREMI (facoltativi; restano per le prossime volte)"));
    auto* moneyRows = new QGridLayout(moneyBox);
    price_ = new QLineEdit(fieldText(money_.price));
    price_->setObjectName(QStringLiteral("prezzo"));
    price_->setPlaceholderText(QStringLiteral("per esempio 1,00"));
    moneyRows->addWidget(new QLabel(QStringLiteral("prezzo di una colonna (€)")), 0, 0);
    moneyRows->addWidget(price_, 0, 1);
    moneyRows->addWidget(new QLabel(QStringLiteral("premio per colonna (€), la tua stima: il montepremi si divide "
                                                   "tra i vincitori")),
                         1, 0, 1, 6);
    for (int h = kTopLevel; h >= kLowLevel; --h) {
        auto* field = new QLineEdit(fieldText(money_.prizes[std::size_t(h)]));
        field->setObjectName(QStringLiteral("premio%1").arg(h));
        prizes_[std::size_t(h)] = field;
        // The highest level stands leftmost: kTopLevel gives column 0, the level under it column
        // 1.
        const int col = kTopLevel - h;
        auto* cell = new QHBoxLayout;
        cell->addWidget(new QLabel(QStringLiteral("%1 punti").arg(h)));
        cell->addWidget(field);
        moneyRows->addLayout(cell, 2, col);
    }
    calculate_ = newButton(QStringLiteral("CALCOLA"), "calcola");
    calculate_->setDefault(true);
    moneyRows->addWidget(calculate_, 0, 4);

    result_ = new QPlainTextEdit;
    result_->setObjectName(QStringLiteral("risultato"));
    result_->setReadOnly(true);
    result_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    result_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("avanzamento"));
    cancel_ = newButton(QStringLiteral("ANNULLA"), "annulla");
    // The job holds the bar and the cancel button, which belong to the dialog. Members are
    // destroyed before the base class deletes the child widgets, so the job goes while both still
    // exist.
    job_ = std::make_unique<BackgroundJob<std::optional<PlayValue>>>(progress_, cancel_, kQuietMs);
    auto* busyRow = new QHBoxLayout;
    busyRow->addWidget(progress_, 1);
    busyRow->addWidget(cancel_);
    progress_->hide();
    cancel_->hide();

    auto* buttons = new QDialogButtonBox;
    copy_ = newButton(QStringLiteral("COPIA"), "copia");
    print_ = newButton(QStringLiteral("STAMPA"), "stampa");
    buttons->addButton(copy_, QDialogButtonBox::ActionRole);
    buttons->addButton(print_, QDialogButtonBox::ActionRole);
    QPushButton* close = newButton(QStringLiteral("CHIUDI"), "chiudi");
    buttons->addButton(close, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addWidget(moneyBox);
    layout->addWidget(result_, 1);
    layout->addLayout(busyRow);
    layout->addWidget(buttons);

    connect(choose_, &QPushButton::clicked, this, &ValueDialog::chooseFile);
    connect(calculate_, &QPushButton::clicked, this, &ValueDialog::calculate);
    connect(cancel_, &QPushButton::clicked, this, [this] { job_->cancel(); });
    connect(copy_, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(resultText()); });
    // Nothing is printed without chosen columns, some text and a print service; the service gets
    // the text split back into lines.
    connect(print_, &QPushButton::clicked, this, [this] {
        if (const ColumnsToCheck* c = chosen(); c && !resultText().isEmpty() && services_.print)
            services_.print(resultText().split(QLatin1Char('\n')), c->source, int(c->columns.size()));
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the initial choice was checked, so that setChecked starts no count. A change
    // of choice toggles two buttons, one off and one on; only the one turned on asks for a count.
    for (QRadioButton* r : from_)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                startCount();
        });

    resize(760, 640);
    // The first count starts once the dialog runs, so that its threads can
    // be set before.
    QTimer::singleShot(0, this, &ValueDialog::startCount);
}

// The job ends a count still running before the dialog goes.
ValueDialog::~ValueDialog() = default;

// CHIUDI, Escape and the window's close button all go through reject, which ends here, so a
// running count is stopped before the dialog closes by whichever way.
void ValueDialog::done(int result)
{
    job_->cancelAndWait();
    QDialog::done(result);
}

QString ValueDialog::resultText() const { return result_->toPlainText(); }

// isHidden asks about the bar itself; isVisible would also be false while the dialog is not on
// screen.
bool ValueDialog::progressShown() const { return !progress_->isHidden(); }

// Listed is the answer when none of the other three is checked.
ValueDialog::Source ValueDialog::chosenSource() const
{
    if (from_[Every]->isChecked())
        return Every;
    if (from_[Kept]->isChecked())
        return Kept;
    if (from_[File]->isChecked())
        return File;
    return Listed;
}

// Tells whether the source has columns, whatever is chosen now; setBusy needs it to know which
// buttons to enable again.
bool ValueDialog::offered(Source s) const
{
    switch (s) {
    case Listed: return sources_.listed.has_value();
    case Every: return sources_.every.has_value();
    case Kept: return sources_.kept.has_value();
    case File: return sources_.file.has_value();
    }
    return false;
}

// The pointer leads into sources_. One obtained for File must not be kept across chooseFile, which
// replaces those columns.
const ColumnsToCheck* ValueDialog::chosen() const
{
    switch (chosenSource()) {
    case Listed: return sources_.listed ? &*sources_.listed : nullptr;
    case Every: return sources_.every ? &*sources_.every : nullptr;
    case Kept: return sources_.kept ? &*sources_.kept : nullptr;
    case File: return sources_.file ? &*sources_.file : nullptr;
    }
    return nullptr;
}

void ValueDialog::chooseFile()
{
    // Without a chooseFile service the result is the same as a cancelled choice.
    std::optional<ColumnsToCheck> read = services_.chooseFile ? services_.chooseFile() : std::nullopt;
    if (!read)
        return; // cancelled or refused: the columns stay as they were
    sources_.file = std::move(read);
    // The count made for the previous file has to go before startCount runs, since startCount
    // shows a stored count instead of making a new one.
    values_.erase(File);
    // If the old file's tables are on show they are cleared and forgotten; a cancelled count would
    // otherwise go back to tables that no longer match the file.
    if (shown_ == File) {
        shown_.reset();
        result_->clear();
    }
    from_[File]->setText(sources_.file->source);
    from_[File]->setEnabled(true);
    // Checking a button that is already checked emits no toggled, so in that case the count is
    // started directly.
    if (from_[File]->isChecked())
        startCount();
    else
        from_[File]->setChecked(true); // counts through toggled
}

// Reads the price, then the prizes from the highest level down, and stops at the first field that
// is no amount. The caller gets all the amounts or nothing, so money_ is not left half changed.
std::optional<PlayMoney> ValueDialog::readMoney()
{
    PlayMoney m;
    auto read = [&](QLineEdit* field, const QString& what, std::optional<long long>& into) {
        const QString text = field->text().trimmed();
        // A blank field is valid and leaves its amount unset, which differs from a typed 0.
        if (text.isEmpty())
            return true;
        // The text becomes whole cents: "1,50" gives 150.
        into = parseEuroCents(text.toStdString());
        if (into)
            return true;
        services_.warn(QStringLiteral("***  ATTENZIONE  *** %1 non è un importo: scrivi per esempio 1,50 "
                                      "(al massimo due decimali), oppure lascialo vuoto")
                           .arg(what));
        field->setFocus();
        return false;
    };
    if (!read(price_, QStringLiteral("il prezzo di una colonna"), m.price))
        return std::nullopt;
    for (int h = kTopLevel; h >= kLowLevel; --h)
        if (!read(prizes_[std::size_t(h)], QStringLiteral("il premio di %1 punti").arg(h), m.prizes[std::size_t(h)]))
            return std::nullopt;
    return m;
}

void ValueDialog::calculate()
{
    if (job_->running())
        return;
    const std::optional<PlayMoney> m = readMoney();
    if (!m)
        return; // the tables and the kept amounts stay as they were
    // Kept and saved before any count starts, so the amounts last even if that count is cancelled.
    money_ = *m;
    if (services_.saveMoney)
        services_.saveMoney(money_);
    // A count depends on the columns alone; price and prizes enter only when the lines are
    // written. New amounts for columns already counted therefore just redraw the tables.
    if (values_.count(chosenSource()))
        showTables();
    else
        startCount();
}

// Reached from the first timer, a change of choice, a new file and CALCOLA. It either shows the
// stored count of the chosen source or starts one in the background.
void ValueDialog::startCount()
{
    // Set before the early returns: isComputing would otherwise stay true when there is nothing to
    // count.
    started_ = true;
    if (job_->running())
        return; // the choice is locked while a count runs
    const ColumnsToCheck* c = chosen();
    if (!c)
        return;
    const Source source = chosenSource();
    if (values_.count(source)) {
        showTables();
        return;
    }
    // Remembered for countFinished, which files the result under this source.
    counting_ = source;
    setBusy(true);
    // The columns are copied into the task, so the background work does not read sources_, which
    // belongs to the dialog. Cancel flag and progress counter live in the shared job state.
    job_->start(
        [columns = c->columns, threads = threads_](const std::shared_ptr<JobState>& state) {
            return valuePlay(columns, {.threads = threads, .cancel = &state->cancel, .progress = &state->done});
        },
        kAllDraws, [this](const std::optional<PlayValue>& v) { countFinished(v); });
}

// Receives the end of a count, with no value when it was cancelled. It changes widgets, so it has
// to be called in the GUI thread.
void ValueDialog::countFinished(const std::optional<PlayValue>& v)
{
    setBusy(false);
    if (!v) {
        // Cancelled: the choice goes back to the columns on show, if any.
        if (shown_) {
            // With its signals blocked the button goes back without toggled calling startCount
            // from inside the end of the last count. The other button's toggled(false) is ignored
            // anyway.
            const QSignalBlocker block(from_[*shown_]);
            from_[*shown_]->setChecked(true);
        } else {
            result_->setPlainText(QStringLiteral("Conto annullato: premi CALCOLA per rifarlo."));
        }
        return;
    }
    values_[counting_] = *v;
    if (chosenSource() == counting_)
        showTables();
}

void ValueDialog::setBusy(bool busy)
{
    // Leaving the busy state enables only the sources that have columns, so a refused or still
    // missing one stays disabled. ANNULLA, CHIUDI and the money fields are not touched.
    for (Source s : {Listed, Every, Kept, File})
        from_[s]->setEnabled(!busy && offered(s));
    choose_->setEnabled(!busy);
    calculate_->setEnabled(!busy);
    copy_->setEnabled(!busy);
    print_->setEnabled(!busy);
}

void ValueDialog::showTables()
{
    const ColumnsToCheck* c = chosen();
    const auto found = values_.find(chosenSource());
    // Both the columns and their count are needed: the columns give the source's name, the count
    // its figures.
    if (!c || found == values_.end())
        return;
    QStringList lines;
    // Uses money_, not the text now in the fields, so an edited price shows only after CALCOLA has
    // accepted it.
    for (const std::string& l : playValueLines(found->second, money_, c->source.toStdString()))
        lines << QString::fromStdString(l);
    result_->setPlainText(lines.join(QLatin1Char('\n')));
    // Records which source a cancelled count goes back to.
    shown_ = chosenSource();
}

} // namespace trelivo
