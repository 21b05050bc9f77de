// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_dialogs.h"

#include <QDialog>
#include <QTest>

namespace trelivo {

namespace {

bool fits(Dialogs::Kind kind, Dialogs::Answer a)
{
    using K = Dialogs::Kind;
    using A = Dialogs::Answer;
    switch (kind) {
    case K::OkInformation:
    case K::OkStop: return a == A::Ok;
    case K::OkCancelQuestion:
    case K::OkCancelQuestionCancelDefault: return a == A::Ok || a == A::Cancel;
    case K::YesNoStop: return a == A::Yes || a == A::No;
    case K::AbortRetryIgnoreStop: return a == A::Abort || a == A::Retry || a == A::Ignore;
    }
    return false;
}

// What a box answers when the script went wrong: the choice that goes on
// least far (and never Abort, which would end the program).
Dialogs::Answer fallback(Dialogs::Kind kind)
{
    using K = Dialogs::Kind;
    switch (kind) {
    case K::OkInformation:
    case K::OkStop: return Dialogs::Answer::Ok;
    case K::OkCancelQuestion:
    case K::OkCancelQuestionCancelDefault: return Dialogs::Answer::Cancel;
    case K::YesNoStop: return Dialogs::Answer::No;
    case K::AbortRetryIgnoreStop: return Dialogs::Answer::Retry;
    }
    return Dialogs::Answer::Cancel;
}

} // namespace

void FakeDialogs::fail(const QString& why)
{
    // The text has to name the box, because the file and line given to Qt Test are those of this
    // helper and not of the test.
    failures << why;
    QTest::qFail(qPrintable(QStringLiteral("FakeDialogs: ") + why), __FILE__, __LINE__);
}

Dialogs::Answer FakeDialogs::message(Kind kind, const QString& text)
{
    calls.append(Call{kind, text, QString(), QString(), false});
    // Runs before the queue is looked at, so the hook can still queue the answer that this very
    // box takes.
    if (whileOpen)
        whileOpen();
    if (kind == Kind::OkInformation || kind == Kind::OkStop)
        return Answer::Ok;
    if (answers_.isEmpty()) {
        fail(QStringLiteral("no answer queued for the box \"%1\"").arg(text));
        return fallback(kind);
    }
    // A misfit is used up too: with Yes then Ok queued, an Ok/Cancel question fails, gives Cancel,
    // and leaves Ok for the next box.
    const Answer a = answers_.dequeue();
    if (!fits(kind, a)) {
        fail(QStringLiteral("the queued answer %1 is no button of the box \"%2\"").arg(int(a)).arg(text));
        return fallback(kind);
    }
    return a;
}

std::optional<QString> FakeDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed)
{
    // The kind is only a filler here; the input flag is what tells this record from a message box.
    calls.append(Call{Kind::OkInformation, prompt, title, proposed, true});
    if (whileOpen)
        whileOpen();
    if (inputs_.isEmpty()) {
        fail(QStringLiteral("no answer queued for the input box \"%1\"").arg(prompt));
        return std::nullopt;
    }
    // A queued nullopt is returned like any other entry and fails nothing, unlike the nullopt for
    // an empty queue.
    return inputs_.dequeue();
}

std::optional<QString> FakeDialogs::openFile(const QString& title, const QString& filter)
{
    Call c{Kind::OkInformation, title, QString(), filter, false};
    c.file = true;
    calls.append(c);
    if (files_.isEmpty()) {
        fail(QStringLiteral("no file queued for the choice \"%1\"").arg(title));
        return std::nullopt;
    }
    return files_.dequeue();
}

std::optional<QString> FakeDialogs::saveFile(const QString& title, const QString& filter, const QString& proposedName)
{
    Q_UNUSED(proposedName);
    // A save takes from the same queue as an open and leaves the same record, without the proposed
    // name.
    return openFile(title, filter);
}

int FakeDialogs::runDialog(QDialog& dialog)
{
    calls.append(Call{Kind::OkInformation, dialog.objectName(), dialog.windowTitle(), QString(), false});
    if (dialogs_.isEmpty()) {
        fail(QStringLiteral("no script queued for the dialog \"%1\"").arg(dialog.objectName()));
        return QDialog::Rejected;
    }
    // The script leaves the queue before it runs, so a dialog opened from inside it takes the next
    // script.
    return dialogs_.dequeue()(dialog);
}

QStringList FakeDialogs::texts() const
{
    QStringList t;
    for (const Call& c : calls)
        t << c.text;
    return t;
}

void FakeDialogs::clear() { calls.clear(); }

void FakeDialogs::verifyScriptDone() const
{
    // QVERIFY2 returns on failure, so leftover answers are reported only when no box went wrong.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QVERIFY2(unusedAnswers() == 0, "answers queued for boxes that never came");
}

} // namespace trelivo
