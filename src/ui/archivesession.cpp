// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/archivesession.h"

#include "formats/localpath.h"

namespace trelivo {

namespace {

const std::vector<Column>& none()
{
    static const std::vector<Column> empty;
    return empty;
}

} // namespace

const std::vector<Column>& ArchiveRead::coupons() const { return shared ? *shared : none(); }

ArchiveSession::ArchiveSession(QString path, QObject* parent) : QObject(parent), path_(std::move(path)) {}

ArchiveRead ArchiveSession::read(const ArchivePolicy& policy)
{
    ArchiveReadResult file = readArchiveFile(localPath(path_));
    ArchiveRead r;
    r.file = std::move(file.file);
    if (!file.ok) {
        r.error = std::move(file.error);
        if (r.error.kind != ArchiveError::Kind::Missing) {
            r.status = ArchiveRead::Status::Damaged;
            return r;
        }
        if (policy.missing == ArchivePolicy::IfMissing::Refuse) {
            r.status = ArchiveRead::Status::Missing;
            return r;
        }
        r.status = ArchiveRead::Status::MissingAsEmpty;
        keep(std::make_shared<const std::vector<Column>>());
        r.shared = archivio_;
        return r;
    }
    r.shared = std::make_shared<const std::vector<Column>>(std::move(file.coupons));
    if (r.count() < policy.minimum) {
        r.status = ArchiveRead::Status::TooFew;
        return r;
    }
    r.status = ArchiveRead::Status::Read;
    keep(std::move(r.shared));
    r.shared = archivio_;
    return r;
}

int ArchiveSession::look(ArchiveSnapshot& out) const { return takeArchiveSnapshot(localPath(path_), out); }

ArchiveWriteResult ArchiveSession::write(std::string_view text, const ArchiveSnapshot& expected)
{
    ArchiveWriteResult written = replaceArchiveFile(localPath(path_), text, expected);
    if (!written.ok)
        return written;
    editBase_ = ArchiveSnapshot::of(std::string(text));
    // What was written is what the next read gives; a text that does not
    // parse (never expected: the writers build it from coupons) leaves the
    // archive the window knows as it was.
    ArchiveReadResult parsed = parseArchive(text);
    if (parsed.ok)
        keep(std::make_shared<const std::vector<Column>>(std::move(parsed.coupons)));
    return written;
}

const std::vector<Column>& ArchiveSession::archivio() const { return archivio_ ? *archivio_ : none(); }

void ArchiveSession::keep(ArchiveCoupons coupons)
{
    // The same coupons again keep the handle that others may share.
    if (archivio_ && *archivio_ == *coupons)
        return;
    archivio_ = std::move(coupons);
    emit changed();
}

} // namespace trelivo
