// ELABORA as a player uses it: the system marked on the grid, bounds and
// shapes set on the filter panel, the scripted answers to every box, and
// what the window shows, lists and prints afterwards. The engine run on the
// same system is the reference for which columns pass and how many each
// category rejects; the texts, captions, listing and stride are checked as
// the player reads them.

#include "archive/lines.h"
#include "archive/reader.h"
#include "window_test.h"
#include "system/results.h"
#include "system/run.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/numbergrid.h"
#include "ui/statspanel.h"
#include "ui/widgets.h"
#include "sample_archive.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace trelivo;
using Answer = Dialogs::Answer;
using Kind = Dialogs::Kind;

namespace {

const QChar CR(13);

const QString kNonImpostato = QStringLiteral(
    "ATTENZIONE, L'ELABORAZIONE PUO' ESSERE LANCIATA SOLO DOPO CHE E' STATO IMPOSTATO IL SISTEMA DA GIOCARE");
const QString kRidurre = QStringLiteral("VUOI RIDURRE ULTERIORMENTE  ?");
const QString kPesca = QStringLiteral("DICI QUANTE COLONNE VUOI DA QUELLE GENERATE");
const QString kEsciRiprovi = QStringLiteral("ESCI  RIPROVI  o  STAMPI ?");
const QString k500Valide = QStringLiteral("***  ATTENZIONE  ***  sono già state generate 500 colonne valide")
    + CR + QStringLiteral("l'elaborazione termina per consentire un restringimento opportuno dei filtri");
const QString k500Sospesa = QStringLiteral(
    "ATTENZIONE SONO STATE TROVATE GIA' PIù DI 500 COLONNE, L'ELABORAZIONE VIENE SOSPESA ");

QString segni(int nsv, int nsf)
{
    return QStringLiteral("segni generati = %1 segni variabili = %2 segni fissi = %3")
        .arg(nsv + nsf).arg(nsv).arg(nsf);
}

QString dimensione(long long coltot)
{
    return QStringLiteral("il sistema totale è costituito da %1 colonne ").arg(coltot) + CR
        + QStringLiteral("   ***   CONTINUARE  ? ***");
}

// Records, with every box and input box, what SSCommand1 and Label1 show
// at that moment: the captions a player sees while the box is open.
class WatchingDialogs : public FakeDialogs {
public:
    struct Seen {
        QString text;
        QString ssCommand1;
        QString label1;
    };
    QList<Seen> seen;
    Form1* form = nullptr;

    Answer message(Kind kind, const QString& text) override
    {
        look(text);
        return FakeDialogs::message(kind, text);
    }
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& proposed) override
    {
        look(prompt);
        return FakeDialogs::inputBox(prompt, title, proposed);
    }

private:
    void look(const QString& text)
    {
        seen.append({text, form ? form->filterPanel()->elaboraButton()->caption() : QString(),
                     form ? form->label1()->text() : QString()});
    }
};

struct Signs {
    std::vector<int> variable;
    std::vector<int> fixed;
};

SystemSigns systemSigns(const Signs& s)
{
    return SystemSigns{s.fixed, s.variable};
}

std::vector<int> numbersUpTo(int last)
{
    std::vector<int> v(last);
    std::iota(v.begin(), v.end(), 1);
    return v;
}

QByteArray archiveFile(const std::vector<Column>& coupons)
{
    QByteArray text = " " + QByteArray::number(qsizetype(coupons.size())) + " \r\n";
    for (const Column& c : coupons)
        text += QByteArray::fromStdString(couponLine(c)) + "\r\n";
    return text;
}

const std::vector<Column> kSmallArchive = {
    {1, 4, 9, 12, 17, 21, 26, 30},
    {2, 6, 10, 15, 19, 23, 27, 31},
};

// A system of 9 to 18 signs that the engine runs to exactly `target`
// accepted columns with every shape allowed, against the small archive.
Signs systemAccepting(int target)
{
    std::mt19937 rng{unsigned(target)};
    FilterSettings settings;
    settings.formeammesse.fill(true);
    for (int tries = 0; tries < 100000; ++tries) {
        const int nf = 2 + int(rng() % 3);
        const int nv = 7 + int(rng() % 8);
        std::vector<int> numbers = numbersUpTo(32);
        std::shuffle(numbers.begin(), numbers.end(), rng);
        Signs s;
        s.fixed.assign(numbers.begin(), numbers.begin() + nf);
        s.variable.assign(numbers.begin() + nf, numbers.begin() + nf + nv);
        std::sort(s.fixed.begin(), s.fixed.end());
        std::sort(s.variable.begin(), s.variable.end());
        const RunResult r = runSystem(systemSigns(s), kSmallArchive, settings);
        if (r.colfin == target && !r.stopped)
            return s;
    }
    return {};
}

