// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace trelivo {

// MENU7 "STRUMENTI", at the right of the four original menus: commands that
// players of comparable programs expect, none of which changes what the
// other menus do.
void Form1::buildToolsMenu()
{
    // The same object name goes to the menu and to its action in the menu bar, which are two
    // separate QObjects, so a lookup by name can reach either one.
    QMenu* m = menuBar()->addMenu(QStringLiteral("STRUMENTI"));
    m->setObjectName(QStringLiteral("MENU7"));
    m->menuAction()->setObjectName(QStringLiteral("MENU7"));

    struct Item {
        int place;
        const char* caption;
        void (Form1::*command)();
        bool separatorBefore;
    };
    // The order of the rows is the order in the menu, while place gives each action its name and
    // its slot in ST_. Places must therefore stay distinct and inside ST_: the row with place 7 is
    // preceded by a separator, is named ST7 and is kept in ST_[7].
    static const Item items[] = {
        {1, "IMPORTA ESTRAZIONI…", &Form1::importaEstrazioni, false},
        {2, "ESPORTA COLONNE…", &Form1::esportaColonne, false},
        {3, "COPIA COLONNE", &Form1::copiaColonne, false},
        {4, "ESPORTA ANALISI…", &Form1::esportaAnalisi, false},
        {5, "SALVA FILTRI…", &Form1::salvaFiltri, false},
        {6, "CARICA FILTRI…", &Form1::caricaFiltri, false},
        {7, "VERIFICA FILTRI SULL'ARCHIVIO", &Form1::verificaFiltri, true},
        {8, "GRAFICI ANALISI", &Form1::graficiAnalisi, false},
        {9, "PROPONI LIMITI…", &Form1::proponiLimiti, false},
        {10, "RIDUZIONE GARANTITA…", &Form1::riduzioneGarantita, true},
        {11, "CONTROLLO VINCITE…", &Form1::controlloVincite, false},
        {12, "ANTEPRIMA FILTRI", &Form1::anteprimaFiltri, true},
        {13, "VALUTA GIOCATA…", &Form1::valutaGiocata, true},
        {14, "STATISTICHE NUMERI", &Form1::statisticheNumeri, false},
    };
    for (const Item& it : items) {
        if (it.separatorBefore)
            m->addSeparator();
        QAction* a = m->addAction(QString::fromUtf8(it.caption));
        a->setObjectName(QStringLiteral("ST%1").arg(it.place));
        // The member pointer is captured by value because the loop's reference ends with each
        // pass. The lambda takes no parameter, so the checked flag of triggered is dropped.
        connect(a, &QAction::triggered, this, [this, command = it.command] { (this->*command)(); });
        ST_[it.place] = a;
    }
}

} // namespace trelivo
