// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qtdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace trelivo {

namespace {

using B = QDialogButtonBox::StandardButton;

struct ButtonText {
    B button;
    const char* text; // UTF-8
};

// The standard buttons in Italian, from the program itself: Qt's own
// translation is a separate package that may be missing, and then the
// buttons would read "Yes", "Cancel", "Retry".
constexpr ButtonText kItalianButtons[] = {
    {B::Ok, "OK"},
    {B::Cancel, "Annulla"},
    {B::Yes, "Sì"},
    {B::No, "No"},
    {B::Abort, "Interrompi"},
    {B::Retry, "Riprova"},
    {B::Ignore, "Ignora"},
    {B::Close, "Chiudi"},
    {B::Save, "Salva"},
    {B::SaveAll, "Salva tutto"},
    {B::Open, "Apri"},
    {B::Discard, "Non salvare"},
    {B::Apply, "Applica"},
    {B::Reset, "Ripristina"},
    {B::RestoreDefaults, "Ripristina predefiniti"},
    {B::Help, "Aiuto"},
    {B::YesToAll, "Sì a tutto"},
    {B::NoToAll, "No a tutto"},
};

// Gives every standard button of `box` its Italian text, unless the dialog
// gave it a text of its own (anything but the toolkit's default text).
void italianStandardButtons(QDialogButtonBox* box)
{
    for (const ButtonText& t : kItalianButtons) {
        QPushButton* b = box->button(t.button);
        if (!b)
            continue;
        const QDialogButtonBox probe(t.button);
        if (b->text() == probe.button(t.button)->text())
            b->setText(QString::fromUtf8(t.text));
    }
}

// Keeps the buttons of a button box in the given order, left to right, with
// the Tab order to match. A button box lays its buttons out by their roles
// in the desktop's order (Retry and Ignore are both accept buttons, Abort a
// reject button), and lays them out again whenever its style changes; so the
// order is set again each time the box asks for a new layout.
class ButtonOrder : public QObject {
public:
    ButtonOrder(QDialogButtonBox* box, QList<QAbstractButton*> order)
        : QObject(box), box_(box), order_(std::move(order))
    {
        box->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
            apply();
        return false;
    }

private:
    void apply()
    {
        auto* layout = qobject_cast<QBoxLayout*>(box_->layout());
        if (!layout)
            return;
        int first = -1;
        bool inOrder = true;
        int previous = -1;
        for (QAbstractButton* b : order_) {
            const int at = layout->indexOf(b);
            if (at < 0)
                return;
            first = first < 0 ? at : std::min(first, at);
            inOrder = inOrder && at > previous;
            previous = at;
        }
        if (!inOrder) {
            for (QAbstractButton* b : order_)
                layout->removeWidget(b);
            int at = first;
            for (QAbstractButton* b : order_)
                layout->insertWidget(at++, b);
        }
        for (int i = 1; i < order_.size(); ++i)
            QWidget::setTabOrder(order_[i - 1], order_[i]);
    }

    QDialogButtonBox* box_;
    QList<QAbstractButton*> order_;
};

} // namespace

namespace {

bool pathChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('-')
           || c == QLatin1Char('~');
}

// A word that names a file: it begins at the root or the home folder
// ("/home/...", "~/...", "C:\\..."), or has a separator between two parts of
// names ("MIRALTO/ARCHIVIO"); "</b>" or a lone "/" is none.
bool looksLikePath(QStringView word)
{
    auto separator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    if (word.size() < 2)
        return false;
    if (separator(word.at(0)) && pathChar(word.at(1)))
        return true;
    for (qsizetype i = 1; i + 1 < word.size(); ++i)
        if (separator(word.at(i)) && pathChar(word.at(i - 1)) && (pathChar(word.at(i + 1)) || separator(word.at(i + 1))))
            return true;
    return false;
}

} // namespace

QString QtDialogs::unbrokenPaths(const QString& text)
{
    // A word joiner between every two characters of a word that holds a
    // separator: the box may break lines between words, never inside a
    // path (where it would break after a slash or a hyphen).
    static const QChar kJoiner(0x2060);
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QStringView word = QStringView(text).mid(start, end - start);
        const bool path = looksLikePath(word);
        for (qsizetype i = 0; i < word.size(); ++i) {
            out += word.at(i);
            if (path && i + 1 < word.size())
                out += kJoiner;
        }
        while (end < text.size() && text.at(end).isSpace())
            out += text.at(end++);
        start = end;
    }
    return out;
}

