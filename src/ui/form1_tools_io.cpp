#include "ui/form1.h"

#include "ui/filterpanel.h"
#include "ui/tools/filterpreset.h"
#include "ui/tools/savedfile.h"

#include <QDir>
#include <QFileInfo>

namespace trelivo {

namespace {

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The file a save command writes: the name as chosen, with the default
// extension when it has none of `suffixes`. A name that the extension made
// into another file's is only taken once the player agrees.
static std::optional<QString> confirmedSavePath(Dialogs& dialogs, const QString& chosen,
                                                const QStringList& suffixes, QString& messaggio)
{
    const QString path = withSuffix(chosen, suffixes);
    if (path != chosen && QFileInfo::exists(path)) {
        messaggio = QStringLiteral("il file %1 esiste già: premi OK per sostituirlo").arg(shownPath(path));
        if (dialogs.message(Dialogs::Kind::OkCancelQuestion, messaggio) != Dialogs::Answer::Ok)
            return std::nullopt;
    }
    return path;
}

void Form1::esportaColonne()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

void Form1::copiaColonne()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

void Form1::esportaAnalisi()
{
    mostraMessaggio(Dialogs::Kind::OkInformation, QStringLiteral("questo comando non è ancora disponibile"));
}

void Form1::salvaFiltri()
{
    const QStringList suffixes = {QString::fromLatin1(kFilterPresetSuffix), QStringLiteral("json")};
    const std::optional<QString> chosen
        = dialogs_.saveFile(QStringLiteral("SALVA FILTRI"),
                            QStringLiteral("Filtri di trelivo (*.trelivo-filtri);;JSON (*.json)"),
                            QStringLiteral("filtri.trelivo-filtri"));
    if (!chosen)
        return;
    const std::optional<QString> path = confirmedSavePath(dialogs_, *chosen, suffixes, messaggio);
    if (!path)
        return;
    const QString why = writeWholeFile(*path, filterPresetJson(filterPanel_->settings()));
    if (!why.isEmpty())
        mostraMessaggio(Dialogs::Kind::OkStop,
                        QStringLiteral("***  ATTENZIONE  *** i filtri non sono stati salvati nel file %1: %2")
                            .arg(shownPath(*path), why));
}

void Form1::caricaFiltri()
{
    const std::optional<QString> path
        = dialogs_.openFile(QStringLiteral("CARICA FILTRI"),
                            QStringLiteral("Filtri di trelivo (*.trelivo-filtri *.json);;Tutti i file (*)"));
    if (!path)
        return;
    const FilterPresetRead preset = readFilterPresetFile(*path);
    if (!preset.ok) {
        mostraMessaggio(Dialogs::Kind::OkStop,
                        QStringLiteral("***  ATTENZIONE  *** il file %1 non è stato caricato: %2\r"
                                       "i filtri sul pannello non sono cambiati")
                            .arg(shownPath(*path), preset.reason));
        return;
    }
    filterPanel_->setSettings(preset.settings);
}

} // namespace trelivo
