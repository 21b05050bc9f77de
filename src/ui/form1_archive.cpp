// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "archive/lines.h"
#include "ui/numbergrid.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

namespace trelivo {

namespace {

const QString kBlankEntry(30, QLatin1Char(' '));

QString fromCore(const std::string& text) { return QString::fromStdString(text); }

} // namespace

void Form1::listaArchivio()
{
    const ArchiveRead archive = archive_.read(ArchivePolicy::kListing);
    if (!archive.ok()) {
        // Nothing is loaded from a file that fails: the list, TOTSK and the
        // mode stay as they were.
        showMessage(Dialogs::Kind::OkStop, fromCore(archive.message()));
        return;
    }
    PROCEDURA = Procedura::ListaArchivio;
    archive_.setEditBase(archive.file);
    TOTSK = archive.count();
    // The list shows each coupon in the form the program writes, whatever
    // blanks or padding the file had, so FINE can write it back unchanged.
    for (int j = 1; j <= TOTSK; ++j) {
        const std::string line = couponLine(archive.coupons()[j - 1]);
        MEMO = fromCore(line);
        setListEntry(j - 1, fromCore(listLine(j, line)));
    }
}

void Form1::creazioneArchivio()
{
    PROCEDURA = Procedura::CreaArk;
    // What is there now is what FINE CARICAMENTO may replace. A file that
    // cannot be read is still a file: the warnings are shown, and FINE
    // reports why it cannot be compared.
    ArchiveSnapshot found;
    const bool unreadable = archive_.look(found) != 0;
    if (found.exists || unreadable) {
        if (showMessage(Dialogs::Kind::OkCancelQuestionCancelDefault,
                        QStringLiteral("***  ATTEMZIONE  *** se premi OK \r l'archivio precedentemente "
                                       "creato \r sarà eliminato"))
            == Dialogs::Answer::Cancel)
            return;
        if (showMessage(Dialogs::Kind::OkCancelQuestionCancelDefault,
                        QStringLiteral("** ULTIMO  AVVERTIMENTO ** se premi OK potrai  creare un nuovo "
                                       "archivio ed il precedente CANCELLATO"))
            == Dialogs::Answer::Cancel)
            return;
    }
    archive_.setEditBase(unreadable ? ArchiveSnapshot::of({}) : found);
    command4_->setText(QStringLiteral("FINE CARICAMENTO"));
    command4_->show();
    TOTSK = 0;
}

void Form1::inserimento()
{
    PROCEDURA = Procedura::Inserimento;
    command4_->setText(QStringLiteral("FINE INSERIMENTO"));
    command4_->show();
}

void Form1::variazione()
{
    PROCEDURA = Procedura::Correzione;
    command4_->setText(QStringLiteral("FINE VARIAZIONI"));
    command4_->show();
    cr = 0;
}

void Form1::cancellazione()
{
    PROCEDURA = Procedura::Cancellazione;
    command4_->setText(QStringLiteral("FINE CANCELLAZIONE"));
    command4_->show();
}

void Form1::list1Click(int index)
{
    if (index < 0 || index >= listCount())
        return;
    int entry = 0;
    Column coupon{};
    // Blank entries, result lines of a run and damaged lines are no coupon
    // of the archive: a click on them does nothing.
    if (!parseListLine(listEntry(index).toStdString(), entry, coupon))
        return;

    if (PROCEDURA == Procedura::Cancellazione) {
        // Only the entries the archive stands for: deleting a leftover line
        // below them would lower TOTSK and drop the newest coupon from the
        // file.
        if (index >= TOTSK)
            return;
        removeListEntry(index);
        --TOTSK;
        return;
    }

    // A correction replaces entry (number - 1), so only a pick whose number
    // is its own place in the archive is taken: anything else would make OK
    // overwrite a coupon that was never picked.
    if (PROCEDURA == Procedura::Correzione && (index >= TOTSK || entry != index + 1))
        return;
    if (cr < static_cast<int>(scelta.size()) - 1)
        ++cr;
    scelta[cr] = entry;
    grid_->unmarkAll();
    for (int n : coupon)
        grid_->markBox(n - 1);
}

void Form1::okArchivio()
{
    verifica8();
    if (controllo == QLatin1String("no"))
        return;

    Column coupon{};
    const std::vector<int> marked = grid_->markedNumbers();
    for (int k = 0; k < kColumnSize; ++k)
        coupon[k] = marked[k];

    if (PROCEDURA == Procedura::Correzione) {
        const int n = scelta[cr];
        if (cr == 0 || n < 1 || n > TOTSK) {
            showMessage(Dialogs::Kind::OkInformation,
                        QStringLiteral("***  ATTENZIONE  *** prima di OK scegli nella LISTA "
                                       "la schedina da correggere"));
            return;
        }
        const std::string line = couponLine(coupon);
        MEMO = fromCore(line);
        setListEntry(n - 1, fromCore(listLine(n, line)));
        return;
    }

    if (TOTSK >= kMaxCoupons) {
        showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("***  ATTENZIONE  *** l'archivio contiene già %1 schedine, il massimo: "
                                   "la schedina non è stata aggiunta")
                        .arg(kMaxCoupons));
        return;
    }
    const std::string line = couponLine(coupon);
    MEMO = fromCore(line);
    ++TOTSK;
    setListEntry(TOTSK - 1, fromCore(listLine(TOTSK, line)));
}

void Form1::fine()
{
    std::vector<std::string> entries;
    const int present = std::min(TOTSK, listCount());
    entries.reserve(static_cast<std::size_t>(std::max(present, 0)));
    for (int i = 0; i < present; ++i)
        entries.push_back(listEntry(i).toStdString());

    // Every entry to be written must be a coupon of the archive; a result
    // line of a run, a blank or a damaged entry stops the write before the
    // file is touched. FINE stays, so the player can list the archive again.
    const ListArchiveText text = archiveTextFromList(entries, TOTSK);
    if (!text.ok) {
        showMessage(Dialogs::Kind::OkStop, fromCore(text.message));
        return;
    }
    // The session keeps what was written as the snapshot of the next edit.
    const ArchiveWriteResult written = archive_.writeEdit(text.text);
    if (!written.ok) {
        showMessage(Dialogs::Kind::OkStop, fromCore(written.message));
        return;
    }

    command4_->hide();
    for (int i = 0; i < TOTSK; ++i)
        setListEntry(i, kBlankEntry);
    // A bar left on a blank entry would stand for a coupon no longer shown.
    list1_->setCurrentItem(nullptr);
    list1_->clearSelection();
    PROCEDURA = Procedura::Nessuna;
}

} // namespace trelivo
