// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "archive/drawfile.h"
#include "archive/lines.h"
#include "archive/plainfile.h"
#include "archive/printable.h"
#include "formats/localpath.h"
#include "formats/savedfile.h"
#include "ui/tools/importdialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include <cerrno>

#include <string>
#include <vector>

namespace trelivo {

namespace {

// Draw files of many years of draws are a few hundred kilobytes; anything
// far beyond is no draw file, and is not read into memory whole.
constexpr std::size_t kDrawFileLimit = std::size_t{16} << 20;

// The file's name as a message shows it: bytes no box can show (control
// bytes, bytes that are no UTF-8) as \xHH, as the archive's messages do.
QString shownPath(const QString& path)
{
    return QString::fromStdString(
        printableText(localPath(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))));
}

// The file's bytes; an empty optional and `why` when it cannot be read. A
// pipe or a device is never read: it could keep the window waiting for ever.
std::optional<std::string> drawFileBytes(const QString& path, QString& why)
{
    std::string bytes;
    const int err = readPlainFile(localPath(path), kDrawFileLimit, bytes);
    if (err == 0)
        return bytes;
    why = err == EISDIR   ? QStringLiteral("è una cartella")
          : err == EINVAL ? QStringLiteral("non è un file normale")
          : err == EFBIG  ? QStringLiteral("è troppo grande per essere un file di estrazioni")
                          : fileErrorText(err);
    return std::nullopt;
}

// What an import that keeps the newest 999 wrote and what it left out.
QString keptNewestText(const ImportPlan& plan, int archived)
{
    const int fromArchive = plan.droppedArchived;
    const int fromFile = plan.droppedDraws;
    QStringList left;
    if (fromArchive > 0)
        left << (fromArchive == archived && archived > 1
                     ? QStringLiteral("tolte tutte le %1 schedine dell'archivio precedente").arg(archived)
                 : fromArchive == 1
                     ? QStringLiteral("tolta la schedina più vecchia dell'archivio")
                     : QStringLiteral("tolte le %1 schedine più vecchie dell'archivio").arg(fromArchive));
    if (fromFile > 0)
        left << (fromFile == 1 ? QStringLiteral("non scritta l'estrazione più vecchia del file")
                               : QStringLiteral("non scritte le %1 estrazioni più vecchie del file").arg(fromFile));
    return left.join(QStringLiteral(" e "));
}

// The first refused lines, to show why a file gave no draw.
QString firstRefused(const DrawFile& file)
{
    constexpr std::size_t kShown = 3;
    QString text;
    for (std::size_t k = 0; k < file.refused.size() && k < kShown; ++k)
        text += QStringLiteral("\r riga %1: %2")
                    .arg(file.refused[k].line)
                    .arg(QString::fromStdString(file.refused[k].reason));
    return text;
}

} // namespace

