// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QDialog;

namespace trelivo {

// The window's modal message boxes and its input box. The window gets one
// at construction; the program passes the real boxes, tests a scripted fake.
class Dialogs {
public:
    // Buttons and icon of a message box.
    enum class Kind {
        OkInformation,                 // OK, information icon
        OkCancelQuestion,              // OK/Cancel, question icon, OK default
        OkCancelQuestionCancelDefault, // OK/Cancel, question icon, Cancel default
        OkStop,                        // OK, stop icon
        YesNoStop,                     // Yes/No, stop icon
        AbortRetryIgnoreStop,          // Abort/Retry/Ignore, stop icon
    };
    enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

    virtual ~Dialogs() = default;

    // Modal; a carriage return (code 13) in the text starts a new line.
    virtual Answer message(Kind kind, const QString& text) = 0;

    // Input box: returns std::nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& proposed) = 0;

    // File choices: the full path chosen, or std::nullopt when cancelled.
    // `filter` is in Qt's form ("Testo (*.txt);;CSV (*.csv)"); the folder
    // last used in the session is offered first. saveFile proposes
    // `proposedName` and asks before overwriting an existing file.
    virtual std::optional<QString> openFile(const QString& title, const QString& filter) = 0;
    virtual std::optional<QString> saveFile(const QString& title, const QString& filter,
                                            const QString& proposedName) = 0;

    // Runs a dialog of the tool commands modally and returns its result
    // (QDialog::Accepted or Rejected). Tests drive the real dialog instead.
    virtual int runDialog(QDialog& dialog) = 0;
};

} // namespace trelivo
