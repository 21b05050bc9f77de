// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_harness.h"

#include "archive/lines.h"
#include "ui/form1.h"
#include "ui/toolplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace trelivo {

std::unique_ptr<Form1> buildWindow(Dialogs& dialogs, LinePrinter& printer, const QString& archivePath,
                                   std::function<void()> quitHook)
{
    // What the window keeps between sessions (the price and prizes of
    // VALUTA GIOCATA) goes to a folder of the test program's own, empty at
    // its start, never to the player's.
    static QTemporaryDir settings;
    static const bool settingsSet = [] {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        return true;
    }();
    (void)settingsSet;
    // Where the tool windows were moved is kept beside the test's archive,
    // never in the user's settings.
    ToolPlace::setSettingsFile(QFileInfo(archivePath).dir().filePath(QStringLiteral("finestre.ini")));
    auto form = std::make_unique<Form1>(dialogs, printer, archivePath);
    if (quitHook)
        form->setQuitHook(std::move(quitHook));
    return form;
}

QString writeFileBytes(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return path + QStringLiteral(": the folder cannot be made");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return path + QStringLiteral(": ") + f.errorString();
    if (f.write(bytes) != bytes.size() || !f.flush())
        return path + QStringLiteral(": ") + f.errorString();
    return {};
}

QByteArray archiveOf(const std::vector<Column>& coupons)
{
    std::vector<std::string> lines;
    for (const Column& c : coupons)
        lines.push_back(couponLine(c));
    return QByteArray::fromStdString(archiveText(lines));
}

} // namespace trelivo
