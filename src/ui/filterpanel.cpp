// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filterpanel.h"

#include "system/bounds.h"

#include <QLabel>

#include <vector>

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

// A sub-panel shows the pairs first .. first + count - 1 of the bounds'
// table (system/bounds.h), one row each, in table order.
struct BoundPanel {
    const char* name;
    Twips place;
    const char* heading;
    int first;
    int count;
};

const std::array<BoundPanel, 4> kBoundPanels = {{
    {"SSPanel10", {0, 480, 1575, 975}, "confronti  min  max", 0, 3},
    {"SSPanel8", {1560, 240, 1575, 1215}, "   zone     min  max", 3, 4},
    {"SSPanel7", {6240, 240, 1815, 1215}, "interruzioni    min  max", 7, 4},
    {"SSPanel9", {8040, 240, 1575, 1215}, "caratteristiche", 11, 3},
}};

// The rows of a sub-panel: a pair on one row, the lower bound's button
// before the upper's; a pair whose lower bound has a row of its own (the
// sum) shows its upper bound on its row and the lower one on the next.
std::vector<BoundRow> rowsOf(const BoundPanel& p)
{
    std::vector<BoundRow> rows;
    for (int k = p.first; k < p.first + p.count; ++k) {
        const BoundPair& b = kPairs[static_cast<std::size_t>(k)];
        if (b.lowerRow) {
            rows.push_back({b.row, b.upper, -1});
            rows.push_back({b.lowerRow, b.lower, -1});
        } else {
            rows.push_back({b.row, b.lower, b.upper});
        }
    }
    return rows;
}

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
        const std::vector<BoundRow> rows = rowsOf(p);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const BoundRow& row = rows[static_cast<std::size_t>(r)];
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
            auto* box = new SSCheck(QLatin1String(shapeName(j)), panel);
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
