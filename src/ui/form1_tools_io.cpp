// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "formats/filterpreset.h"
#include "formats/savedfile.h"
#include "stats/analysisfile.h"
#include "system/columnfile.h"
#include "ui/filterpanel.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace trelivo {

namespace {

// For messages only: the files are opened and written under the path as it was given, not under
// this form.
QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

// The file a save command writes: the name as chosen, with the default
// extension when it has none of `suffixes`. A name that the extension made
// into another file's is only taken once the player agrees.
static std::optional<QString> confirmedSavePath(Dialogs& dialogs, const QString& chosen, const QStringList& suffixes,
                                                QString& messaggio)
{
    const QString path = withSuffix(chosen, suffixes);
    // The question is needed only when the extension changed the name. If "colonne" became
    // "colonne.txt", the player has not yet seen that the second file exists; a name left as
    // chosen passes without a question here.
    if (path != chosen && QFileInfo::exists(path)) {
        messaggio = QStringLiteral("il file %1 esiste già: premi OK per sostituirlo").arg(shownPath(path));
        // Any answer but OK gives an empty result, and the save commands then return before
        // writing anything.
        if (dialogs.message(Dialogs::Kind::OkCancelQuestion, messaggio) != Dialogs::Answer::Ok)
            return std::nullopt;
    }
    return path;
}

// The columns the latest listing put into List1; false, after a message,
// when there are none.
bool Form1::haveColumnsToExport()
{
    // closingSteps fills this list, and elabora empties it just before the enumeration. It holds
    // the columns listed, not all those accepted: with 12 accepted and a stride of 5 it has
    // columns 1, 6 and 11, so 3 are exported or copied.
    if (!listedColumns_.empty())
        return true;
    showMessage(Dialogs::Kind::OkInformation,
                QStringLiteral("***  ATTENZIONE  *** non ci sono colonne: prima ELABORA deve elencare "
                               "le colonne risultanti nella lista"));
    return false;
}

// Writes the listed columns to a file. The list is checked before the file dialog opens, so the
// player is not asked for a name when there is nothing to write.
void Form1::esportaColonne()
{
    if (!haveColumnsToExport())
        return;
    const QStringList suffixes = {QStringLiteral("txt"), QStringLiteral("csv")};
    const std::optional<QString> chosen = dialogs_.saveFile(
        QStringLiteral("ESPORTA COLONNE"),
        QStringLiteral("Testo, una colonna per riga (*.txt);;CSV con il punto e virgola (*.csv)"),
        QStringLiteral("colonne.txt"));
    if (!chosen)
        return;
    const std::optional<QString> path = confirmedSavePath(dialogs_, *chosen, suffixes, messaggio);
    if (!path)
        return;
    // The format follows the extension of the final path, not the type picked in the dialog: a
    // name ending in csv gives the CSV form, and every other one gives plain text.
    const ColumnsFormat format = suffixOf(*path, suffixes) == QLatin1String("csv") ? ColumnsFormat::Csv
                                                                                   : ColumnsFormat::Text;
    // An empty string from writeWholeFile means success; otherwise it is the reason, which goes
    // into the message. The other save commands here use the result in the same way.
    const QString why = writeWholeFile(*path, QByteArray::fromStdString(columnsFile(listedColumns_, format)));
    if (!why.isEmpty()) {
        showMessage(Dialogs::Kind::OkStop,
                        QStringLiteral("***  ATTENZIONE  *** le colonne non sono state scritte nel file %1: %2")
                            .arg(shownPath(*path), why));
        return;
    }
    showMessage(Dialogs::Kind::OkInformation,
                    (listedColumns_.size() == 1
                         ? QStringLiteral("1 colonna scritta nel file")
                         : QStringLiteral("%1 colonne scritte nel file").arg(listedColumns_.size()))
                        + QChar(13) + shownPath(*path));
}

// Takes the same listed columns as esportaColonne, but replaces the clipboard's text, with no file
// or question involved.
void Form1::copiaColonne()
{
    if (!haveColumnsToExport())
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(columnsClipboardText(listedColumns_)));
    showMessage(Dialogs::Kind::OkInformation,
                listedColumns_.size() == 1
                    ? QStringLiteral("1 colonna copiata negli appunti")
                    : QStringLiteral("%1 colonne copiate negli appunti").arg(listedColumns_.size()));
}

