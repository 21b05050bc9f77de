// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw.h"
#include "form1.h"
#include "generator.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <set>
#include <vector>

using namespace casuali;

namespace {

// The fraction that draws the number k.
double per(int k) { return (k - 0.5) / MASSIMO; }

const double NaN = std::numeric_limits<double>::quiet_NaN();

// Hands out queued fractions and records how it was used. Once the queue is
// empty it records the fault and hands out 1..30 in turn, so that a draw
// asking for too much still ends and the test fails on `esaurito`.
class GeneratoreFisso : public Generatore {
public:
    void accoda(std::vector<double> frazioni) { coda.insert(coda.end(), frazioni.begin(), frazioni.end()); }
    void semina() override { ++semine; }
    double frazione() override
    {
        ++richieste;
        if (coda.empty()) {
            esaurito = true;
            return per(1 + (riserva++ % MASSIMO));
        }
        const double r = coda.front();
        coda.pop_front();
        return r;
    }

    std::deque<double> coda;
    int semine = 0;
    int richieste = 0;
    int riserva = 0;
    bool esaurito = false;
};

// Five repeats among the draws, 0 (the lowest fraction) and a fraction just
// below 1; one fraction more than the draw needs, which must stay unused.
const std::vector<double> SEQUENZA = {per(5),  per(26), per(23), per(5),  0.0,     std::nextafter(1.0, 0.0),
                                      per(26), per(12), per(7),  per(19), per(3),  per(28),
                                      per(12), per(14), per(9),  per(2),  per(21), per(17),
                                      per(30), per(30), per(11), per(25), per(6),  per(15),
                                      per(4)};
const char* const CASUALI_SEQUENZA = "  5 26 23 1 30 12 7 19 3 28 14 9 2 21 17 11 25 6 15";
const char* const ORDINATI_SEQUENZA = " 1 2 3 5 6 7 9 11 12 14 15 17 19 21 23 25 26 28 30";

QPushButton* controllo(QWidget& w, const char* nome)
{
    auto* b = w.findChild<QPushButton*>(QString::fromLatin1(nome));
    if (!b)
        qFatal("control %s not found", nome);
    return b;
}

// The numbers of a caption, after checking its blanks: `iniziali` blanks
// before the first number, one blank between numbers, none at the end.
std::vector<int> numeri(const QString& testo, int iniziali, QString* errore)
{
    static const QRegularExpression forma(QStringLiteral("^ +\\d+( \\d+)*$"));
    std::vector<int> v;
    if (!forma.match(testo).hasMatch()) {
        *errore = QStringLiteral("badly formed caption '%1'").arg(testo);
        return v;
    }
    const int primo = static_cast<int>(testo.indexOf(QRegularExpression(QStringLiteral("\\d"))));
    if (primo != iniziali) {
        *errore = QStringLiteral("caption '%1' begins with %2 blanks, not %3").arg(testo).arg(primo).arg(iniziali);
        return v;
    }
    for (const QString& parte : testo.mid(primo).split(QLatin1Char(' ')))
        v.push_back(parte.toInt());
    return v;
}

} // namespace

class TstRandom : public QObject {
    Q_OBJECT

private slots:
    void startingLayout();
    void drawFromFixedFractions_data();
    void drawFromFixedFractions();
    void signedNumberForm();
    void pressShowsTheDrawAndReseedsOnce();
    void secondPressReplacesBothCaptions();
    void displayButtonsIgnoreClicks();
    void manyRealPresses();
    void wideButtonsShowAllNineteen();
    void maximisedEverythingGrows();
};

