// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The operating mode PROCEDURA, and in one table which command works in
// which mode. Commands not named here (GIOCO, ESCI, LISTA  ARCHIVIO,
// CREAZIONE ARCHIVIO, FILTRAGGIO  ARCHIVIO, REIMPOSTA, ELABORA, the grid,
// the filter buttons, the statistics labels) work in every mode.

#include <QString>

namespace trelivo {

enum class Procedura {
    Nessuna,       // ""
    Gioco,         // "GIOCO"
    ListaArchivio, // "lista-archivio"
    Inserimento,   // "inserimento"
    Correzione,    // "correzione"
    Cancellazione, // "cancellazione"
    CreaArk,       // "CREAARK"
};

// The mode's text as the program has always written it.
QString proceduraText(Procedura mode);

// The commands that test the mode before they act.
enum class ModeGate {
    ArchiveEdit, // INSERIMENTO, VARIAZIONE, CANCELLAZIONE: only right after LISTA  ARCHIVIO
    ListClick,   // a click on List1 picks or deletes an entry
    OkSystem,    // OK confirms the marked system
    OkCoupon,    // OK takes the marked coupon into the list
    Fine,        // Command4 writes the list: in every mode, while it is shown
};

// True when `gate`'s command works in `mode`.
bool opensIn(ModeGate gate, Procedura mode);

// An archive edit is in progress: the list stands for an archive that FINE
// has yet to write (inserimento, correzione, cancellazione, CREAARK).
// Commands that would overwrite List1 or the grid ask this first.
bool archiveEditInProgress(Procedura mode);

} // namespace trelivo
