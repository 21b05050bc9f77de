// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;

namespace trelivo {

// Scripted message boxes: records every box and input box shown and gives
// the queued answers in order.
//
// A box with a single button (OkInformation, OkStop) answers Ok by itself
// and never takes a queued answer. Every other box takes the next queued
// answer, which must be one of its own buttons; a box or an input box that
// finds nothing queued, or a queued answer that fits no button, fails the
// running test at once and is also recorded in `failures`, so that a test
// can check it again in cleanup().
class FakeDialogs : public Dialogs {
public:
    struct Call {
        Dialogs::Kind kind;
        QString text;     // message text, or the input box's prompt
        QString title;    // input box only
        QString proposed; // input box only
        bool input;
        bool file = false; // a file choice: text is its title, proposed its filter
    };
    // A scripted tool dialog: it gets the real dialog, may read and click
    // it, and returns the dialog's result.
    using DialogScript = std::function<int(QDialog&)>;

    QList<Call> calls;
    QStringList failures;
    // Run by every box and input box while it is "open", before it answers:
    // what a player or an assistive tool does behind a modal box.
    std::function<void()> whileOpen;

    void queue(Answer a) { answers_.enqueue(a); }
    void queueInput(std::optional<QString> text) { inputs_.enqueue(std::move(text)); }
    // The answer of the next file choice, open or save alike.
    void queueFile(std::optional<QString> path) { files_.enqueue(std::move(path)); }
    void queueDialog(DialogScript script) { dialogs_.enqueue(std::move(script)); }

    Answer message(Kind kind, const QString& text) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& filter, const QString& proposedName) override;
    int runDialog(QDialog& dialog) override;

    // The texts of every call, in order (prompts for input boxes).
    QStringList texts() const;
    // Forgets the recorded calls; queued answers and failures stay.
    void clear();

    // Answers queued but never asked for.
    int unusedAnswers() const { return int(answers_.size() + inputs_.size() + files_.size() + dialogs_.size()); }

    // Fails the running test if a box went wrong or a queued answer was
    // never asked for; cleanup() calls it once the window is gone.
    void verifyScriptDone() const;

private:
    void fail(const QString& why);

    QQueue<Answer> answers_;
    QQueue<std::optional<QString>> inputs_;
    QQueue<std::optional<QString>> files_;
    QQueue<DialogScript> dialogs_;
};

} // namespace trelivo