void TstRandom::startingLayout()
{
    GeneratoreFisso g;
    Form1 w(g);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(w.objectName(), QStringLiteral("Form1"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(w.pos(), QPoint(140, 101));
    QCOMPARE(w.frameGeometry().size(), QSize(398, 126));

    struct Atteso {
        const char* nome;
        const char* testo;
        QRect posto;
    };
    const Atteso attesi[] = {
        {"Command1", "randomizza", QRect(24, 8, 73, 25)},
        {"Command2", "CASUALI", QRect(24, 40, 281, 33)},
        {"Command3", "ORDINATI", QRect(24, 80, 281, 33)},
    };
    for (const Atteso& a : attesi) {
        QPushButton* b = controllo(w, a.nome);
        QCOMPARE(b->text(), QString::fromLatin1(a.testo));
        QCOMPARE(b->geometry(), a.posto);
        QVERIFY2(w.rect().contains(b->geometry()), a.nome);
    }
    QCOMPARE(g.semine, 0);
    QCOMPARE(g.richieste, 0);
}

void TstRandom::drawFromFixedFractions_data()
{
    QTest::addColumn<std::vector<double>>("frazioni");
    QTest::addColumn<QString>("casuali");
    QTest::addColumn<QString>("ordinati");
    QTest::addColumn<int>("avanzo");

    QTest::newRow("repeats refused") << SEQUENZA << QString::fromLatin1(CASUALI_SEQUENZA)
                                     << QString::fromLatin1(ORDINATI_SEQUENZA) << 1;

    // A fraction outside [0,1) from a faulty generator is refused like a
    // repeat: nothing outside 1..30 may reach the captions.
    std::vector<double> fuori = SEQUENZA;
    fuori.insert(fuori.begin() + 2, {1.0, -0.01, NaN, 2.5});
    fuori.insert(fuori.begin() + 10, std::numeric_limits<double>::infinity());
    QTest::newRow("out-of-range refused")
        << fuori << QString::fromLatin1(CASUALI_SEQUENZA) << QString::fromLatin1(ORDINATI_SEQUENZA) << 1;

    // Drawn in descending order: every round of the ordering must take the
    // last slot still in play.
    std::vector<double> calanti;
    for (int k = 30; k >= 12; --k)
        calanti.push_back(per(k));
    QTest::newRow("descending") << calanti
                                << QStringLiteral("  30 29 28 27 26 25 24 23 22 21 20 19 18 17 16 15 14 13 12")
                                << QStringLiteral(" 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30") << 0;

    // The same number over and over before each new one: refusals without limit.
    std::vector<double> ostinati;
    for (int k = 1; k <= 19; ++k) {
        ostinati.push_back(per(k));
        for (int i = 0; i < 50; ++i)
            ostinati.push_back(per(1 + (i % k)));
    }
    QTest::newRow("long refusals") << ostinati << QStringLiteral("  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19")
                                   << QStringLiteral(" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19") << 50;
}

void TstRandom::drawFromFixedFractions()
{
    QFETCH(std::vector<double>, frazioni);
    QFETCH(QString, casuali);
    QFETCH(QString, ordinati);
    QFETCH(int, avanzo);

    GeneratoreFisso g;
    g.accoda(frazioni);
    const Estrazione e = estrai([&g] { return g.frazione(); });

    QVERIFY2(!g.esaurito, "the draw asked for more fractions than it needed");
    QCOMPARE(static_cast<int>(g.coda.size()), avanzo);
    QCOMPARE(QString::fromStdString(e.testocasuali), casuali);
    QCOMPARE(QString::fromStdString(e.testoordinati), ordinati);

    std::vector<int> ordinatiattesi(e.estratti.begin(), e.estratti.end());
    std::sort(ordinatiattesi.begin(), ordinatiattesi.end());
    QVERIFY(std::equal(ordinatiattesi.begin(), ordinatiattesi.end(), e.ordinati.begin()));
}

void TstRandom::signedNumberForm()
{
    struct Caso {
        int n;
        const char* atteso;
    };
    const Caso casi[] = {{0, " 0"}, {7, " 7"}, {30, " 30"}, {1000, " 1000"}, {-4, "-4"}};
    for (const Caso& c : casi)
        QCOMPARE(QString::fromStdString(numeroconsegno(c.n)), QString::fromLatin1(c.atteso));

    struct Frazione {
        double r;
        int atteso;
    };
    const Frazione frazioni[] = {
        {0.0, 1},          {1.0 / 30 - 1e-12, 1}, {1.0 / 30 + 1e-12, 2}, {std::nextafter(1.0, 0.0), 30},
        {1.0, SENTINELLA}, {-1e-300, SENTINELLA}, {NaN, SENTINELLA}};
    for (const Frazione& f : frazioni)
        QCOMPARE(numerodafrazione(f.r), f.atteso);
}

void TstRandom::pressShowsTheDrawAndReseedsOnce()
{
    GeneratoreFisso g;
    g.accoda(SEQUENZA);
    Form1 w(g);
    w.show();

    QTest::mouseClick(controllo(w, "Command1"), Qt::LeftButton);

    QCOMPARE(controllo(w, "Command2")->text(), QString::fromLatin1(CASUALI_SEQUENZA));
    QCOMPARE(controllo(w, "Command3")->text(), QString::fromLatin1(ORDINATI_SEQUENZA));
    QCOMPARE(controllo(w, "Command1")->text(), QStringLiteral("randomizza"));
    // The tooltip holds the whole list, without the leading blank.
    QCOMPARE(controllo(w, "Command3")->toolTip(), QString::fromLatin1(ORDINATI_SEQUENZA).mid(1));
    QCOMPARE(g.semine, 1);
    QVERIFY(!g.esaurito);
}

void TstRandom::secondPressReplacesBothCaptions()
{
    GeneratoreFisso g;
    g.accoda(SEQUENZA);
    g.coda.pop_back(); // the second press starts right after the first's draws
    for (int k = 29; k >= 11; --k)
        g.accoda({per(k)});
    Form1 w(g);
    w.show();

    QPushButton* Command1 = controllo(w, "Command1");
    QTest::mouseClick(Command1, Qt::LeftButton);
    QCOMPARE(controllo(w, "Command2")->text(), QString::fromLatin1(CASUALI_SEQUENZA));
    QTest::mouseClick(Command1, Qt::LeftButton);

    QCOMPARE(controllo(w, "Command2")->text(),
             QStringLiteral("  29 28 27 26 25 24 23 22 21 20 19 18 17 16 15 14 13 12 11"));
    QCOMPARE(controllo(w, "Command3")->text(),
             QStringLiteral(" 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29"));
    QCOMPARE(g.semine, 2);
    QVERIFY(!g.esaurito);
    QVERIFY(g.coda.empty());
}

void TstRandom::displayButtonsIgnoreClicks()
{
    GeneratoreFisso g;
    g.accoda(SEQUENZA);
    Form1 w(g);
    w.show();
    QPushButton* Command2 = controllo(w, "Command2");
    QPushButton* Command3 = controllo(w, "Command3");

    auto clicca = [&] {
        for (QPushButton* b : {Command2, Command3}) {
            QSignalSpy premuto(b, &QPushButton::clicked);
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(premuto.count(), 1); // the click did arrive
        }
    };

    // Before any draw and after one: captions stay, the generator is not asked.
    clicca();
    QCOMPARE(Command2->text(), QStringLiteral("CASUALI"));
    QCOMPARE(Command3->text(), QStringLiteral("ORDINATI"));
    QCOMPARE(g.semine, 0);
    QCOMPARE(g.richieste, 0);

    QTest::mouseClick(controllo(w, "Command1"), Qt::LeftButton);
    const int richieste = g.richieste;
    clicca();
    QCOMPARE(Command2->text(), QString::fromLatin1(CASUALI_SEQUENZA));
    QCOMPARE(Command3->text(), QString::fromLatin1(ORDINATI_SEQUENZA));
    QCOMPARE(g.semine, 1);
    QCOMPARE(g.richieste, richieste);
}

void TstRandom::manyRealPresses()
{
    GeneratoreOrologio g;
    Form1 w(g);
    w.show();
    QPushButton* Command1 = controllo(w, "Command1");
    QPushButton* Command2 = controllo(w, "Command2");
    QPushButton* Command3 = controllo(w, "Command3");

    std::set<QString> diversi;
    std::set<int> visti;
    for (int press = 0; press < 300; ++press) {
        QTest::mouseClick(Command1, Qt::LeftButton);
        QString errore;
        const std::vector<int> casuali = numeri(Command2->text(), 2, &errore);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        const std::vector<int> ordinati = numeri(Command3->text(), 1, &errore);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));

        QCOMPARE(casuali.size(), std::size_t(19));
        std::vector<int> attesi = casuali;
        std::sort(attesi.begin(), attesi.end());
        QVERIFY2(std::adjacent_find(attesi.begin(), attesi.end()) == attesi.end(),
                 qPrintable(QStringLiteral("repeat in '%1'").arg(Command2->text())));
        QVERIFY2(attesi.front() >= 1 && attesi.back() <= 30, qPrintable(Command2->text()));
        QVERIFY2(ordinati == attesi, qPrintable(Command3->text()));

        diversi.insert(Command2->text());
        visti.insert(casuali.begin(), casuali.end());
    }
    // Reseeding from the clock at each press must not repeat one draw over
    // and over, and every number of 1..30 must turn up.
    QVERIFY2(diversi.size() > 250, qPrintable(QString::number(diversi.size())));
    QCOMPARE(visti.size(), std::size_t(30));
}

