#pragma once

// The harness of every window test: what a test class builds in init() and
// takes down in cleanup(): the real window on an archive path inside a fresh
// temporary folder, the scripted boxes (FakeDialogs or a class built on it),
// the recording printer, and the helpers that drive this window. The test
// class derives from QObject first and from WindowTest second:
//
//     class TestSomething : public QObject, private WindowTest<> { ... };
//     void TestSomething::init() { openWindow(QStringLiteral("ARCHIVIO"), [] { QFAIL("no end here"); }); }
//     void TestSomething::cleanup() { closeWindow(); }

#include "fake_dialogs.h"
#include "fake_printer.h"
#include "window_driver.h"
#include "window_harness.h"

#include "ui/form1.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace trelivo {

template <class ScriptedDialogs = FakeDialogs>
class WindowTest {
protected:
    // `archiveName` lies inside the temporary folder and may name a
    // subfolder that does not exist yet; `quitHook` stands in for the end of
    // the program. A failure leaves form_ empty.
    void openWindow(const QString& archiveName, std::function<void()> quitHook)
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY2(dir_->isValid(), "no temporary folder");
        path_ = dir_->filePath(archiveName);
        dialogs_ = std::make_unique<ScriptedDialogs>();
        printer_ = std::make_unique<FakePrinter>();
        auto form = buildWindow(*dialogs_, *printer_, path_, std::move(quitHook));
        showWindow(*form);
        if (!QTest::currentTestFailed())
            form_ = std::move(form);
    }

    // A second window on the same archive, with boxes and a printer of its
    // own, not shown yet; without `quitHook` it ends the program as the
    // player's window does.
    std::unique_ptr<Form1> anotherWindow(Dialogs& dialogs, LinePrinter& printer,
                                         std::function<void()> quitHook = {}) const
    {
        return buildWindow(dialogs, printer, path_, std::move(quitHook));
    }

    static void showWindow(Form1& form)
    {
        form.show();
        QVERIFY2(QTest::qWaitForWindowExposed(&form), "window not shown");
    }

    // The boxes' script is checked once the window is gone, and the window
    // must have given the pointer back; a failure there still leaves
    // nothing open.
    void closeWindow()
    {
        form_.reset();
        const bool hourglass = QApplication::overrideCursor() != nullptr;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        if (dialogs_)
            dialogs_->verifyScriptDone();
        printer_.reset();
        dialogs_.reset();
        dir_.reset();
        QVERIFY2(!hourglass, "the hourglass stayed after the window");
    }

    void writeArchive(const QByteArray& bytes) { writeArchiveFile(path_, bytes); }
    QByteArray archiveBytes() const { return archiveFileBytes(path_); }
    void menu(const char* name) { triggerMenu(*form_, name); }
    void click(const QString& name) { clickControl(*form_, name); }
    QStringList entries() const { return listEntries(*form_); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<FakePrinter> printer_;
    std::unique_ptr<Form1> form_;
};

} // namespace trelivo
