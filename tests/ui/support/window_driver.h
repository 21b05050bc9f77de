// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Driving the real window the way a player does: the archive file on disk,
// the menus, the buttons, boxes and list entries, all found by their names.
// Each helper fails the running test when what it needs is missing.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>

class QObject;

namespace trelivo {

class Form1;

// Writes `bytes` as the whole file at `path`, making its folder first.
void writeArchiveFile(const QString& path, const QByteArray& bytes);

// The whole file at `path`, or "<no file>" when there is none to read.
QByteArray archiveFileBytes(const QString& path);

// Triggers the menu item called `name`.
void triggerMenu(const QObject& window, const char* name);

// Clicks the button or box called `name` near its left edge, where a box's
// tick is; it must be shown.
void clickControl(const QObject& window, const QString& name);

// REIMPOSTA, then one click on the grid box of each number.
void markNumbers(const QObject& window, std::span<const int> numbers);

// Clicks entry `i` of List1, scrolled into sight first.
void clickListEntry(Form1& form, int i);

// Takes the window out of its maximised state back to its design size,
// where the layout is drawn at scale 1.
void showAtDesignSize(Form1& form);

// Every entry of List1, top to bottom.
QStringList listEntries(const Form1& form);

// The filter panel at a glance: the captions of its bound buttons, then x
// or - for each shape box, ticked or not, all in one line.
QString filterPanelCaptions(const Form1& form);

// The texts of the statistics panel's counters FIL(0) to FIL(23).
QStringList counterTexts(const Form1& form);

} // namespace trelivo
