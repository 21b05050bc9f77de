// SPDX-License-Identifier: GPL-3.0-or-later
// The archive as the window knows it: what each command's policy makes of
// a missing, empty, short or damaged file, and when the one copy changes
// and says so.

#include "ui/archivesession.h"
#include "window_driver.h"
#include "window_harness.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace trelivo;
using Status = ArchiveRead::Status;

Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

const Column kFirst{1, 2, 3, 4, 5, 6, 7, 8};
const Column kSecond{3, 7, 12, 15, 20, 24, 28, 32};

} // namespace

class TestArchiveSession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void policies_data();
    void policies();
    void readsAreFreshAndChangesSignalledOnce();
    void writeIsTheArchiveKnownAndTheNextEditBase();

private:
    std::optional<QTemporaryDir> dir_;
    QString path_;
};

void TestArchiveSession::init()
{
    dir_.emplace();
    QVERIFY(dir_->isValid());
    path_ = dir_->filePath(QStringLiteral("ARCHIVIO"));
}

void TestArchiveSession::policies_data()
{
    QTest::addColumn<std::optional<QByteArray>>("file"); // none: no file at the path
    QTest::addColumn<int>("listing");
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("analysis");
    QTest::addColumn<int>("import");
    QTest::addColumn<int>("check");

    const auto s = [](Status x) { return int(x); };
    QTest::newRow("no file") << std::optional<QByteArray>() << s(Status::Missing) << s(Status::MissingAsEmpty)
                             << s(Status::Missing) << s(Status::MissingAsEmpty) << s(Status::Missing);
    QTest::newRow("empty archive") << std::optional(archiveOf({})) << s(Status::Read) << s(Status::Read)
                                   << s(Status::TooFew) << s(Status::Read) << s(Status::TooFew);
    QTest::newRow("one coupon") << std::optional(archiveOf({kFirst})) << s(Status::Read) << s(Status::Read)
                                << s(Status::TooFew) << s(Status::Read) << s(Status::Read);
    QTest::newRow("two coupons") << std::optional(archiveOf({kFirst, kSecond})) << s(Status::Read) << s(Status::Read)
                                 << s(Status::Read) << s(Status::Read) << s(Status::Read);
    QTest::newRow("count beyond the lines")
        << std::optional(QByteArray(" 3 \r\n1__2__3__4__5__6__7__8__\r\n")) << s(Status::Damaged) << s(Status::Damaged)
        << s(Status::Damaged) << s(Status::Damaged) << s(Status::Damaged);
}

// Each policy's verdict; only a read the policy accepts becomes the
// archive the window knows.
void TestArchiveSession::policies()
{
    QFETCH(std::optional<QByteArray>, file);
    if (file)
        writeArchiveFile(path_, *file);
    QFETCH(int, listing);
    QFETCH(int, run);
    QFETCH(int, analysis);
    QFETCH(int, import);
    QFETCH(int, check);
    const std::pair<const ArchivePolicy*, int> cases[] = {
        {&ArchivePolicy::kListing, listing}, {&ArchivePolicy::kRun, run},     {&ArchivePolicy::kAnalysis, analysis},
        {&ArchivePolicy::kImport, import},   {&ArchivePolicy::kCheck, check},
    };
    for (const auto& [policy, expected] : cases) {
        ArchiveSession session(path_);
        const ArchiveRead r = session.read(*policy);
        QCOMPARE(int(r.status), expected);
        QCOMPARE(session.known(), r.ok());
        if (r.ok())
            QCOMPARE(session.archivio(), r.coupons());
        QCOMPARE(r.message().empty(), r.status == Status::Read || r.status == Status::TooFew);
        QCOMPARE(r.file.exists, file.has_value());
    }
}

void TestArchiveSession::readsAreFreshAndChangesSignalledOnce()
{
    ArchiveSession session(path_);
    QSignalSpy changed(&session, &ArchiveSession::changed);
    writeArchiveFile(path_, archiveOf({kFirst, kSecond}));
    QVERIFY(session.read(ArchivePolicy::kListing).ok());
    QCOMPARE(changed.count(), 1);
    const ArchiveCoupons first = session.shared();

    // The same coupons again: no signal, and the handle others keep is
    // still the session's.
    QVERIFY(session.read(ArchivePolicy::kRun).ok());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(session.shared(), first);

    // A refused read leaves the archive known as it was.
    writeArchiveFile(path_, archiveOf({kSecond}));
    QCOMPARE(session.read(ArchivePolicy::kAnalysis).status, Status::TooFew);
    writeArchiveFile(path_, " 9 \r\n");
    QCOMPARE(session.read(ArchivePolicy::kRun).status, Status::Damaged);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(session.archivio(), *first);

    // Every read reads the file: what another program wrote is seen.
    writeArchiveFile(path_, archiveOf({kSecond}));
    QCOMPARE(session.read(ArchivePolicy::kCheck).coupons(), std::vector<Column>{kSecond});
    QCOMPARE(changed.count(), 2);
    QCOMPARE(*first, (std::vector<Column>{kFirst, kSecond}));
}

void TestArchiveSession::writeIsTheArchiveKnownAndTheNextEditBase()
{
    ArchiveSession session(path_);
    QSignalSpy changed(&session, &ArchiveSession::changed);
    const QByteArray two = archiveOf({kFirst, kSecond});
    const std::string text(two.constData(), std::size_t(two.size()));
    ArchiveWriteResult w = session.writeEdit(text);
    QVERIFY2(w.ok, w.message.c_str());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(session.archivio(), (std::vector<Column>{kFirst, kSecond}));
    QCOMPARE(session.editBase(), ArchiveSnapshot::of(text));

    // Another program changes the file: the edit that started from the
    // write is refused and the archive known stays.
    writeArchiveFile(path_, archiveOf({kSecond}));
    w = session.writeEdit(text);
    QCOMPARE(w.failure, ArchiveWriteResult::Failure::Changed);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(session.archivio(), (std::vector<Column>{kFirst, kSecond}));
}

QTEST_MAIN(TestArchiveSession)
#include "tst_archivesession.moc"
