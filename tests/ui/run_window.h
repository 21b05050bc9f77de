// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the ELABORA tests share: the texts of the run's boxes, systems and
// archives to run, boxes that record what the window shows while they are
// open, and a window test that marks a system, sets the panel and answers
// the run's questions the way a player does. The engine run on the same
// system is the reference.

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

namespace trelivo::runwindow {

using Answer = Dialogs::Answer;
using Kind = Dialogs::Kind;

inline const QChar CR(13);

inline const QString kNonImpostato = QStringLiteral(
    "ATTENZIONE, L'ELABORAZIONE PUO' ESSERE LANCIATA SOLO DOPO CHE E' STATO IMPOSTATO IL SISTEMA DA GIOCARE");
inline const QString kRidurre = QStringLiteral("VUOI RIDURRE ULTERIORMENTE  ?");
inline const QString kPesca = QStringLiteral("DICI QUANTE COLONNE VUOI DA QUELLE GENERATE");
inline const QString kEsciRiprovi = QStringLiteral("ESCI  RIPROVI  o  STAMPI ?");
inline const QString k500Valide = QStringLiteral("***  ATTENZIONE  ***  sono già state generate 500 colonne valide")
                                  + CR
                                  + QStringLiteral(
                                      "l'elaborazione termina per consentire un restringimento opportuno dei filtri");
inline const QString k500Sospesa = QStringLiteral(
    "ATTENZIONE SONO STATE TROVATE GIA' PIù DI 500 COLONNE, L'ELABORAZIONE VIENE SOSPESA ");

inline QString segni(int nsv, int nsf)
{
    return QStringLiteral("segni generati = %1 segni variabili = %2 segni fissi = %3").arg(nsv + nsf).arg(nsv).arg(nsf);
}

inline QString dimensione(long long coltot)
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
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& proposed) override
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

inline SystemSigns systemSigns(const Signs& s) { return SystemSigns{s.fixed, s.variable}; }

inline std::vector<int> numbersUpTo(int last)
{
    std::vector<int> v(last);
    std::iota(v.begin(), v.end(), 1);
    return v;
}

inline const std::vector<Column> kSmallArchive = {
    {1, 4, 9, 12, 17, 21, 26, 30},
    {2, 6, 10, 15, 19, 23, 27, 31},
};

// A system of 9 to 18 signs that the engine runs to exactly `target`
// accepted columns with every shape allowed, against the small archive.
inline Signs systemAccepting(int target)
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

inline QStringList elimTexts(const Elim& elim)
{
    QStringList t;
    for (std::int64_t e : elim)
        t << QString::number(e);
    return t;
}

// The number at the start of a result line.
inline int lineNumber(const QString& line) { return line.section(QLatin1Char('_'), 0, 0).toInt(); }

// The window with boxes that watch it; quits_ counts the ends of the program.
class RunWindowTest : protected WindowTest<WatchingDialogs> {
protected:
    void openRunWindow()
    {
        quits_ = 0;
        openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [this] { ++quits_; });
        if (form_)
            dialogs_->form = form_.get();
    }

    void elabora() { click(QStringLiteral("SSCommand1")); }
    QStringList fil() const { return counterTexts(*form_); }
    QString caption() const { return form_->filterPanel()->elaboraButton()->caption(); }

    // GIOCO, the grid emptied, one click per variable sign and two per fixed
    // sign, then OK, which confirms a system of more than 8 marked boxes.
    void markSystem(const Signs& s)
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
            QCOMPARE(form_->currentGiocata(), 1);
        }
    }

    void allowAllShapes()
    {
        for (int j = 0; j < kShapes; ++j)
            click(QStringLiteral("FFF(%1)").arg(j));
    }

    // ELABORA answered OK to the sign count and to the size, NO to a further
    // reduction, and `closing` to ESCI RIPROVI o STAMPI.
    void elaboraWithoutReduction(Answer closing)
    {
        dialogs_->queue(Answer::Ok);
        dialogs_->queue(Answer::Ok);
        dialogs_->queue(Answer::No);
        dialogs_->queue(closing);
        elabora();
    }

    // The small archive on disk, `s` confirmed on the grid and every shape
    // allowed: the settings reference() then runs the engine with.
    void playOnSmallArchive(const Signs& s)
    {
        writeArchive(archiveOf(kSmallArchive));
        markSystem(s);
        allowAllShapes();
    }

    RunResult reference(const Signs& s, const std::vector<Column>& archive) const
    {
        return runSystem(systemSigns(s), archive, form_->filterPanel()->settings());
    }

    QStringList resultLines(const RunResult& r, long long stride) const
    {
        QStringList lines;
        for (long long c = 1; c <= r.colfin; c += stride)
            lines << QString::fromStdString(resultLine(int(c), r.colris[std::size_t(c - 1)]));
        return lines;
    }

    int quits_ = 0;
};

} // namespace trelivo::runwindow
