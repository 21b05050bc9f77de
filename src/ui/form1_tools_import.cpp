// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "archive/drawfile.h"
#include "archive/lines.h"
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
constexpr qint64 kDrawFileLimit = qint64{16} << 20;

QString shownPath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// The file's bytes; an empty optional and `why` when it cannot be read.
std::optional<QByteArray> drawFileBytes(const QString& path, QString& why)
{
    why = notAPlainFile(path);
    if (!why.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = fileErrorText(errno);
        return std::nullopt;
    }
    QByteArray bytes = file.read(kDrawFileLimit + 1);
    if (bytes.size() > kDrawFileLimit) {
        why = QStringLiteral("è troppo grande per essere un file di estrazioni");
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        why = fileErrorText(errno);
        return std::nullopt;
    }
    return bytes;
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
        mostraMessaggio(Dialogs::Kind::OkInformation,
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
    const std::optional<QByteArray> bytes = drawFileBytes(*path, why);
    if (!bytes) {
        mostraMessaggio(Dialogs::Kind::OkStop, QStringLiteral("***  ATTENZIONE  *** il file %1 non si può leggere: %2")
                                                   .arg(shownPath(*path), why));
        return;
    }
    const DrawFile file = parseDrawFile(std::string_view(bytes->constData(), std::size_t(bytes->size())));
    if (!file.isText) {
        mostraMessaggio(Dialogs::Kind::OkStop,
                        (file.utf16 ? QStringLiteral("***  ATTENZIONE  *** il file %1 è scritto in UTF-16 (Unicode): "
                                                     "salvalo come testo UTF-8 o ANSI e importalo di nuovo")
                                    : QStringLiteral("***  ATTENZIONE  *** il file %1 non è un file di testo: "
                                                     "nessuna estrazione importata"))
                            .arg(shownPath(*path)));
        return;
    }
    if (file.draws.empty()) {
        mostraMessaggio(Dialogs::Kind::OkStop,
                        QStringLiteral("***  ATTENZIONE  *** nel file %1 non c'è nessuna estrazione: "
                                       "ogni riga deve avere 8 numeri diversi da 1 a 32%2")
                            .arg(shownPath(*path), firstRefused(file)));
        return;
    }

    // The archive as it is now: the import adds to it, and the writer
    // replaces only this very file. No archive yet is an empty one.
    const ArchiveRead archive = archive_.read(ArchivePolicy::kImport);
    if (!archive.ok()) {
        mostraMessaggio(Dialogs::Kind::OkStop,
                        QString::fromStdString(archive.message()) + QStringLiteral("\r nessuna estrazione importata"));
        return;
    }

    ImportDialog preview(QFileInfo(*path).fileName(), file, archive.coupons(), this);
    if (dialogs_.runDialog(preview) != QDialog::Accepted)
        return;
    const ImportPlan& plan = preview.plan();
    if (plan.exceedsLimit()
        && mostraMessaggio(Dialogs::Kind::OkCancelQuestion,
                           QStringLiteral("l'archivio avrebbe %1 schedine, più delle %2 che può contenere: "
                                          "premi OK per tenere le %2 più recenti (le %3 più vecchie non saranno "
                                          "scritte), Annulla per non importare nulla")
                               .arg(plan.total)
                               .arg(kMaxCoupons)
                               .arg(plan.dropped))
               != Dialogs::Answer::Ok)
        return;

    std::vector<std::string> lines;
    lines.reserve(plan.result.size());
    for (const Column& c : plan.result)
        lines.push_back(couponLine(c));
    const ArchiveWriteResult written = archive_.write(archiveText(lines), archive.file);
    if (!written.ok) {
        mostraMessaggio(Dialogs::Kind::OkStop,
                        QString::fromStdString(written.message) + QStringLiteral("\r nessuna estrazione importata"));
        return;
    }

    // The list shows the new archive and nothing below it.
    list1_->clear();
    listaArchivio();
    QString done = preview.mode() == ImportMode::Append
                       ? (plan.added == 1
                              ? QStringLiteral("importazione eseguita: aggiunta 1 estrazione")
                              : QStringLiteral("importazione eseguita: aggiunte %1 estrazioni").arg(plan.added))
                       : QStringLiteral("importazione eseguita: l'archivio è stato sostituito");
    done += QStringLiteral(", l'archivio ha ora %1 schedine").arg(plan.result.size());
    if (!written.backupPath.empty())
        done += QStringLiteral("\r l'archivio precedente è conservato in %1")
                    .arg(QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(written.backupPath))));
    mostraMessaggio(Dialogs::Kind::OkInformation, done);
}

} // namespace trelivo
