// SPDX-License-Identifier: GPL-3.0-or-later
// ANTEPRIMA FILTRI on the real window, its work in the background: the
// latest change wins, the run's state is left alone, no count runs while a
// run enumerates, and closing leaves nothing running.

#include "preview_test.h"
#include "sample_archive.h"
#include "ui/widgets.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace trelivo;
using Answer = Dialogs::Answer;

namespace {

// The threads this process has now, by the kernel's count, which takes a
// thread off its list shortly after the thread has ended.
int threadsOfThisProcess()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

} // namespace

class TestPreviewWork : public QObject, private PreviewTest {
    Q_OBJECT

private slots:
    void init() { openMainWindow(); }
    void cleanup() { closeWindow(); }

    void burstOfChangesLeavesTheLastNumbers();
    void runStateIsUntouched();
    void stopsCountingForARun();
    void closingStopsTheCount();
    void closingTheMainWindowStopsTheCount();
};

// Clicks faster than the counts: the numbers shown at the end are those of
// the last state, the counts made stale on the way show nothing, and while
// a count runs the earlier numbers stay beside the "…".
void TestPreviewWork::burstOfChangesLeavesTheLastNumbers()
{
    writeArchive(archiveOf(archive999()));
    menu("CS2");
    const Numbers variable = upTo(1, 31);
    mark(variable, {});
    allowAllShapes();
    FilterPreview* p = openPreview();
    QVERIFY(p);
    p->setThreads(1);
    QTRY_VERIFY_WITH_TIMEOUT(!p->isComputing(), 20000);
    const QString before = p->acceptedText();

    QSignalSpy shown(p, &FilterPreview::resultShown);
    click(QStringLiteral("FF(27)"));
    QVERIFY(p->busyShown());
    QCOMPARE(p->acceptedText(), before);
    for (int i = 0; i < 5; ++i) {
        click(QStringLiteral("FF(%1)").arg(i % 2 == 0 ? 5 : 27));
        QVERIFY(p->isComputing());
        QVERIFY(p->busyShown());
    }
    click(QStringLiteral("FFF(3)"));
    expectCounts(*p, variable, {}, archive999());
    QCOMPARE(shown.count(), 1);
}

void TestPreviewWork::runStateIsUntouched()
{
    // A run stopped at the 501st column keeps its columns and counts.
    writeArchive(archiveOf(kSmallArchive));
    menu("FL1");
    mark(upTo(1, 20), {});
    click(QStringLiteral("Command1"));
    allowAllShapes();
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    click(QStringLiteral("SSCommand1"));
    QCOMPARE(form_->currentColfin(), 501);

    const QStringList list = entries();
    const QStringList counters = counterTexts(*form_);
    const QString caption = form_->filterPanel()->elaboraButton()->caption();
    const QString label1 = form_->label1()->text();
    const int boxes = int(dialogs_->calls.size());

    FilterPreview* p = openPreview();
    QVERIFY(p);
    clickBounds({27, 27, 26, 3});
    click(QStringLiteral("FFF(0)"));
    expectCounts(*p, upTo(1, 20), {}, kSmallArchive);

    QCOMPARE(form_->currentColfin(), 501);
    QCOMPARE(entries(), list);
    QCOMPARE(counterTexts(*form_), counters);
    QCOMPARE(form_->filterPanel()->elaboraButton()->caption(), caption);
    QCOMPARE(form_->label1()->text(), label1);
    QCOMPARE(int(dialogs_->calls.size()), boxes);
    QVERIFY(printer_->lines.isEmpty());
}

// A count under way when ELABORA starts enumerating is stopped, and none
// runs during the enumeration; the latest state is counted afterwards.

// A count under way when ELABORA starts enumerating is stopped, and none
// runs during the enumeration; the latest state is counted afterwards.
void TestPreviewWork::stopsCountingForARun()
{
    writeArchive(archiveOf(archive999()));
    const Numbers variable = upTo(1, 31);
    mark(variable, {});
    click(QStringLiteral("Command1"));
    allowAllShapes();
    FilterPreview* p = openPreview();
    QVERIFY(p);
    p->setThreads(1);
    click(QStringLiteral("FF(5)"));
    QVERIFY(p->countRunning());

    bool countDuringRun = true;
    connect(form_.get(), &Form1::enumerationStarted, this, [&] { countDuringRun = p->countRunning(); });
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::No);
    dialogs_->queue(Answer::Retry);
    click(QStringLiteral("SSCommand1"));
    QVERIFY(!countDuringRun);
    expectCounts(*p, variable, {}, archive999());
}

void TestPreviewWork::closingStopsTheCount()
{
    mark(upTo(1, 32), {});
    allowAllShapes();
    const int threadsBefore = threadsOfThisProcess();
    QPointer<FilterPreview> p = openPreview();
    QVERIFY(p);
    p->setThreads(1);
    click(QStringLiteral("FF(27)"));
    QVERIFY(p->countRunning());
    QVERIFY(p->close());
    // Nothing the window started is left running once it has closed, and a
    // change meanwhile starts nothing.
    QVERIFY(!p->countRunning());
    QVERIFY(p->threadsIdle());
    click(QStringLiteral("FF(27)"));
    QVERIFY(p.isNull() || !p->isComputing());
    QTRY_VERIFY(p.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(threadsOfThisProcess() <= threadsBefore, 50);

    // Opened again, it counts afresh.
    FilterPreview* again = openPreview();
    QVERIFY(again);
    expectCounts(*again, upTo(1, 32), {}, {});

    // Closed and opened again at once, before the closed one is gone: a new
    // preview stays open and follows the changes.
    QPointer<FilterPreview> closed = again;
    QVERIFY(again->close());
    menu("ST12");
    click(QStringLiteral("FF(27)"));
    QTRY_VERIFY(closed.isNull());
    FilterPreview* third = preview();
    QVERIFY(third);
    QVERIFY(third->isVisible());
    expectCounts(*third, upTo(1, 32), {}, {});
}

void TestPreviewWork::closingTheMainWindowStopsTheCount()
{
    mark(upTo(1, 32), {});
    allowAllShapes();
    const int threadsBefore = threadsOfThisProcess();
    FilterPreview* p = openPreview();
    QVERIFY(p);
    p->setThreads(1);
    click(QStringLiteral("FF(27)"));
    QVERIFY(p->countRunning());
    form_.reset();
    // A thread the kernel has not yet taken off its list has ended already.
    QTRY_VERIFY_WITH_TIMEOUT(threadsOfThisProcess() <= threadsBefore, 50);
}

QTEST_MAIN(TestPreviewWork)
#include "tst_preview_work.moc"
