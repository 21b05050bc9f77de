// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The archive as the window knows it, with one owner. Every command that
// needs the archive reads the file afresh through read(), naming the policy
// it needs (what a missing file is, how many coupons it needs), and shows
// its own messages from what comes back; every command that rewrites the
// file does it through write(). Either way the session keeps the coupons as
// the one copy the window holds (`archivio`, the archive as last loaded), and
// when they change it says so once, with changed(): ANTEPRIMA FILTRI and any
// tool window that shows the archive connect to that signal instead of being
// told by hand. The session is no cache: read() always reads the file.
//
// A new command that needs the archive makes one call and shows its message:
//
//     const ArchiveRead letto = archive_.read(ArchivePolicy::kAnalysis);
//     if (!letto.ok()) {
//         showMessage(Dialogs::Kind::OkStop, QString::fromStdString(letto.message()));
//         return;
//     }
//     ... letto.coupons() ...
//
// (pick the policy below that fits, or add one beside them), and one that
// rewrites the file calls write() with the snapshot of the read it started
// from. The preview, the charts and the others then follow by themselves.
//
// The edit of the archive commands (LISTA  ARCHIVIO or CREAZIONE ARCHIVIO,
// then FINE) keeps the snapshot of the file it started from here too: FINE
// replaces the file only while it still holds exactly that.

#include "archive/reader.h"
#include "archive/snapshot.h"
#include "archive/writer.h"
#include "common/numbers.h"
#include "stats/analysis.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace trelivo {

// One read of the archive's coupons, oldest first. Shared, never changed:
// whoever must keep the archive as it was read at one moment (the charts,
// the coupons of the last analysis) keeps this handle, not a copy.
using ArchiveCoupons = std::shared_ptr<const std::vector<Column>>;

// How a command reads the archive.
struct ArchivePolicy {
    enum class IfMissing {
        Refuse, // no file: nothing to work on
        Empty,  // no file: an empty archive (the command says so itself)
    };
    IfMissing missing = IfMissing::Refuse;
    // Fewer coupons than this: refused (ArchiveRead::Status::TooFew).
    int minimum = 0;

    // LISTA  ARCHIVIO: the file as it is, even empty.
    static const ArchivePolicy kListing;
    // ELABORA: no file is an empty archive, the comparisons are skipped.
    static const ArchivePolicy kRun;
    // FILTRAGGIO  ARCHIVIO, VERIFICA FILTRI, PROPONI LIMITI: at least the
    // two coupons the statistics need.
    static const ArchivePolicy kAnalysis;
    // IMPORTA ESTRAZIONI: no file is an empty archive to add to.
    static const ArchivePolicy kImport;
    // CONTROLLO VINCITE: at least one coupon to check against.
    static const ArchivePolicy kCheck;
};

inline constexpr ArchivePolicy ArchivePolicy::kListing{ArchivePolicy::IfMissing::Refuse, 0};
inline constexpr ArchivePolicy ArchivePolicy::kRun{ArchivePolicy::IfMissing::Empty, 0};
inline constexpr ArchivePolicy ArchivePolicy::kAnalysis{ArchivePolicy::IfMissing::Refuse, kMinCouponsForAnalysis};
inline constexpr ArchivePolicy ArchivePolicy::kImport{ArchivePolicy::IfMissing::Empty, 0};
inline constexpr ArchivePolicy ArchivePolicy::kCheck{ArchivePolicy::IfMissing::Refuse, 1};

// What one read gave.
struct ArchiveRead {
    enum class Status {
        Read,           // the file, with at least the policy's minimum
        MissingAsEmpty, // no file, taken as an empty archive
        Missing,        // no file, refused
        Damaged,        // a file that cannot be read or does not parse
        TooFew,         // read, but under the policy's minimum
    };
    Status status = Status::Missing;
    // The reader's error when there was no file or it failed (its message
    // names what is wrong and where).
    ArchiveError error;
    // What was at the path, whether it parses or not: a write that starts
    // from this read may replace only this file.
    ArchiveSnapshot file;
    // The coupons read: empty unless Read, MissingAsEmpty or TooFew.
    ArchiveCoupons shared;

    // True when the command has an archive to work on (Read or MissingAsEmpty).
    bool ok() const { return status == Status::Read || status == Status::MissingAsEmpty; }
    const std::vector<Column>& coupons() const;
    int count() const { return static_cast<int>(coupons().size()); }
    // The reader's message; empty when the file was read.
    const std::string& message() const { return error.message; }
};

class ArchiveSession : public QObject {
    Q_OBJECT

public:
    explicit ArchiveSession(QString path, QObject* parent = nullptr);

    const QString& path() const { return path_; }

    // Reads the file afresh. A read the policy accepts becomes the archive
    // the window knows (changed() when its coupons differ from the last).
    ArchiveRead read(const ArchivePolicy& policy);

    // What is at the path now, read whole but not parsed: 0 and the
    // snapshot (also when there is no file), or the errno of the failure.
    int look(ArchiveSnapshot& out) const;

    // Replaces the file with `text`, provided it still holds `expected`
    // (replaceArchiveFile). Once written, `text` is the archive the window
    // knows and the snapshot an edit starts from.
    ArchiveWriteResult write(std::string_view text, const ArchiveSnapshot& expected);

    // ---- The edit of the archive commands -------------------------------
    // The file as the edit in progress found it (read by LISTA  ARCHIVIO,
    // found or not by CREAZIONE ARCHIVIO, written by FINE).
    const ArchiveSnapshot& editBase() const { return editBase_; }
    void setEditBase(ArchiveSnapshot snapshot) { editBase_ = std::move(snapshot); }
    // FINE: writes the edit over the file it started from.
    ArchiveWriteResult writeEdit(std::string_view text) { return write(text, editBase_); }

    // ---- The archive the window knows ------------------------------------
    // False until a command has read (or written) the archive.
    bool known() const { return archivio_ != nullptr; }
    // The archive as last loaded, oldest first: empty until known().
    const std::vector<Column>& archivio() const;
    // The same coupons as a handle to keep; null until known().
    const ArchiveCoupons& shared() const { return archivio_; }

signals:
    // The archive the window knows has other coupons (or is known for the
    // first time).
    void changed();

private:
    void keep(ArchiveCoupons coupons);

    QString path_;
    ArchiveCoupons archivio_;
    ArchiveSnapshot editBase_;
};

} // namespace trelivo
