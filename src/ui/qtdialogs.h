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
// open over the active window. Their buttons speak Italian whether or not
// Qt's translations are installed.
//
// One rule for every box: a message box is titled with the program's name,
// "trelivo"; an input box, a file choice and a tool dialog with the name of
// the command that opens it ("PESCA CASUALE", "ESPORTA COLONNE"). The
// program's own messages read as the program's first ones do: they begin in
// small letters (or with "***  ATTENZIONE  ***") and end without a full
// stop, save the few whose wording was set word for word; the sentences
// inside a tool dialog begin with a capital and end with a stop. A path
// stands at the end of its line, or on a line of its own, and is never
// broken across two lines.
class QtDialogs : public Dialogs {
public:
    static constexpr const char* kBoxTitle = "trelivo";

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
    // The text with every path made unbreakable (word joiners between its
    // characters), as a box shows it.
    static QString unbrokenPaths(const QString& text);

private:
    // The folder of the latest file chosen; the next choice starts there.
    QString lastFolder_;
};

} // namespace trelivo
