// SPDX-License-Identifier: GPL-3.0-or-later
// The filter panel: every control at its place, the bound buttons stepping
// and wrapping under clicks, the run-shape boxes, and the records the chain
// reads following what the player sees.

#include "ui/filterpanel.h"

#include <QLabel>
#include <QtTest>

#include <algorithm>
#include <vector>

using namespace trelivo;

namespace {

// Finds a bound button by its object name, such as "FF(13)". The result is null when there is
// none, and the helpers below use it unchecked, so the first test verifies that each one exists.
SSCommand* ff(const FilterPanel& p, int i) { return p.findChild<SSCommand*>(QStringLiteral("FF(%1)").arg(i)); }

SSCheck* fff(const FilterPanel& p, int j) { return p.findChild<SSCheck*>(QStringLiteral("FFF(%1)").arg(j)); }

// Clicks six pixels from the left edge at mid height. The point lies inside even the narrowest
// bound button, which is 17 pixels wide, and serves the shape boxes as well.
void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

// Compares each button's caption with the bound held in the settings. An empty result means they
// agree; otherwise all the mismatches are listed, as in "FF(3) shows 4, holds 5", so one failure
// shows the whole picture.
QString captionsVsRecord(const FilterPanel& p)
{
    QStringList wrong;
    for (int i = 0; i < kBounds; ++i)
        if (ff(p, i)->caption() != QString::number(p.settings().limitifiltri[i]))
            wrong << QStringLiteral("FF(%1) shows %2, holds %3")
                         .arg(i)
                         .arg(ff(p, i)->caption())
                         .arg(p.settings().limitifiltri[i]);
    return wrong.join(QStringLiteral("; "));
}

// One click of a scripted sequence. The steps of a row run on the same panel, so each expected
// caption depends on the clicks before it.
struct Step {
    int button;
    int shows; // caption of that button after the click
};

} // namespace

class TestFilterPanel : public QObject {
    Q_OBJECT
private slots:
    void startsWithInitialBoundsAndNoShape();
    void clicksStepAndWrap_data();
    void clicksStepAndWrap();
    void shapeBoxesToggleTheirFlagOnly();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void headingsAndRowLabels();
};

void TestFilterPanel::startsWithInitialBoundsAndNoShape()
{
    FilterPanel p;
    QCOMPARE(p.objectName(), QStringLiteral("SSPanel4"));
    QCOMPARE(p.caption(), QStringLiteral("SELEZIONE  FILTRI"));
    QCOMPARE(p.elaboraButton()->caption(), QStringLiteral("ELABORA"));
    QCOMPARE(p.elaboraButton()->captionColor(), QColor(0x00, 0x00, 0xFF));
    // This check comes before captionsVsRecord(), which would dereference a missing button.
    for (int i = 0; i < kBounds; ++i)
        QVERIFY2(ff(p, i), qPrintable(QStringLiteral("no FF(%1)").arg(i)));
    QVERIFY(p.settings().limitifiltri == kInitialLimiti);
    QVERIFY2(captionsVsRecord(p).isEmpty(), qPrintable(captionsVsRecord(p)));
    for (int j = 0; j < kShapes; ++j) {
        QVERIFY2(fff(p, j), qPrintable(QStringLiteral("no FFF(%1)").arg(j)));
        QVERIFY(!fff(p, j)->isChecked());
        QVERIFY(!p.settings().formeammesse[j]);
    }
}