QStringList elimTexts(const Elim& elim)
{
    QStringList t;
    for (std::int64_t e : elim)
        t << QString::number(e);
    return t;
}

// The number at the start of a result line.
int lineNumber(const QString& line)
{
    return line.section(QLatin1Char('_'), 0, 0).toInt();
}

} // namespace

class TestRun : public QObject, private WindowTest<WatchingDialogs> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wholeRunListsPrintsAndCounts();
    void sizesOfSpecialSystems_data();
    void sizesOfSpecialSystems();
    void stopsAtThe501stColumn();
    void refusedAndCancelledRuns_data();
    void refusedAndCancelledRuns();
    void reductionByStride_data();
    void reductionByStride();
    void badAnswersAskAgain_data();
    void badAnswersAskAgain();
    void cancelledInputBoxAsksTheClosingQuestion();
    void closingQuestion_data();
    void closingQuestion();
    void failedPrintingIsReported();
    void missingOrEmptyArchive_data();
    void missingOrEmptyArchive();
    void damagedArchiveEndsTheRun_data();
    void damagedArchiveEndsTheRun();
    void runDuringAnInsertionThenFine();
    void signsComeFromTheStatesAfterAPick();
    void windowTakesNoInputWhileRunning();

private:
    void markSystem(const Signs& s);
    void allowAllShapes();
    void elabora() { click(QStringLiteral("SSCommand1")); }
    void elaboraWithoutReduction(Answer closing);
    void playOnSmallArchive(const Signs& s);
    RunResult reference(const Signs& s, const std::vector<Column>& archive) const;
    QStringList resultLines(const RunResult& r, long long stride) const;
    QStringList fil() const { return counterTexts(*form_); }
    QString caption() const { return form_->filterPanel()->elaboraButton()->caption(); }
    int quits_ = 0;
};

void TestRun::init()
{
    quits_ = 0;
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [this] { ++quits_; });
    if (form_)
        dialogs_->form = form_.get();
}

void TestRun::cleanup()
{
    closeWindow();
}

// GIOCO, the grid emptied, one click per variable sign and two per fixed
// sign, then OK, which confirms a system of more than 8 marked boxes.
void TestRun::markSystem(const Signs& s)
{
    menu("TG1");
    markNumbers(*form_, s.variable);
    for (int n : s.fixed) {
        click(QStringLiteral("SSCheck1(%1)").arg(n - 1));
        click(QStringLiteral("SSCheck1(%1)").arg(n - 1));
    }
    for (int n : s.variable)
        QCOMPARE(form_->grid()->casella(n - 1), 1);
    for (int n : s.fixed)
        QCOMPARE(form_->grid()->casella(n - 1), 2);
    if (s.variable.size() + s.fixed.size() > 8) {
        click(QStringLiteral("Command1"));
        QCOMPARE(form_->statoGiocata(), 1);
    }
}

void TestRun::allowAllShapes()
{
    for (int j = 0; j < kShapes; ++j)
        click(QStringLiteral("FFF(%1)").arg(j));
}

// ELABORA answered OK to the sign count and to the size, NO to a further
// reduction, and `closing` to ESCI RIPROVI o STAMPI.
void TestRun::elaboraWithoutReduction(Answer closing)
{
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::No);
    dialogs_->queue(closing);
    elabora();
}

// The small archive on disk, `s` confirmed on the grid and every shape
// allowed: the settings reference() then runs the engine with.
void TestRun::playOnSmallArchive(const Signs& s)
{
    writeArchive(archiveFile(kSmallArchive));
    markSystem(s);
    allowAllShapes();
}

RunResult TestRun::reference(const Signs& s, const std::vector<Column>& archive) const
{
    return runSystem(systemSigns(s), archive, form_->filterPanel()->settings());
}

QStringList TestRun::resultLines(const RunResult& r, long long stride) const
{
    QStringList lines;
    for (long long c = 1; c <= r.colfin; c += stride)
        lines << QString::fromStdString(resultLine(int(c), r.colris[std::size_t(c - 1)]));
    return lines;
}

