// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "ui/modes.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace trelivo {

// The archive enterMode lists for the archive modes.
inline const QByteArray kThreeCouponArchive = " 3 \r\n1__2__3__4__5__6__7__8__\r\n3__7__12_15_20_24_28_32_\r\n"
                                              "9__10_17_18_25_26_31_32_\r\n";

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

    // The menu item or the control called `name`; a missing one ends the
    // test program, as nothing after it could be right.
    QAction* action(const char* name) const
    {
        auto* a = form_->findChild<QAction*>(QString::fromLatin1(name));
        if (!a)
            qFatal("no menu item %s", name);
        return a;
    }
    QWidget* control(const char* name) const
    {
        auto* c = form_->findChild<QWidget*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // Grid box i (0..31), and clicks on its tick as a player makes them.
    SSCheck* gridBox(int i) const { return form_->findChild<SSCheck*>(QStringLiteral("SSCheck1(%1)").arg(i)); }
    void clickGridBox(int i, int times = 1)
    {
        SSCheck* b = gridBox(i);
        for (int k = 0; k < times; ++k)
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(7, b->height() / 2));
    }

    // Reaches the mode whose text is `mode` the way a player does; the
    // archive modes start from a listing of kThreeCouponArchive, written as
    // the archive file first. CREAARK expects no archive file.
    void enterMode(const QString& mode)
    {
        if (mode == QLatin1String("GIOCO")) {
            action("TG1")->trigger();
        } else if (mode == QLatin1String("CREAARK")) {
            action("AG1")->trigger(); // no file yet: no warnings
        } else if (!mode.isEmpty()) {
            writeArchive(kThreeCouponArchive);
            action("CS2")->trigger();
            if (mode == QLatin1String("inserimento"))
                action("AG2")->trigger();
            else if (mode == QLatin1String("correzione"))
                action("AG3")->trigger();
            else if (mode == QLatin1String("cancellazione"))
                action("AG4")->trigger();
        }
        QCOMPARE(proceduraText(form_->procedura()), mode);
    }

    void writeArchive(const QByteArray& bytes) { writeArchiveFile(path_, bytes); }
    QByteArray archiveBytes() const { return archiveFileBytes(path_); }
    void menu(const char* name) { triggerMenu(*form_, name); }
    void click(const QString& name) { clickControl(*form_, name); }
    QStringList entries() const { return listEntries(*form_); }
    QString panelCaptions() const { return filterPanelCaptions(*form_); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<FakePrinter> printer_;
    std::unique_ptr<Form1> form_;
};

} // namespace trelivo