void TestFilterPanel::clicksStepAndWrap_data()
{
    QTest::addColumn<std::vector<Step>>("steps");

    // Turns one button and its successive captions into steps: run(0, {1, 2}) gives a click on
    // FF(0) showing 1, then another showing 2.
    auto run = [](int button, std::initializer_list<int> shows) {
        std::vector<Step> s;
        for (int v : shows)
            s.push_back({button, v});
        return s;
    };
    // In the pairs up to FF(25) the even index is the lower bound and climbs, while the odd one is
    // the upper and falls. FF(0) starts at 0 with its partner at 5: five clicks reach 5, and the
    // sixth, no longer below the partner, wraps to 0.
    QTest::newRow("FF(0) climbs to its upper bound, then wraps to 0") << run(0, {1, 2, 3, 4, 5, 0});
    QTest::newRow("FF(1) falls to its lower bound, then wraps to 5") << run(1, {4, 3, 2, 1, 0, 5});
    QTest::newRow("FF(13) zone 4 upper") << run(13, {4, 3, 2, 1, 0, 5, 4});
    QTest::newRow("FF(22) even count lower") << run(22, {2, 3, 4, 5, 6, 7, 1});
    QTest::newRow("FF(23) even count upper") << run(23, {6, 5, 4, 3, 2, 1, 7});
    // The wrap value need not be the starting value. From 4 the button climbs to its partner's 13,
    // then goes to 5, so 4 does not come back by clicking.
    QTest::newRow("FF(24) starts at 4 but wraps to 5") << run(24, {5, 6, 7, 8, 9, 10, 11, 12, 13, 5, 6});
    QTest::newRow("FF(25) wraps to 14, then falls from there") << run(25, {12, 11, 10, 9, 8, 7, 6, 5, 4, 14, 13});
    // In this last pair the even index is the upper bound and the odd one the lower, the reverse
    // of the others.
    QTest::newRow("FF(26) sum upper in tens") << run(26, {150, 140, 130, 120, 110, 100, 90, 80, 70, 160});
    QTest::newRow("FF(27) sum lower in tens") << run(27, {80, 90, 100, 110, 120, 130, 140, 150, 160, 70});

    // The lower bound climbs to 7 and meets the upper. The upper, not above 7, wraps to 7; the
    // lower, not below 7, wraps to 1; only then can the upper fall to 6.
    std::vector<Step> even = run(22, {2, 3, 4, 5, 6, 7});
    even.push_back({23, 7}); // not above its partner: wraps to 7, where it is
    even.push_back({22, 1});
    even.push_back({23, 6});
    QTest::newRow("even pair at 7/7") << even;

    std::vector<Step> crossed = run(25, {12, 11, 10, 9, 8, 7, 6, 5, 4});
    crossed.push_back({24, 5});  // 4 is not below 4: wraps to 5, above the upper
    crossed.push_back({24, 5});  // stays until the upper is raised
    crossed.push_back({25, 14}); // 4 is not above 5: wraps to 14
    // With the upper back at 14, the lower is below it again and climbs from 5 to 6 as usual.
    crossed.push_back({24, 6});
    QTest::newRow("largest empty stretch crossing") << crossed;

    // The lower climbs to 160, where the upper stands. A click on the upper wraps it to 160, so it
    // seems not to move; the lower then wraps to 70, and the upper is free to fall to 150.
    std::vector<Step> sum = run(27, {80, 90, 100, 110, 120, 130, 140, 150, 160});
    sum.push_back({26, 160}); // the upper cannot fall below the lower
    sum.push_back({27, 70});
    sum.push_back({26, 150});
    QTest::newRow("sum pair meeting at 160") << sum;
}

void TestFilterPanel::clicksStepAndWrap()
{
    QFETCH(std::vector<Step>, steps);
    FilterPanel p;
    int n = 0;
    for (const Step& s : steps) {
        click(ff(p, s.button));
        ++n;
        QVERIFY2(ff(p, s.button)->caption() == QString::number(s.shows),
                 qPrintable(QStringLiteral("click %1 on FF(%2): shows %3, expected %4")
                                .arg(n)
                                .arg(s.button)
                                .arg(ff(p, s.button)->caption())
                                .arg(s.shows)));
        // Checked after each click, over all the buttons, so a caption and its record may not
        // drift apart even in the middle of a sequence.
        QVERIFY2(captionsVsRecord(p).isEmpty(), qPrintable(captionsVsRecord(p)));
    }
    // Only the buttons clicked moved.
    for (int i = 0; i < kBounds; ++i) {
        // A sequence may use both buttons of a pair, so a bound is left out if any step clicked
        // it. All others must still hold their initial value, which catches a click that also
        // moves the partner.
        bool clicked = false;
        for (const Step& s : steps)
            clicked = clicked || s.button == i;
        if (!clicked)
            QCOMPARE(p.settings().limitifiltri[i], kInitialLimiti[i]);
    }
}

