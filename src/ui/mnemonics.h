// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenuBar;

namespace trelivo {

// Gives every menu of the bar and every item of each menu an Alt+letter
// mnemonic, distinct within its menu (and among the menus of the bar): the
// first letter of a word that is still free, else any free letter. The
// visible texts change only by the underline. Texts that already carry a
// mnemonic keep it, and their letter counts as taken.
void giveMnemonics(QMenuBar* bar);

} // namespace trelivo