void Form1::importaEstrazioni()
{
    // The import rewrites the archive and lists it: an edit whose list FINE
    // has yet to write would be lost.
    if (archiveEditInProgress(PROCEDURA)) {
        showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("***  ATTENZIONE  *** prima di importare estrazioni termina la procedura "
                                   "in corso con il pulsante %1")
                        .arg(command4_->text()));
        return;
    }
    const std::optional<QString> path = dialogs_.openFile(QStringLiteral("IMPORTA ESTRAZIONI"),
                                                          QStringLiteral("Estrazioni (*.txt *.csv);;Tutti i file (*)"));
    if (!path)
        return;

    QString why;
    const std::optional<std::string> bytes = drawFileBytes(*path, why);
    if (!bytes) {
        showMessage(Dialogs::Kind::OkStop, QStringLiteral("***  ATTENZIONE  *** il file %1 non si può leggere: %2")
                                               .arg(shownPath(*path), why));
        return;
    }
    DrawFile file = parseDrawFile(*bytes);
    if (!file.isText) {
        showMessage(Dialogs::Kind::OkStop,
                    (file.utf16 ? QStringLiteral("***  ATTENZIONE  *** il file %1 è scritto in UTF-16 (Unicode): "
                                                 "salvalo come testo UTF-8 o ANSI e importalo di nuovo")
                                : QStringLiteral("***  ATTENZIONE  *** il file %1 non è un file di testo: "
                                                 "nessuna estrazione importata"))
                        .arg(shownPath(*path)));
        return;
    }
    if (file.conflicting()) {
        showMessage(Dialogs::Kind::OkStop,
                    QStringLiteral("***  ATTENZIONE  *** il file %1 non si può importare: %2: correggi una delle "
                                   "due righe con un editor di testo")
                        .arg(shownPath(*path), QString::fromStdString(file.conflict.reason)));
        return;
    }
    if (file.draws.empty()) {
        showMessage(Dialogs::Kind::OkStop,
                    QStringLiteral("***  ATTENZIONE  *** nel file %1 non c'è nessuna estrazione: "
                                   "ogni riga deve avere 8 numeri diversi da 1 a 32%2")
                        .arg(shownPath(*path), firstRefused(file)));
        return;
    }

    // The archive as it is now: the import adds to it, and the writer
    // replaces only this very file. No archive yet is an empty one.
    const ArchiveRead archive = archive_.read(ArchivePolicy::kImport);
    if (!archive.ok()) {
        showMessage(Dialogs::Kind::OkStop,
                    QString::fromStdString(archive.message()) + QStringLiteral("\r nessuna estrazione importata"));
        return;
    }

    // The preview takes the file over: a large one is not copied.
    ImportDialog preview(QFileInfo(*path).fileName(), std::move(file), archive.coupons(), this);
    if (dialogs_.runDialog(preview) != QDialog::Accepted)
        return;
    const ImportPlan& plan = preview.plan();
    if (plan.exceedsLimit()
        && showMessage(Dialogs::Kind::OkCancelQuestion,
                       QStringLiteral("l'archivio avrebbe %1 schedine, più delle %2 che può contenere: "
                                      "premi OK per tenere le %2 più recenti (%3), Annulla per non importare "
                                      "nulla")
                           .arg(plan.total)
                           .arg(kMaxCoupons)
                           .arg(droppedText(plan, int(archive.coupons().size()))))
               != Dialogs::Answer::Ok)
        return;

    std::vector<std::string> lines;
    lines.reserve(plan.result.size());
    for (const Column& c : plan.result)
        lines.push_back(couponLine(c));
    const ArchiveWriteResult written = archive_.write(archiveText(lines), archive.file);
    if (!written.ok) {
        showMessage(Dialogs::Kind::OkStop,
                    QString::fromStdString(written.message) + QStringLiteral("\r nessuna estrazione importata"));
        return;
    }

    // The list shows the new archive and nothing below it.
    list1_->clear();
    listaArchivio();
    // Beyond 999, the file's oldest new draws may be left out as well.
    const int archived = preview.mode() == ImportMode::Append ? int(archive.coupons().size()) : 0;
    const int added = plan.added - std::max(0, plan.dropped - archived);
    QString done = preview.mode() == ImportMode::Append
                       ? (added == 1 ? QStringLiteral("importazione eseguita: aggiunta 1 estrazione")
                                     : QStringLiteral("importazione eseguita: aggiunte %1 estrazioni").arg(added))
                       : QStringLiteral("importazione eseguita: l'archivio è stato sostituito");
    if (plan.exceedsLimit())
        done += QStringLiteral("; ") + keptNewestText(plan, int(archive.coupons().size()));
    done += QStringLiteral(", l'archivio ha ora %1 schedine").arg(plan.result.size());
    if (!written.backupPath.empty())
        done += QStringLiteral("\rl'archivio precedente è conservato in %1")
                    .arg(QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(written.backupPath))));
    showMessage(Dialogs::Kind::OkInformation, done);
}

} // namespace trelivo