void TestFilterPanel::shapeBoxesToggleTheirFlagOnly()
{
    FilterPanel p;
    for (int j = 0; j < kShapes; ++j) {
        click(fff(p, j));
        // The boxes are checked in turn and stay checked, so after box j exactly the boxes 0 to j
        // are on. With j = 2, flags 0, 1 and 2 are true and the rest false, in the record and on
        // the widget alike.
        for (int k = 0; k < kShapes; ++k)
            QVERIFY2(p.settings().formeammesse[k] == (k <= j) && fff(p, k)->isChecked() == (k <= j),
                     qPrintable(QStringLiteral("after checking FFF(0..%1), FFF(%2) is wrong").arg(j).arg(k)));
    }
    // A second click clears the box. Its neighbours 5 and 7 must keep their flags, and the bounds
    // must not have moved during any of these clicks.
    click(fff(p, 6));
    QVERIFY(!fff(p, 6)->isChecked());
    QVERIFY(!p.settings().formeammesse[6]);
    QVERIFY(p.settings().formeammesse[5] && p.settings().formeammesse[7]);
    QVERIFY(p.settings().limitifiltri == kInitialLimiti);
}

void TestFilterPanel::controlsStandAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    // Relative to the parent. A negative x or width means that the value is not checked; y and
    // height are compared in each row.
    QTest::addColumn<QRect>("pixels");

    // Twips / 15, relative to the parent.
    const QString p4 = QStringLiteral("SSPanel4");
    QTest::newRow("SSCommand1") << "SSCommand1" << p4 << QRect(16, 8, 73, 17);
    QTest::newRow("SSPanel10") << "SSPanel10" << p4 << QRect(0, 32, 105, 65);
    QTest::newRow("SSPanel8") << "SSPanel8" << p4 << QRect(104, 16, 105, 81);
    QTest::newRow("SSPanel5") << "SSPanel5" << p4 << QRect(208, 16, 105, 81);
    QTest::newRow("SSPanel6") << "SSPanel6" << p4 << QRect(312, 16, 105, 81);
    QTest::newRow("SSPanel7") << "SSPanel7" << p4 << QRect(416, 16, 121, 81);
    QTest::newRow("SSPanel9") << "SSPanel9" << p4 << QRect(536, 16, 105, 81);

    struct Row {
        const char* panel;
        int row;
        // FF(26) and FF(27) each have a row to themselves, hence no second index.
        int lower, upper; // -1: none
    };
    const Row rows[] = {
        {"SSPanel10", 0, 0, 1},  {"SSPanel10", 1, 2, 3},  {"SSPanel10", 2, 4, 5},  {"SSPanel8", 0, 6, 7},
        {"SSPanel8", 1, 8, 9},   {"SSPanel8", 2, 10, 11}, {"SSPanel8", 3, 12, 13}, {"SSPanel7", 0, 14, 15},
        {"SSPanel7", 1, 16, 17}, {"SSPanel7", 2, 18, 19}, {"SSPanel7", 3, 20, 21}, {"SSPanel9", 0, 22, 23},
        {"SSPanel9", 1, 24, 25}, {"SSPanel9", 2, 26, -1}, {"SSPanel9", 3, 27, -1},
    };
    // Heights and widths from the layout; the left edges are ours, checked
    // below only for their order (lower bound first).
    for (const Row& r : rows)
        for (int i : {r.lower, r.upper}) {
            if (i < 0)
                continue;
            // The width follows the digits to show: 17 pixels for one, 25 for the two of FF(24)
            // and FF(25), 41 for the three that FF(26) and FF(27) reach.
            const int w = (i == 24 || i == 25) ? 25 : (i >= 26 ? 41 : 17);
            QTest::newRow(qPrintable(QStringLiteral("FF(%1)").arg(i)))
                << QStringLiteral("FF(%1)").arg(i) << QString::fromLatin1(r.panel) << QRect(-1, 16 + 16 * r.row, w, 17);
        }
    // The position in the array is the row on the panel, the value is the shape's index. They part
    // at the fourth row: FFF(6) stands under FFF(2), and FFF(3) opens the other panel.
    const int panel5[] = {0, 1, 2, 6};
    const int panel6[] = {3, 4, 5, 7};
    for (int r = 0; r < 4; ++r) {
        QTest::newRow(qPrintable(QStringLiteral("FFF(%1)").arg(panel5[r])))
            << QStringLiteral("FFF(%1)").arg(panel5[r]) << QStringLiteral("SSPanel5") << QRect(-1, 16 + 16 * r, -1, 17);
        QTest::newRow(qPrintable(QStringLiteral("FFF(%1)").arg(panel6[r])))
            << QStringLiteral("FFF(%1)").arg(panel6[r]) << QStringLiteral("SSPanel6") << QRect(-1, 16 + 16 * r, -1, 17);
    }
}