void Form1::esportaAnalisi()
{
    // The export uses the analysis held in memory and does not read the archive again. A total of
    // 0 means that no analysis has filled it.
    if (analysis_.totsk == 0) {
        showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("***  ATTENZIONE  *** non c'è un'analisi da esportare: prima esegui "
                                   "FILTRAGGIO  ARCHIVIO"));
        return;
    }
    const QStringList suffixes = {QStringLiteral("txt")};
    const std::optional<QString> chosen = dialogs_.saveFile(QStringLiteral("ESPORTA ANALISI"),
                                                            QStringLiteral("Testo (*.txt)"),
                                                            QStringLiteral("analisi.txt"));
    if (!chosen)
        return;
    const std::optional<QString> path = confirmedSavePath(dialogs_, *chosen, suffixes, messaggio);
    if (!path)
        return;
    // The archive's path is made absolute so that the report names the file in full, whatever
    // folder the program was started from.
    const QString archive = QDir::toNativeSeparators(QFileInfo(archive_.path()).absoluteFilePath());
    const QString why = writeWholeFile(*path, QByteArray::fromStdString(analysisFile(analysis_, archive.toStdString())));
    if (!why.isEmpty()) {
        showMessage(Dialogs::Kind::OkStop,
                        QStringLiteral("***  ATTENZIONE  *** l'analisi non è stata scritta nel file %1: %2")
                            .arg(shownPath(*path), why));
        return;
    }
    showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("analisi delle %1 schedine, con i resoconti delle 24 categorie, scritta nel file")
                            .arg(analysis_.totsk)
                        + QChar(13) + shownPath(*path));
}

void Form1::salvaFiltri()
{
    // Both extensions are accepted as typed, so a name ending in json is kept and does not get a
    // second extension.
    const QStringList suffixes = {QString::fromLatin1(kFilterPresetSuffix), QStringLiteral("json")};
    const std::optional<QString> chosen = dialogs_.saveFile(QStringLiteral("SALVA FILTRI"),
                                                            QStringLiteral(
                                                                "Filtri di trelivo (*.trelivo-filtri);;JSON (*.json)"),
                                                            QStringLiteral("filtri.trelivo-filtri"));
    if (!chosen)
        return;
    const std::optional<QString> path = confirmedSavePath(dialogs_, *chosen, suffixes, messaggio);
    if (!path)
        return;
    // The panel is read here, after the dialogs have closed, so the file holds the settings as
    // they stand at the moment of writing.
    const QString why = writeWholeFile(*path, filterPresetJson(filterPanel_->settings()));
    if (!why.isEmpty()) {
        showMessage(Dialogs::Kind::OkStop,
                        QStringLiteral("***  ATTENZIONE  *** i filtri non sono stati salvati nel file %1: %2")
                            .arg(shownPath(*path), why));
        return;
    }
    showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("filtri del pannello (28 limiti e forme ammesse) salvati nel file") + QChar(13)
                        + shownPath(*path) + QChar(13) + QStringLiteral("li ricarichi con CARICA FILTRI…"));
}

// Loads a preset into the panel in one step: the settings are handed over only after the whole
// read has succeeded, so a failure leaves the panel as it was.
void Form1::caricaFiltri()
{
    const std::optional<QString> path = dialogs_.openFile(
        QStringLiteral("CARICA FILTRI"),
        QStringLiteral("Filtri di trelivo (*.trelivo-filtri *.json);;Tutti i file (*)"));
    if (!path)
        return;
    // The kind of file is checked first, and a path that is not a plain file is not opened for
    // reading. The empty result used in that case must have ok false, or the error branch below
    // would be skipped.
    const QString notAFile = notAPlainFile(*path);
    const FilterPresetRead preset = notAFile.isEmpty() ? readFilterPresetFile(*path) : FilterPresetRead{};
    if (!preset.ok) {
        // The reason comes from whichever check failed: the kind of file if that was refused,
        // otherwise the reading of the preset.
        showMessage(Dialogs::Kind::OkStop, QStringLiteral("***  ATTENZIONE  *** il file %1 non è stato caricato: %2\r"
                                                          "i filtri sul pannello non sono cambiati")
                                               .arg(shownPath(*path), notAFile.isEmpty() ? preset.reason : notAFile));
        return;
    }
    filterPanel_->setSettings(preset.settings);
}

} // namespace trelivo