void TestRun::wholeRunListsPrintsAndCounts()
{
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    playOnSmallArchive(s);
    click(QStringLiteral("FF(26)")); // sum at most 150
    const RunResult expected = reference(s, kSmallArchive);
    QVERIFY2(expected.colfin > 0 && !expected.stopped, "the system should leave some columns");

    elaboraWithoutReduction(Answer::Ignore);

    const QList<WatchingDialogs::Seen>& seen = dialogs_->seen;
    QCOMPARE(dialogs_->texts(), (QStringList{segni(5, 5), dimensione(10), kRidurre, kEsciRiprovi}));
    QCOMPARE(dialogs_->calls[0].kind, Kind::OkCancelQuestion);
    QCOMPARE(dialogs_->calls[1].kind, Kind::OkCancelQuestion);
    QCOMPARE(dialogs_->calls[2].kind, Kind::YesNoStop);
    QCOMPARE(dialogs_->calls[3].kind, Kind::AbortRetryIgnoreStop);
    QCOMPARE(seen[0].ssCommand1, QStringLiteral("ELABORA"));
    QCOMPARE(seen[1].ssCommand1, QStringLiteral("ok"));
    QCOMPARE(seen[2].ssCommand1, QString::number(expected.colfin) + QStringLiteral("ciao"));
    QCOMPARE(seen[2].label1, QStringLiteral("col.risultanti ") + QString::number(expected.colfin));

    const QStringList lines = resultLines(expected, 1);
    QCOMPARE(entries(), lines);
    QCOMPARE(printer_->lines, lines);
    QVERIFY2(lines[0].startsWith(QStringLiteral("1___*__")), qPrintable(lines[0]));
    // The pages' header: the run's signs, its accepted columns and stride.
    QCOMPARE(printer_->headers.size(), 1);
    QCOMPARE(printer_->listingsEnded, 1);
    QCOMPARE(printer_->headers[0].fixed, (QList<int>{1, 5, 11, 22, 30}));
    QCOMPARE(printer_->headers[0].variable, (QList<int>{3, 9, 14, 20, 27}));
    QCOMPARE(printer_->headers[0].accepted, expected.colfin);
    QCOMPARE(printer_->headers[0].stride, 1LL);
    QVERIFY(qAbs(printer_->headers[0].when.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(fil(), elimTexts(expected.elim));
    QCOMPARE(form_->statsPanel()->caption(), QStringLiteral("N.COL.ELIM.*.FILTRO"));
    QVERIFY2(!form_->statsPanel()->isVisible(), "a run must not show the statistics panel");
    QCOMPARE(caption(), QString::number(expected.colfin) + QStringLiteral("ciao"));
    QCOMPARE(form_->label1()->text(), QStringLiteral("col.risultanti ") + QString::number(expected.colfin));
    QCOMPARE(form_->statoColfin(), 0);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("GIOCO"));
    QCOMPARE(form_->grid()->casella(2), 1);
    QCOMPARE(form_->grid()->casella(0), 2);
    QVERIFY(!QApplication::overrideCursor());

    // A second run at once lists from entry 0 again and prints on.
    elaboraWithoutReduction(Answer::Ignore);
    QCOMPARE(entries(), lines);
    QCOMPARE(printer_->lines, lines + lines);
}

void TestRun::sizesOfSpecialSystems_data()
{
    QTest::addColumn<std::vector<int>>("variable");
    QTest::addColumn<std::vector<int>>("fixed");
    QTest::addColumn<long long>("size");

    QTest::newRow("3 variable, 6 fixed") << std::vector<int>{4, 13, 29} << std::vector<int>{2, 7, 11, 18, 24, 31} << 3LL;
    QTest::newRow("3 variable, 7 fixed (one each)")
        << std::vector<int>{4, 13, 29} << std::vector<int>{2, 7, 11, 18, 21, 24, 31} << 3LL;
    QTest::newRow("2 variable, 8 fixed: the fixed signs alone")
        << std::vector<int>{4, 13} << std::vector<int>{2, 7, 11, 18, 21, 24, 28, 31} << 1LL;
    QTest::newRow("9 fixed: size 1, no column")
        << std::vector<int>{} << std::vector<int>{2, 7, 11, 18, 21, 24, 27, 29, 31} << 1LL;
    QTest::newRow("5 variable, 5 fixed") << std::vector<int>{3, 9, 14, 20, 27}
                                         << std::vector<int>{1, 5, 11, 22, 30} << 10LL;
    // Confirmed first with more signs, then changed: fewer variable signs
    // than a column needs.
    QTest::newRow("grid changed after OK: size 0, no column")
        << std::vector<int>{4, 13, 29} << std::vector<int>{2, 7} << 0LL;
}

void TestRun::sizesOfSpecialSystems()
{
    QFETCH(std::vector<int>, variable);
    QFETCH(std::vector<int>, fixed);
    QFETCH(long long, size);
    writeArchive(archiveFile(kSmallArchive));
    const Signs s{variable, fixed};
    if (variable.size() + fixed.size() <= 8)
        markSystem(Signs{numbersUpTo(9), {}});
    markSystem(s);
    QCOMPARE(form_->statoGiocata(), 1);
    allowAllShapes();
    const RunResult expected = reference(s, kSmallArchive);

    elaboraWithoutReduction(Answer::Ignore);

    const int nsv = int(variable.size()), nsf = int(fixed.size());
    QCOMPARE(dialogs_->texts().mid(0, 2), (QStringList{segni(nsv, nsf), dimensione(size)}));
    QCOMPARE(dialogs_->seen[2].ssCommand1, QString::number(expected.colfin) + QStringLiteral("ciao"));
    QCOMPARE(entries(), resultLines(expected, 1));
    QCOMPARE(fil(), elimTexts(expected.elim));
    // Every column taken is listed or counted once.
    const std::int64_t counted = std::accumulate(expected.elim.begin(), expected.elim.end(), std::int64_t{0});
    QCOMPARE(counted + expected.colfin, std::int64_t(nsf > 8 ? 0 : size));
}

void TestRun::stopsAtThe501stColumn()
{
    const Signs s{numbersUpTo(32), {}};
    playOnSmallArchive(s);
    for (int i = 0; i < 4; ++i)
        click(QStringLiteral("FF(5)")); // share at most one number with any coupon
    const RunResult expected = reference(s, kSmallArchive);
    QVERIFY2(expected.stopped && expected.colfin == 501, "the system should fill the store");
    for (int i = 0; i < 5; ++i)
        form_->setListEntry(i, QStringLiteral("entry %1").arg(i));
    const QStringList before = entries();

    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    elabora();

    QCOMPARE(dialogs_->texts(), (QStringList{segni(32, 0), dimensione(10518300), k500Valide, k500Sospesa}));
    QCOMPARE(dialogs_->calls[2].kind, Kind::OkInformation);
    QCOMPARE(dialogs_->calls[3].kind, Kind::OkStop);
    const QString progress = QString::number(expected.taken / 20 * 20);
    QCOMPARE(dialogs_->seen[2].ssCommand1, progress);
    QCOMPARE(dialogs_->seen[2].label1, QStringLiteral("500"));
    QCOMPARE(dialogs_->seen[3].label1, QStringLiteral("501"));

    // Only the counts are shown; everything else stays as the stop left it.
    QCOMPARE(fil(), elimTexts(expected.elim));
    QCOMPARE(entries(), before);
    QVERIFY(printer_->lines.isEmpty());
    QCOMPARE(caption(), progress);
    QCOMPARE(form_->label1()->text(), QStringLiteral("501"));
    QCOMPARE(form_->statsPanel()->caption(), QStringLiteral("ANALISI  STATISTICA  DEI  FILTRI"));
    QCOMPARE(form_->statoColfin(), 501);
    QVERIFY(!QApplication::overrideCursor());

    // The next run starts again from nothing accepted.
    const Signs small{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    markSystem(small);
    const RunResult next = reference(small, kSmallArchive);
    elaboraWithoutReduction(Answer::Ignore);
    QCOMPARE(printer_->lines, resultLines(next, 1));
    QCOMPARE(fil(), elimTexts(next.elim));
}

void TestRun::refusedAndCancelledRuns_data()
{
    QTest::addColumn<bool>("confirmed");   // a system was confirmed with OK
    QTest::addColumn<bool>("earlierRun");  // a complete run came first
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("captionOk"); // "ok" when the size box opens

    QTest::newRow("no system confirmed")
        << false << false << QList<Answer>{} << QStringList{kNonImpostato} << false;
    QTest::newRow("cancel at the count")
        << true << true << QList<Answer>{Answer::Cancel} << QStringList{segni(5, 5)} << false;
    QTest::newRow("cancel at the size")
        << true << true << QList<Answer>{Answer::Ok, Answer::Cancel}
        << QStringList{segni(5, 5), dimensione(10)} << true;
}

void TestRun::refusedAndCancelledRuns()
{
    QFETCH(bool, confirmed);
    QFETCH(bool, earlierRun);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, texts);
    QFETCH(bool, captionOk);

    writeArchive(archiveFile(kSmallArchive));
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    QStringList earlierCounts = QStringList(kCategories, QString());
    if (confirmed)
        markSystem(s);
    else
        menu("TG1");
    if (earlierRun) {
        const RunResult r = reference(s, kSmallArchive);
        elaboraWithoutReduction(Answer::Retry);
        earlierCounts = elimTexts(r.elim);
        QCOMPARE(fil(), earlierCounts);
        dialogs_->calls.clear();
        dialogs_->seen.clear();
    }
    const QString captionBefore = caption();
    // A damaged archive shows that a cancelled run never reads it.
    writeArchive(QByteArray(" 5 \r\n"));

    for (Answer a : answers)
        dialogs_->queue(a);
    dialogs_->queue(Answer::Yes);
    dialogs_->queueInput(QStringLiteral("20"));
    elabora();

    QCOMPARE(dialogs_->texts(), texts + (QStringList{kRidurre, kPesca}));
    QCOMPARE(dialogs_->calls[0].kind, confirmed ? Kind::OkCancelQuestion : Kind::OkInformation);
    QCOMPARE(dialogs_->seen[texts.size() - 1].ssCommand1, captionOk ? QStringLiteral("ok") : captionBefore);
    QCOMPARE(dialogs_->seen[texts.size()].ssCommand1, QStringLiteral("0ciao"));
    QCOMPARE(dialogs_->seen[texts.size()].label1, QStringLiteral("col.risultanti 0"));
    QVERIFY(entries().isEmpty());
    QVERIFY(printer_->lines.isEmpty());
    QCOMPARE(form_->statsPanel()->caption(), QStringLiteral("N.COL.ELIM.*.FILTRO"));
    // The counters keep the earlier run's counts, or show nothing at all.
    QCOMPARE(fil(), earlierCounts);
}

void TestRun::reductionByStride_data()
{
    QTest::addColumn<int>("colfin");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QList<int>>("listed");

    auto every = [](int from, int step, int to) {
        QList<int> l;
        for (int c = from; c <= to; c += step)
            l << c;
        return l;
    };
    QTest::newRow("100 to 10") << 100 << QStringLiteral("10")
                               << QList<int>{1, 12, 23, 34, 45, 56, 67, 78, 89, 100};
    QTest::newRow("100 to 30") << 100 << QStringLiteral("30") << every(1, 4, 97);
    QTest::newRow("40 to 20") << 40 << QStringLiteral("20") << every(1, 3, 40);
    QTest::newRow("37 with the proposed 20") << 37 << QStringLiteral("20") << every(1, 2, 37);
    QTest::newRow("more wanted than there are") << 5 << QStringLiteral("50") << every(1, 1, 5);
    QTest::newRow("blanks around the number") << 12 << QStringLiteral(" 4 ") << every(1, 4, 12);
}

void TestRun::reductionByStride()
{
    QFETCH(int, colfin);
    QFETCH(QString, wanted);
    QFETCH(QList<int>, listed);

    const Signs s = systemAccepting(colfin);
    QVERIFY2(!s.variable.empty(), "no system found with that many accepted columns");
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);
    QCOMPARE(expected.colfin, colfin);
    // An archive listing of 110 entries: the result lines replace the top.
    for (int i = 0; i < 110; ++i)
        form_->setListEntry(i, QStringLiteral("archive entry %1").arg(i));

    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Yes);
    dialogs_->queueInput(wanted);
    elabora();

    const FakeDialogs::Call& box = dialogs_->calls.last();
    QVERIFY(box.input);
    QCOMPARE(box.text, kPesca);
    QCOMPARE(box.title, QStringLiteral("PESCA CASUALE"));
    QCOMPARE(box.proposed, QStringLiteral("20"));

    QList<int> numbers;
    for (const QString& line : printer_->lines)
        numbers << lineNumber(line);
    QCOMPARE(numbers, listed);
    QCOMPARE(printer_->headers.size(), listed.isEmpty() ? 0 : 1);
    if (listed.size() > 1)
        QCOMPARE(printer_->headers[0].stride, (long long)(listed[1] - listed[0]));
    QStringList lines;
    for (int c : listed)
        lines << QString::fromStdString(resultLine(c, expected.colris[std::size_t(c - 1)]));
    QCOMPARE(printer_->lines, lines);
    const QStringList all = entries();
    QCOMPARE(all.size(), 110);
    QCOMPARE(all.mid(0, lines.size()), lines);
    QCOMPARE(all[lines.size()], QStringLiteral("archive entry %1").arg(lines.size()));
    QCOMPARE(all.last(), QStringLiteral("archive entry 109"));
}

