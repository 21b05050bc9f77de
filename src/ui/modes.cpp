// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/modes.h"

namespace trelivo {

// Stateless lookups on the operating mode: its text, whether a given command may act in it, and
// whether it counts as an archive edit.
QString proceduraText(Procedura mode)
{
    switch (mode) {
    case Procedura::Nessuna: return QString();
    case Procedura::Gioco: return QStringLiteral("GIOCO");
    case Procedura::ListaArchivio: return QStringLiteral("lista-archivio");
    case Procedura::Inserimento: return QStringLiteral("inserimento");
    case Procedura::Correzione: return QStringLiteral("correzione");
    case Procedura::Cancellazione: return QStringLiteral("cancellazione");
    case Procedura::CreaArk: return QStringLiteral("CREAARK");
    }
    return QString();
}

// A gate value without a case here stays closed. Cancellazione, for example, opens ListClick but
// not OkCoupon.
bool opensIn(ModeGate gate, Procedura mode)
{
    using P = Procedura;
    switch (gate) {
    case ModeGate::ArchiveEdit: return mode == P::ListaArchivio;
    case ModeGate::ListClick: return mode == P::Inserimento || mode == P::Correzione || mode == P::Cancellazione;
    case ModeGate::OkSystem: return mode == P::Gioco;
    case ModeGate::OkCoupon: return mode == P::Inserimento || mode == P::Correzione || mode == P::CreaArk;
    case ModeGate::Fine: return true;
    }
    return false;
}

// Holds for the three ListClick modes plus CreaArk. A new editing mode must be added by hand,
// since no switch lists the modes here.
bool archiveEditInProgress(Procedura mode)
{
    return mode == Procedura::Inserimento || mode == Procedura::Correzione || mode == Procedura::Cancellazione
           || mode == Procedura::CreaArk;
}

} // namespace trelivo
