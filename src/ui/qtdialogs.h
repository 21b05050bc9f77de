// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs.h"

#include <QString>

#include <memory>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace trelivo {

// The program's message boxes and input box on Qt's standard dialogs. They
// open over the active window and have no title of their own. Their buttons
// speak Italian whether or not Qt's translations are installed.
class QtDialogs : public Dialogs {
public:
    Answer message(Kind kind, const QString& text) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& filter, const QString& proposedName) override;
    int runDialog(QDialog& dialog) override;

    // The box message() shows, ready but not yet shown: icon, buttons,
    // default and escape buttons of its kind, carriage returns made line breaks.
    static std::unique_ptr<QMessageBox> build(Kind kind, const QString& text, QWidget* parent = nullptr);
    // The input box inputBox() shows, ready but not yet shown, its buttons
    // "OK" and "Annulla".
    static std::unique_ptr<QInputDialog> buildInput(const QString& prompt, const QString& title,
                                                    const QString& proposed, QWidget* parent = nullptr);
    // Gives the standard buttons of a dialog their Italian texts (OK,
    // Annulla, Sì, Chiudi, ...) where the dialog left the toolkit's own;
    // runDialog() does it to every tool dialog.
    static void italianButtons(QWidget& dialog);
    // The answer that a pressed standard button stands for.
    static Answer answerOf(int standardButton);

private:
    // The folder of the latest file chosen; the next choice starts there.
    QString lastFolder_;
};

} // namespace trelivo