void TestRun::badAnswersAskAgain_data()
{
    QTest::addColumn<QString>("bad");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral("   ");
    QTest::newRow("text") << QStringLiteral("venti");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("negative") << QStringLiteral("-5");
    QTest::newRow("fraction") << QStringLiteral("2.5");
    QTest::newRow("number and text") << QStringLiteral("12 colonne");
    QTest::newRow("too large for a number") << QStringLiteral("99999999999999999999");
}

void TestRun::badAnswersAskAgain()
{
    QFETCH(QString, bad);
    const Signs s = systemAccepting(12);
    QVERIFY(!s.variable.empty());
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);

    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Yes);
    dialogs_->queueInput(bad);
    dialogs_->queueInput(bad);
    dialogs_->queueInput(QStringLiteral("6"));
    elabora();

    const QList<FakeDialogs::Call> calls = dialogs_->calls.mid(3);
    QCOMPARE(calls.size(), 5);
    for (int k : {0, 2, 4}) {
        QVERIFY(calls[k].input);
        QCOMPARE(calls[k].proposed, QStringLiteral("20"));
    }
    for (int k : {1, 3}) {
        QVERIFY(!calls[k].input);
        QCOMPARE(calls[k].kind, Kind::OkInformation);
        QVERIFY2(calls[k].text.startsWith(QStringLiteral("***  ATTENZIONE  ***")), qPrintable(calls[k].text));
    }
    QCOMPARE(printer_->lines, resultLines(expected, 3)); // 12 / 6 + 1
}