void TestFilterPanel::controlsStandAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, pixels);
    FilterPanel p;
    // The search covers the whole panel at any depth, so the parent's name is checked separately:
    // a control in the wrong sub-panel would still be found.
    auto* w = p.findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->parentWidget()->objectName(), parent);
    const QRect g = w->geometry();
    if (pixels.x() >= 0)
        QCOMPARE(g.x(), pixels.x());
    if (pixels.width() >= 0)
        QCOMPARE(g.width(), pixels.width());
    QCOMPARE(g.y(), pixels.y());
    QCOMPARE(g.height(), pixels.height());
    // Every control lies wholly inside its sub-panel.
    QVERIFY2(w->parentWidget()->rect().contains(g), qPrintable(name));

    // The shape boxes are not caught here, since "FFF(0)" does not begin with "FF(". The two sum
    // bounds are excluded because they stand on separate rows with no partner beside them.
    if (name.startsWith(QLatin1String("FF(")) && name != QLatin1String("FF(26)") && name != QLatin1String("FF(27)")) {
        // Cuts the number out of the name: "FF(13)" has six characters, and two of them taken from
        // position 3 give 13.
        const int i = name.mid(3, name.size() - 4).toInt();
        // Flipping the lowest bit gives the other button of the pair: 12 and 13 lead to each
        // other.
        const QWidget* partner = ff(p, i ^ 1);
        // QRect::right() is the last column inside the rectangle, so the strict comparison means
        // that the two buttons share no column of pixels.
        if (i % 2 == 0)
            QVERIFY2(g.right() < partner->geometry().left(), "the lower bound stands left of the upper");
        else
            QVERIFY2(partner->geometry().right() < g.left(), "the upper bound stands right of the lower");
    }
}

void TestFilterPanel::headingsAndRowLabels()
{
    FilterPanel p;
    const QColor purple(0x80, 0x00, 0x80);
    const QColor black(0x00, 0x00, 0x00);

    auto labelsOf = [&](const char* panel) {
        auto* sub = p.findChild<QWidget*>(QLatin1String(panel));
        QList<QLabel*> found = sub->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // Ordered by height on the panel, so the heading comes first and the row labels follow as
        // they are read, whatever order the labels were created in.
        std::sort(found.begin(), found.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        return found;
    };
    struct Panel {
        const char* name;
        QStringList texts; // heading first, then the row labels top to bottom
    };
    // The runs of spaces are part of the texts and are compared exactly. The two shape panels list
    // a heading alone, because their boxes carry their own captions.
    const Panel panels[] = {
        {"SSPanel10", {"confronti  min  max", "conf.col.p.", "conf.pr.qt.", "conf.totale"}},
        {"SSPanel8", {"   zone     min  max", "ZONA 1", "ZONA 2", "ZONA 3", "ZONA 4"}},
        {"SSPanel5", {"combinazioni  1"}},
        {"SSPanel6", {"combinazioni  2"}},
        {"SSPanel7", {"interruzioni    min  max", "INTER.SING.", "INER.DOPP.", "INTER.TRIP.", "INTER.QUA."}},
        {"SSPanel9", {"caratteristiche", "PAR-DIS", "VUOTI", "SOM.max", "         min"}},
    };
    for (const Panel& panel : panels) {
        const QList<QLabel*> labels = labelsOf(panel.name);
        QStringList texts;
        for (QLabel* l : labels)
            texts << l->text();
        QCOMPARE(texts, panel.texts);
        for (int k = 0; k < labels.size(); ++k) {
            const QPalette pal = labels[k]->palette();
            // The colour is read through the role the label really draws with. Index 0 is the
            // heading, which the comparison of texts above has already confirmed.
            QCOMPARE(pal.color(labels[k]->foregroundRole()), k == 0 ? purple : black);
            QCOMPARE(pal.color(labels[k]->backgroundRole()), QColor(0xC0, 0xC0, 0xC0));
        }
    }

    // Listed by the index of the shape, not by place on the panels: the last two are the fourth
    // rows of SSPanel5 and SSPanel6.
    const QStringList shapes = {"SINGOLE",   "UNA COPPIA", "DUE COPPIE", "UNA TERNA",
                                "DUE TERNE", "COPP+TERNA", "TRE COPPIE", "COPP+QUAT"};
    for (int j = 0; j < kShapes; ++j)
        QCOMPARE(fff(p, j)->caption(), shapes[j]);
}

QTEST_MAIN(TestFilterPanel)
#include "tst_filterpanel.moc"
