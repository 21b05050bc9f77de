#include "ui/qtdialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace trelivo {

std::unique_ptr<QMessageBox> QtDialogs::build(Kind kind, const QString& text, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QString());
    box->setTextFormat(Qt::PlainText);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setText(shown);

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
        // Abort ends the program, so neither Enter nor Escape may choose it
        // by accident: both choose Retry, which lists and prints nothing.
        box->setIcon(QMessageBox::Critical);
        box->setStandardButtons(B::Abort | B::Retry | B::Ignore);
        box->setDefaultButton(B::Retry);
        box->setEscapeButton(B::Retry);
        break;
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

std::optional<QString> QtDialogs::inputBox(const QString& prompt, const QString& title,
                                           const QString& proposed)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, proposed, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::openFile(const QString& title, const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                                      lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_,
                                                      filter);
    if (path.isEmpty())
        return std::nullopt;
    lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

std::optional<QString> QtDialogs::saveFile(const QString& title, const QString& filter,
                                           const QString& proposedName)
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
    return dialog.exec();
}

} // namespace trelivo
