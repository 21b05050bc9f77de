// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filterpanel.h"

#include <QLabel>

namespace trelivo {

namespace {

// Geometry in twips inside SSPanel4 or inside a sub-panel.
struct Twips {
    int left, top, width, height;
};

// A sub-panel: a heading on its top row, then rows 240 twips apart.
constexpr int kRowTop = 240;
constexpr int kRowStep = 240;
constexpr int kRowHeight = 255;
constexpr int kMargin = 45;

struct BoundRow {
    const char* label;
    int lower; // FF index of the first button of the row
    int upper; // FF index of the second button, -1 when the row has one
};

struct BoundPanel {
    const char* name;
    Twips place;
    const char* heading;
    std::array<BoundRow, 4> rows;
    int rowCount;
};

const std::array<BoundPanel, 4> kBoundPanels = {{
    {"SSPanel10",
     {0, 480, 1575, 975},
     "confronti  min  max",
     {{{"conf.col.p.", 0, 1}, {"conf.pr.qt.", 2, 3}, {"conf.totale", 4, 5}, {}}},
     3},
    {"SSPanel8",
     {1560, 240, 1575, 1215},
     "   zone     min  max",
     {{{"ZONA 1", 6, 7}, {"ZONA 2", 8, 9}, {"ZONA 3", 10, 11}, {"ZONA 4", 12, 13}}},
     4},
    {"SSPanel7",
     {6240, 240, 1815, 1215},
     "interruzioni    min  max",
     {{{"INTER.SING.", 14, 15}, {"INER.DOPP.", 16, 17}, {"INTER.TRIP.", 18, 19}, {"INTER.QUA.", 20, 21}}},
     4},
    // The sum takes two rows: its upper bound FF(26) first, then FF(27).
    {"SSPanel9",
     {8040, 240, 1575, 1215},
     "caratteristiche",
     {{{"PAR-DIS", 22, 23}, {"VUOTI", 24, 25}, {"SOM.max", 26, -1}, {"         min", 27, -1}}},
     4},
}};

struct ShapePanel {
    const char* name;
    Twips place;
    const char* heading;
    std::array<int, 4> boxes; // FFF indices, top to bottom
};

const std::array<ShapePanel, 2> kShapePanels = {{
    {"SSPanel5", {3120, 240, 1575, 1215}, "combinazioni  1", {0, 1, 2, 6}},
    {"SSPanel6", {4680, 240, 1575, 1215}, "combinazioni  2", {3, 4, 5, 7}},
}};

const std::array<const char*, kShapes> kShapeCaptions = {
    "SINGOLE", "UNA COPPIA", "DUE COPPIE", "UNA TERNA", "DUE TERNE", "COPP+TERNA", "TRE COPPIE", "COPP+QUAT",
};

int buttonWidth(int ff)
{
    if (ff == VuotiMin || ff == VuotiMax)
        return 375;
    if (ff == SommaMax || ff == SommaMin)
        return 615;
    return 255;
}

const QColor kHeadingColour(0x80, 0x00, 0x80);
const QColor kRowLabelColour(0x00, 0x00, 0x00);

SSPanel* subPanel(QWidget* parent, const char* name, const Twips& t, const char* heading)
{
    auto* panel = new SSPanel(QString(), parent);
    panel->setObjectName(QLatin1String(name));
    placeTwips(panel, t.left, t.top, t.width, t.height);
    // Rows are 16 pixels apart: the headings and labels need a small face
    // to fit their sub-panel's width.
    QFont small = panel->font();
    small.setPixelSize(10);
    panel->setFont(small);

    auto* label = new QLabel(QString::fromUtf8(heading), panel);
    label->setObjectName(QLatin1String(name) + QLatin1String(".heading"));
    setColors(label, kHeadingColour, threedGrey());
    placeTwips(label, kMargin, 15, t.width - 2 * kMargin, kRowTop - 15);
    return panel;
}

int rowTop(int row) { return kRowTop + kRowStep * row; }

} // namespace

FilterPanel::FilterPanel(QWidget* parent) : SSPanel(QStringLiteral("SELEZIONE  FILTRI"), parent)
{
    setObjectName(QStringLiteral("SSPanel4"));
    setCaptionColor(QColor(0x00, 0x00, 0x00));
    resize(twipsToPixels(9615), twipsToPixels(1455));

    elabora_ = new SSCommand(QStringLiteral("ELABORA"), this);
    elabora_->setObjectName(QStringLiteral("SSCommand1"));
    elabora_->setCaptionColor(QColor(0x00, 0x00, 0xFF));
    placeTwips(elabora_, 240, 120, 1095, 255);

    buildBoundPanels();
    buildShapePanels();
}

void FilterPanel::buildBoundPanels()
{
    for (const BoundPanel& p : kBoundPanels) {
        SSPanel* panel = subPanel(this, p.name, p.place, p.heading);
        for (int r = 0; r < p.rowCount; ++r) {
            const BoundRow& row = p.rows[r];
            // Buttons stand at the right edge, the lower bound before the upper.
            int right = p.place.width - kMargin;
            const int indices[2] = {row.upper, row.lower};
            int firstLeft = right;
            for (int ff : indices) {
                if (ff < 0)
                    continue;
                const int w = buttonWidth(ff);
                firstLeft = right - w;
                auto* button = new SSCommand(QString::number(settings_.limitifiltri[ff]), panel);
                button->setObjectName(QStringLiteral("FF(%1)").arg(ff));
                placeTwips(button, firstLeft, rowTop(r), w, kRowHeight);
                connect(button, &SSCommand::clicked, this, [this, ff] { boundClicked(ff); });
                ff_[ff] = button;
                right = firstLeft;
            }
            auto* label = new QLabel(QString::fromUtf8(row.label), panel);
            label->setObjectName(QStringLiteral("%1.row%2").arg(QLatin1String(p.name)).arg(r));
            setColors(label, kRowLabelColour, threedGrey());
            placeTwips(label, kMargin, rowTop(r), firstLeft - kMargin, kRowHeight);
        }
    }
}

void FilterPanel::buildShapePanels()
{
    for (const ShapePanel& p : kShapePanels) {
        SSPanel* panel = subPanel(this, p.name, p.place, p.heading);
        for (int r = 0; r < 4; ++r) {
            const int j = p.boxes[r];
            auto* box = new SSCheck(QLatin1String(kShapeCaptions[j]), panel);
            box->setObjectName(QStringLiteral("FFF(%1)").arg(j));
            box->setCaptionColor(kRowLabelColour);
            placeTwips(box, kMargin, rowTop(r), p.place.width - 2 * kMargin, kRowHeight);
            connect(box, &SSCheck::clicked, this, [this, j] { shapeClicked(j); });
            fff_[j] = box;
        }
    }
}

void FilterPanel::boundClicked(int i)
{
    const int v = passofiltro(settings_.limitifiltri, i);
    if (v >= 0) {
        ff_[i]->setCaption(QString::number(v));
        emit settingsChanged();
    }
}

void FilterPanel::setSettings(const FilterSettings& settings)
{
    settings_ = settings;
    for (int i = 0; i < kBounds; ++i)
        ff_[i]->setCaption(QString::number(settings_.limitifiltri[i]));
    for (int j = 0; j < kShapes; ++j)
        fff_[j]->setChecked(settings_.formeammesse[j]);
    emit settingsChanged();
}

void FilterPanel::shapeClicked(int j)
{
    settings_.formeammesse[j] = fff_[j]->isChecked();
    emit settingsChanged();
}

} // namespace trelivo