void TestRun::cancelledInputBoxAsksTheClosingQuestion()
{
    const Signs s = systemAccepting(5);
    QVERIFY(!s.variable.empty());
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);

    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Ok);
    dialogs_->queue(Answer::Yes);
    dialogs_->queueInput(std::nullopt);
    dialogs_->queue(Answer::Ignore);
    elabora();
    QCOMPARE(dialogs_->texts().mid(2), (QStringList{kRidurre, kPesca, kEsciRiprovi}));
    QCOMPARE(printer_->lines, resultLines(expected, 1));
}

void TestRun::closingQuestion_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("ESCI") << Answer::Abort;
    QTest::newRow("RIPROVI") << Answer::Retry;
    QTest::newRow("STAMPI") << Answer::Ignore;
}

void TestRun::closingQuestion()
{
    QFETCH(Answer, answer);
    const Signs s = systemAccepting(5);
    QVERIFY(!s.variable.empty());
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);
    form_->setListEntry(0, QStringLiteral("archive entry 0"));

    elaboraWithoutReduction(answer);

    QCOMPARE(dialogs_->texts().last(), kEsciRiprovi);
    QCOMPARE(quits_, answer == Answer::Abort ? 1 : 0);
    if (answer == Answer::Ignore) {
        QCOMPARE(printer_->lines, resultLines(expected, 1));
        QCOMPARE(entries(), resultLines(expected, 1));
        QCOMPARE(form_->statoColfin(), 0);
    } else {
        QVERIFY(printer_->lines.isEmpty());
        QCOMPARE(entries(), QStringList{QStringLiteral("archive entry 0")});
        QCOMPARE(form_->statsPanel()->caption(), QStringLiteral("ANALISI  STATISTICA  DEI  FILTRI"));
        QCOMPARE(form_->statoColfin(), 5);
    }
    // ESCI ends at once: not even the counts are shown.
    QCOMPARE(fil(), answer == Answer::Abort ? QStringList(kCategories, QString()) : elimTexts(expected.elim));
    QCOMPARE(caption(), QStringLiteral("5ciao"));
}

