#pragma once

// What a window test class builds in init() and takes down in cleanup():
// the real window on an archive path inside a fresh temporary folder, the
// scripted boxes (FakeDialogs or a class built on it), the recording
// printer, and the helpers that drive this window. The test class derives
// from QObject first and from WindowTest second.

#include "fake_dialogs.h"
#include "fake_printer.h"
#include "window_driver.h"

#include "ui/form1.h"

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
        form_ = std::make_unique<Form1>(*dialogs_, *printer_, path_);
        form_->setQuitHook(std::move(quitHook));
        form_->show();
        QVERIFY2(QTest::qWaitForWindowExposed(form_.get()), "window not shown");
    }

    // The boxes' script is checked once the window is gone; a failure there
    // still leaves nothing open.
    void closeWindow()
    {
        form_.reset();
        if (dialogs_)
            dialogs_->verifyScriptDone();
        printer_.reset();
        dialogs_.reset();
        dir_.reset();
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
