// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mnemonics.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace trelivo {

namespace {

// Marks menu texts with '&' in two rounds per list: texts that already hold a mnemonic reserve
// their letters first, then the rest pick in list order from what is left. The bar's own actions
// form one list and each menu directly on it another, with a fresh set of taken letters each time.
const QChar kAmp = QLatin1Char('&');

// The letter after a single '&' (not "&&"), or a null character.
QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != kAmp)
            continue;
        if (text[i + 1] == kAmp) {
            // Steps over the pair, so "A&&B" gives no mnemonic instead of B.
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return QChar();
}

void giveMnemonics(const QList<QAction*>& actions)
{
    QSet<QChar> taken;
    QList<QAction*> pending;
    for (QAction* a : actions) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        const QChar own = mnemonicOf(a->text());
        if (own.isNull())
            pending << a;
        else
            taken << own;
    }
    for (QAction* a : pending) {
        const QString text = a->text();
        qsizetype at = -1;
        // First pass: letters that begin a word; second pass: any letter.
        for (int pass = 0; pass < 2 && at < 0; ++pass) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text[i];
                const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
                // Letters are compared in upper case and limited to ASCII. With S taken, "Salva"
                // finds nothing in the first pass; the second takes the 'a' at index 1, giving
                // "S&alva".
                if (c.isLetter() && c.unicode() < 128 && (pass == 1 || wordStart) && !taken.contains(c.toUpper())) {
                    at = i;
                    break;
                }
            }
        }
        if (at < 0)
            continue; // every letter of it is taken: it stays without one
        taken << text[at].toUpper();
        QString marked = text;
        marked.insert(at, kAmp);
        a->setText(marked);
    }
}

} // namespace

void giveMnemonics(QMenuBar* bar)
{
    const QList<QAction*> menus = bar->actions();
    giveMnemonics(menus);
    // Items inside nested submenus are not visited.
    for (QAction* m : menus)
        if (m->menu())
            giveMnemonics(m->menu()->actions());
}

} // namespace trelivo