// No printer and no PDF: the player is told once, and the columns stay
// listed.
void TestRun::failedPrintingIsReported()
{
    const Signs s = systemAccepting(5);
    QVERIFY(!s.variable.empty());
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);
    printer_->broken = true;

    elaboraWithoutReduction(Answer::Ignore);

    QCOMPARE(dialogs_->texts().size(), 5);
    QVERIFY2(dialogs_->texts().last().startsWith(QStringLiteral("***  ATTENZIONE  *** le colonne non sono state stampate")),
             qPrintable(dialogs_->texts().last()));
    QCOMPARE(dialogs_->calls.last().kind, Kind::OkStop);
    QCOMPARE(entries(), resultLines(expected, 1));
    QCOMPARE(form_->statsPanel()->caption(), QStringLiteral("N.COL.ELIM.*.FILTRO"));
}

void TestRun::missingOrEmptyArchive_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << false << QStringLiteral("non esiste");
    QTest::newRow("empty") << true << QStringLiteral("è vuoto");
}

void TestRun::missingOrEmptyArchive()
{
    QFETCH(bool, present);
    QFETCH(QString, says);
    if (present)
        writeArchive(QByteArray(" 0 \r\n"));
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    markSystem(s);
    allowAllShapes();
    const RunResult expected = reference(s, {});

    elaboraWithoutReduction(Answer::Ignore);

    QCOMPARE(dialogs_->calls.size(), 5);
    const FakeDialogs::Call& info = dialogs_->calls[2];
    QCOMPARE(info.kind, Kind::OkInformation);
    QVERIFY2(info.text.contains(says) && info.text.contains(QStringLiteral("i confronti con l'archivio non vengono applicati")),
             qPrintable(info.text));
    QCOMPARE(dialogs_->seen[2].ssCommand1, QStringLiteral("10COL."));
    QCOMPARE(printer_->lines, resultLines(expected, 1));
    QCOMPARE(fil(), elimTexts(expected.elim));
    QCOMPARE(archiveBytes(), present ? QByteArray(" 0 \r\n") : QByteArray("<no file>"));
}

