// SPDX-License-Identifier: GPL-3.0-or-later
// The program asked to end by the system (SIGTERM, SIGHUP, SIGINT) ends as
// ESCI does: the process exits normally, the printed lines are in the PDF,
// and an archive edit not confirmed with FINE is not written. The program
// runs in a child process, this test program started again in the role of
// trelivo: the window, the real printer class writing its PDF, and the same
// signal set-up as the program's main().

#include "fake_dialogs.h"
#include "window_driver.h"
#include "window_harness.h"

#include "archive/lines.h"
#include "system/results.h"
#include "system/run.h"
#include "ui/endonsignals.h"
#include "ui/form1.h"
#include "ui/qtdialogs.h"
#include "ui/qtprinter.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

#include <csignal>
#include <memory>
#include <vector>

using namespace trelivo;
using Answer = Dialogs::Answer;

namespace {

const std::vector<int> kVariable = {1, 5, 9, 12, 16, 20, 24, 27, 31};
const std::vector<Column> kArchive = {{1, 4, 9, 12, 17, 21, 26, 30}, {2, 6, 10, 15, 19, 23, 27, 31}};
const std::vector<int> kNewCoupon = {3, 7, 11, 14, 18, 22, 25, 29};

QByteArray archiveFile()
{
    QByteArray text = " 2 \r\n";
    for (const Column& c : kArchive)
        text += QByteArray::fromStdString(couponLine(c)) + "\r\n";
    return text;
}

// The child: the window on the archive in TRELIVO_SIGNAL_DIR, the signal
// TRELIVO_SIGNAL sent to itself once the scene TRELIVO_SCENE is set.
//   lines: a run whose lines are printed, then an insertion left unsaved;
//   box:   the run's first box open (a real one) when the signal comes.
int child(int argc, char** argv)
{
    QApplication app(argc, argv);
    // As on a desktop, whatever the test runner ignores.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    const int sig = qEnvironmentVariableIntValue("TRELIVO_SIGNAL");
    const bool box = qEnvironmentVariable("TRELIVO_SCENE") == QLatin1String("box");
    const QString path = qEnvironmentVariable("TRELIVO_SIGNAL_DIR") + QStringLiteral("/MIRALTO/ARCHIVIO");

    QtLinePrinter printer(path, QtLinePrinter::Target::Pdf);
    FakeDialogs fake;
    QtDialogs real;
    const std::unique_ptr<Form1> built = buildWindow(box ? static_cast<Dialogs&>(real) : fake, printer, path);
    Form1& window = *built;
    endOnSignals(&window, [&window] { window.esci(); });
    window.show();

    QTimer::singleShot(0, &window, [&] {
        triggerMenu(window, "TG1");
        markNumbers(window, kVariable);
        clickControl(window, QStringLiteral("Command1"));
        for (int j = 0; j < kShapes; ++j)
            clickControl(window, QStringLiteral("FFF(%1)").arg(j));
        if (box) {
            QTimer::singleShot(200, [sig] { ::kill(::getpid(), sig); });
            clickControl(window, QStringLiteral("SSCommand1"));
            return;
        }
        fake.queue(Answer::Ok);
        fake.queue(Answer::Ok);
        fake.queue(Answer::No);
        fake.queue(Answer::Ignore);
        clickControl(window, QStringLiteral("SSCommand1"));
        triggerMenu(window, "CS2");
        triggerMenu(window, "AG2");
        markNumbers(window, kNewCoupon);
        clickControl(window, QStringLiteral("Command1"));
        if (window.currentTotsk() != 3)
            std::_Exit(3);
        ::kill(::getpid(), sig);
    });
    return app.exec();
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestSignals : public QObject {
    Q_OBJECT

private slots:
    void endsAsEsciDoes_data();
    void endsAsEsciDoes();
};

void TestSignals::endsAsEsciDoes_data()
{
    QTest::addColumn<int>("sig");
    QTest::addColumn<QString>("scene");
    for (const auto& [name, sig] : {std::pair{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}}) {
        QTest::addRow("%s after printing", name) << sig << QStringLiteral("lines");
        QTest::addRow("%s with a box open", name) << sig << QStringLiteral("box");
    }
}

void TestSignals::endsAsEsciDoes()
{
    QFETCH(int, sig);
    QFETCH(QString, scene);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeArchiveFile(dir.filePath(QStringLiteral("MIRALTO/ARCHIVIO")), archiveFile());

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TRELIVO_SIGNAL_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("TRELIVO_SIGNAL"), QString::number(sig));
    env.insert(QStringLiteral("TRELIVO_SCENE"), scene);
    env.insert(QStringLiteral("TRELIVO_SIGNAL_DIR"), dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(program.waitForStarted());
    if (!program.waitForFinished(60000)) {
        program.kill();
        QFAIL("the program did not end");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(archiveFileBytes(dir.filePath(QStringLiteral("MIRALTO/ARCHIVIO"))), archiveFile());

    const QStringList pdfs = QDir(dir.filePath(QStringLiteral("MIRALTO")))
                                 .entryList({QStringLiteral("STAMPA-*.pdf")}, QDir::Files);
    if (scene == QLatin1String("box")) {
        QVERIFY2(pdfs.isEmpty(), qPrintable(pdfs.join(QLatin1Char(' '))));
        return;
    }
    QCOMPARE(pdfs.size(), 1);
    FilterSettings settings;
    settings.formeammesse.fill(true);
    const RunResult r = runSystem(SystemSigns{{}, kVariable}, kArchive, settings);
    QVERIFY(r.colfin > 0);
    const QString text = pdfText(dir.filePath(QStringLiteral("MIRALTO/") + pdfs.first()));
    for (int i = 0; i < r.colfin; ++i) {
        const QString line = QString::fromStdString(resultLine(i + 1, r.colris[std::size_t(i)]));
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + text));
    }
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("TRELIVO_SIGNAL_CHILD"))
        return child(argc, argv);
    QApplication app(argc, argv);
    TestSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_signals.moc"