std::unique_ptr<QMessageBox> QtDialogs::build(Kind kind, const QString& text, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QString::fromLatin1(kBoxTitle));
    box->setTextFormat(Qt::PlainText);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setText(unbrokenPaths(shown));

    using B = QMessageBox::StandardButton;
    switch (kind) {
    case Kind::OkInformation:
        box->setIcon(QMessageBox::Information);
        box->setStandardButtons(B::Ok);
        box->setDefaultButton(B::Ok);
        box->setEscapeButton(B::Ok);
        break;
    case Kind::OkCancelQuestion:
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(B::Ok | B::Cancel);
        box->setDefaultButton(B::Ok);
        box->setEscapeButton(B::Cancel);
        break;
    case Kind::OkCancelQuestionCancelDefault:
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(B::Ok | B::Cancel);
        box->setDefaultButton(B::Cancel);
        box->setEscapeButton(B::Cancel);
        break;
    case Kind::OkStop:
        box->setIcon(QMessageBox::Critical);
        box->setStandardButtons(B::Ok);
        box->setDefaultButton(B::Ok);
        box->setEscapeButton(B::Ok);
        break;
    case Kind::YesNoStop:
        box->setIcon(QMessageBox::Critical);
        box->setStandardButtons(B::Yes | B::No);
        box->setDefaultButton(B::Yes);
        box->setEscapeButton(B::No);
        break;
    case Kind::AbortRetryIgnoreStop:
        // The run's closing question "ESCI  RIPROVI  o  STAMPI ?": the
        // buttons carry its three words, in its order. Abort ends the
        // program, so neither Enter nor Escape may choose it by accident:
        // both choose Retry, which lists and prints nothing.
        box->setIcon(QMessageBox::Critical);
        box->setStandardButtons(B::Abort | B::Retry | B::Ignore);
        box->setDefaultButton(B::Retry);
        box->setEscapeButton(B::Retry);
        box->button(B::Abort)->setText(QStringLiteral("ESCI"));
        box->button(B::Retry)->setText(QStringLiteral("RIPROVI"));
        box->button(B::Ignore)->setText(QStringLiteral("STAMPI"));
        break;
    }
    if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
        italianStandardButtons(buttons);
        if (kind == Kind::AbortRetryIgnoreStop)
            new ButtonOrder(buttons, {box->button(B::Abort), box->button(B::Retry), box->button(B::Ignore)});
    }
    return box;
}

Dialogs::Answer QtDialogs::answerOf(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Cancel;
    }
}

Dialogs::Answer QtDialogs::message(Kind kind, const QString& text)
{
    auto box = build(kind, text, QApplication::activeWindow());
    const int pressed = box->exec();
    // A box closed some other way (the window manager's close button)
    // counts as its escape button.
    if (pressed == 0 || box->clickedButton() == nullptr)
        return answerOf(box->standardButton(box->escapeButton()));
    return answerOf(box->standardButton(box->clickedButton()));
}

std::unique_ptr<QInputDialog> QtDialogs::buildInput(const QString& prompt, const QString& title,
                                                    const QString& proposed, QWidget* parent)
{
    auto box = std::make_unique<QInputDialog>(parent);
    box->setInputMode(QInputDialog::TextInput);
    box->setWindowTitle(title);
    box->setLabelText(prompt);
    box->setTextValue(proposed);
    box->setOkButtonText(QStringLiteral("OK"));
    box->setCancelButtonText(QStringLiteral("Annulla"));
    return box;
}

std::optional<QString> QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed)
{
    const QPointer<QInputDialog> box = buildInput(prompt, title, proposed, QApplication::activeWindow()).release();
    const bool ok = box->exec() == QDialog::Accepted;
    std::optional<QString> answer;
    if (box && ok)
        answer = box->textValue();
    delete box.data();
    return answer;
}

std::optional<QString> QtDialogs::openFile(const QString& title, const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                                      lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_, filter);
    if (path.isEmpty())
        return std::nullopt;
    lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

std::optional<QString> QtDialogs::saveFile(const QString& title, const QString& filter, const QString& proposedName)
{
    const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), title,
                                                      QDir(folder).filePath(proposedName), filter);
    if (path.isEmpty())
        return std::nullopt;
    lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

int QtDialogs::runDialog(QDialog& dialog)
{
    italianButtons(dialog);
    return dialog.exec();
}

void QtDialogs::italianButtons(QWidget& dialog)
{
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
        italianStandardButtons(buttons);
}

} // namespace trelivo