void TestRun::damagedArchiveEndsTheRun_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray a = QByteArray::fromStdString(couponLine(kSmallArchive[0]));
    QTest::newRow("short file") << QByteArray(" 3 \r\n" + a + "\r\n");
    QTest::newRow("count not a number") << QByteArray("tre\r\n" + a + "\r\n");
    QTest::newRow("field out of range") << QByteArray(" 2 \r\n" + a + "\r\n1__2__3__4__5__6__7__40_\r\n");
    QTest::newRow("repeated number") << QByteArray(" 1 \r\n1__2__3__4__5__6__8__8__\r\n");
}

void TestRun::damagedArchiveEndsTheRun()
{
    QFETCH(QByteArray, file);
    writeArchive(file);
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    markSystem(s);
    allowAllShapes();

    elaboraWithoutReduction(Answer::Ignore);

    const QString reason = QString::fromStdString(readArchiveFile(path_.toStdString()).error.message);
    QVERIFY(!reason.isEmpty());
    QCOMPARE(dialogs_->texts(), (QStringList{segni(5, 5), dimensione(10), reason, kRidurre, kEsciRiprovi}));
    QCOMPARE(dialogs_->calls[2].kind, Kind::OkStop);
    QCOMPARE(dialogs_->seen[3].ssCommand1, QStringLiteral("0ciao"));
    QVERIFY(printer_->lines.isEmpty());
    QVERIFY(entries().isEmpty());
    // No run reached its counters: the labels show nothing.
    QCOMPARE(fil(), QStringList(kCategories, QString()));
    QCOMPARE(archiveBytes(), file);
}