// The widest captions a draw can give (nineteen two-digit numbers) fit their
// buttons at the layout's size, in a font no smaller than six points; the
// tooltip and the accessible name hold the whole list.
void TstRandom::wideButtonsShowAllNineteen()
{
    std::vector<double> calanti;
    for (int k = 30; k >= 12; --k)
        calanti.push_back(per(k));
    GeneratoreFisso g;
    g.accoda(calanti);
    Form1 w(g);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(controllo(w, "Command1"), Qt::LeftButton);

    for (const char* nome : {"Command2", "Command3"}) {
        QPushButton* b = controllo(w, nome);
        QCOMPARE(b->size(), QSize(281, 33));
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) <= area.width(),
                 qPrintable(
                     QStringLiteral("%1 clips '%2' at %3 points").arg(nome, b->text()).arg(b->font().pointSizeF())));
        QVERIFY2(b->font().pointSizeF() >= 6.0, nome);
        QCOMPARE(b->text().count(QLatin1Char(' ')) + 1 - (b->text().startsWith(QLatin1String("  ")) ? 2 : 1), 19);
        QCOMPARE(b->toolTip(), b->text().trimmed());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), b->text());
    }
}

// Enlarged (maximised on a large screen), the buttons and their font grow by
// one factor, the largest at which the layout fits; back at its size the
// layout is the designed one again.
void TstRandom::maximisedEverythingGrows()
{
    GeneratoreFisso g;
    std::vector<double> frazioni;
    for (int k = 1; k <= 19; ++k)
        frazioni.push_back(per(k));
    g.accoda(frazioni);
    Form1 w(g);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QSize normale = w.size();
    const qreal corpo = controllo(w, "Command1")->font().pointSizeF();
    w.resize(normale.width() * 3, normale.height() * 4);
    QTRY_COMPARE(w.size(), QSize(normale.width() * 3, normale.height() * 4));
    QCOMPARE(controllo(w, "Command1")->geometry(), QRect(72, 24, 219, 75));
    QCOMPARE(controllo(w, "Command2")->geometry(), QRect(72, 120, 843, 99));
    QCOMPARE(controllo(w, "Command3")->geometry(), QRect(72, 240, 843, 99));
    QVERIFY2(controllo(w, "Command1")->font().pointSizeF() >= corpo * 2.9,
             qPrintable(QString::number(controllo(w, "Command1")->font().pointSizeF())));
    // The nineteen numbers still fit, in a larger font than before.
    QTest::mouseClick(controllo(w, "Command1"), Qt::LeftButton);
    QPushButton* b = controllo(w, "Command2");
    QVERIFY(QFontMetrics(b->font()).horizontalAdvance(b->text()) <= b->width());
    QVERIFY(b->font().pointSizeF() > corpo);
    w.resize(normale);
    QTRY_COMPARE(controllo(w, "Command2")->geometry(), QRect(24, 40, 281, 33));
    QCOMPARE(controllo(w, "Command1")->font().pointSizeF(), corpo);
}

QTEST_MAIN(TstRandom)
#include "tst_random.moc"