void TestRun::runDuringAnInsertionThenFine()
{
    const QByteArray file = archiveFile(kSmallArchive);
    writeArchive(file);
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    markSystem(s);
    allowAllShapes();
    const RunResult expected = reference(s, kSmallArchive);
    QVERIFY(expected.colfin > 0);

    menu("CS2");
    menu("AG2");
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));
    elaboraWithoutReduction(Answer::Ignore);
    QCOMPARE(form_->listEntry(0), resultLines(expected, 1)[0]);
    QCOMPARE(proceduraText(form_->procedura()), QStringLiteral("inserimento"));

    dialogs_->calls.clear();
    click(QStringLiteral("Command4"));
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, Kind::OkStop);
    QCOMPARE(archiveBytes(), file);
    QVERIFY2(form_->command4()->isVisible(), "FINE must stay so the player can list the archive again");

    // A run that lists nothing leaves the insertion as it was: the coupon
    // added before it is written by FINE.
    menu("CS2");
    menu("AG2");
    const Column added = {2, 4, 6, 8, 10, 12, 14, 16};
    markNumbers(*form_, added);
    click(QStringLiteral("Command1"));
    QCOMPARE(form_->listEntry(2), QString::fromStdString(entryPrefix(3) + couponLine(added)));
    // The grid now holds 8 variable signs, all even: one column, rejected.
    elaboraWithoutReduction(Answer::Retry);
    click(QStringLiteral("Command4"));
    std::vector<Column> three = kSmallArchive;
    three.push_back(added);
    QCOMPARE(archiveBytes(), archiveFile(three));
}

// A pick in INSERIMENTO marks a coupon's boxes without touching colours or
// states; the run still combines the signs the states hold, so every column
// has eight numbers and the counts shown are what is combined.
void TestRun::signsComeFromTheStatesAfterAPick()
{
    const Signs s{{3, 9, 14, 20, 27}, {1, 5, 11, 22, 30}};
    playOnSmallArchive(s);
    const RunResult expected = reference(s, kSmallArchive);
    menu("CS2");
    menu("AG2");
    clickListEntry(*form_, 0);
    QVERIFY2(form_->grid()->isMarked(3) && !form_->grid()->isMarked(2), "the pick did not mark the coupon");

    elaboraWithoutReduction(Answer::Ignore);
    QCOMPARE(dialogs_->texts().mid(0, 2), (QStringList{segni(5, 5), dimensione(10)}));
    QCOMPARE(printer_->lines, resultLines(expected, 1));
    QCOMPARE(fil(), elimTexts(expected.elim));
}

void TestRun::windowTakesNoInputWhileRunning()
{
    // A long run: all 32 numbers variable, FF(5) = 4 and every shape
    // allowed, so most columns go through the test against 999 coupons.
    writeArchive(archiveFile(archive999()));
    const Signs s{numbersUpTo(32), {}};
    markSystem(s);
    click(QStringLiteral("FF(5)"));
    allowAllShapes();
    const FilterSettings before = form_->filterPanel()->settings();

    int ticks = 0;
    QStringList captionsWhileRunning;
    bool closed = false;
    QTimer poke;
    poke.setInterval(1);
    connect(&poke, &QTimer::timeout, this, [&] {
        if (!form_->elaborazioneInCorso())
            return;
        ++ticks;
        captionsWhileRunning << caption();
        QTest::mouseClick(form_->findChild<SSCommand*>(QStringLiteral("FF(0)")), Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseClick(form_->findChild<SSCheck*>(QStringLiteral("FFF(0)")), Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        QTest::keyClick(form_->filterPanel()->elaboraButton(), Qt::Key_Space);
        closed = closed || form_->close();
    });
    poke.start();

    QElapsedTimer clock;
    clock.start();
    elaboraWithoutReduction(Answer::Retry);
    const qint64 took = clock.elapsed();
    poke.stop();

    // Refreshed at least every 50 ms or so: a run this long must have been.
    if (took >= 150)
        QVERIFY2(ticks > 0, qPrintable(QStringLiteral("no refresh in a run of %1 ms").arg(took)));
    for (const QString& c : captionsWhileRunning) {
        bool number = false;
        const long long n = c.toLongLong(&number);
        QVERIFY2((number && n % 20 == 0) || c == QStringLiteral("10518300COL."), qPrintable(c));
    }
    QVERIFY2(!closed && form_->isVisible(), "the window closed during the run");
    QVERIFY(form_->filterPanel()->settings().limitifiltri == before.limitifiltri);
    QVERIFY(form_->filterPanel()->settings().formeammesse == before.formeammesse);
    QCOMPARE(form_->grid()->casella(0), 1);
    QCOMPARE(dialogs_->texts().size(), 4); // no second ELABORA started
    QVERIFY(!form_->elaborazioneInCorso());
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestRun)
#include "tst_run.moc"
