// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "draw.h"
#include "generator.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMargins>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace casuali {

namespace {

constexpr int TWIPS_PER_PIXEL = 15;

constexpr int px(int twips) { return twips / TWIPS_PER_PIXEL; }

// The window's outer size, title bar and borders included.
constexpr int LARGHEZZA_ESTERNA = px(5970);
constexpr int ALTEZZA_ESTERNA = px(1890);

// The client area never shrinks below what shows every button whole, with
// the layout's own left and top margins repeated on the right and below:
// with a tall title bar the outer height alone would cut off "ORDINATI".
constexpr int LARGHEZZA_MINIMA = px(360) + px(4215) + px(360);
constexpr int ALTEZZA_MINIMA = px(1200) + px(495) + px(120);

// The smallest font the wide buttons shrink to: below it the numbers are
// hard to tell apart, and clipping the end is the lesser evil.
constexpr qreal CORPO_MINIMO = 6.0;

// The two wide buttons show nineteen numbers, more than their width holds in
// the window's font. Each caption is set in the largest font, down to
// CORPO_MINIMO points, in which the whole list fits the button; a caption
// that does not fit even so is drawn from the left edge, where the first drawn
// and the smallest numbers stand, and only its end is cut off. The whole
// list is in the tooltip and the accessible name.
class Visore : public QPushButton {
public:
    using QPushButton::QPushButton;

    void mostra(const QString& testo)
    {
        setText(testo);
        setToolTip(testo.trimmed());
        adatta();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPushButton::resizeEvent(event);
        adatta();
    }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString testo = opt.text;
        opt.text.clear();
        p.drawControl(QStyle::CE_PushButton, opt);

        const QRect area = areaTesto();
        const bool entra = opt.fontMetrics.horizontalAdvance(testo) <= area.width();
        p.setClipRect(area);
        p.drawItemText(area, Qt::AlignVCenter | Qt::TextSingleLine | (entra ? Qt::AlignHCenter : Qt::AlignLeft),
                       opt.palette, isEnabled(), testo, QPalette::ButtonText);
    }

private:
    QRect areaTesto() const
    {
        QStyleOptionButton opt;
        initStyleOption(&opt);
        return style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    }

    // The font of the window, made smaller in quarter points until the
    // caption fits or the smallest size is reached.
    void adatta()
    {
        const QFont base = parentWidget() ? parentWidget()->font() : QApplication::font();
        const int larghezza = areaTesto().width();
        QFont f = base;
        qreal corpo = base.pointSizeF() > 0 ? base.pointSizeF() : 9.0;
        for (;; corpo -= 0.25) {
            f.setPointSizeF(std::max(corpo, CORPO_MINIMO));
            if (corpo <= CORPO_MINIMO || QFontMetrics(f).horizontalAdvance(text()) <= larghezza)
                break;
        }
        if (f != font())
            setFont(f);
    }
};

template <class Pulsante>
QPushButton* pulsante(QWidget* padre, const char* nome, const char* testo, int left, int top, int width, int height)
{
    auto* b = new Pulsante(QString::fromLatin1(testo), padre);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(px(left), px(top), px(width), px(height));
    b->setAutoDefault(false);
    return b;
}

} // namespace

Form1::Form1(Generatore& generatore, QWidget* parent) : QWidget(parent), generatore_(generatore)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));

    Command1_ = pulsante<QPushButton>(this, "Command1", "randomizza", 360, 120, 1095, 375);
    Command2_ = pulsante<Visore>(this, "Command2", "CASUALI", 360, 600, 4215, 495);
    Command3_ = pulsante<Visore>(this, "Command3", "ORDINATI", 360, 1200, 4215, 495);

    // Command2 and Command3 are display fields: their clicks go nowhere.
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });

    corpo_ = font();
    move(px(2100), px(1515));
    resize(LARGHEZZA_ESTERNA, ALTEZZA_ESTERNA);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    disponi();
}

void Form1::disponi()
{
    struct Posto {
        QPushButton* pulsante;
        QRect disegno; // in pixels at the layout's own size
    };
    const Posto posti[] = {
        {Command1_, QRect(px(360), px(120), px(1095), px(375))},
        {Command2_, QRect(px(360), px(600), px(4215), px(495))},
        {Command3_, QRect(px(360), px(1200), px(4215), px(495))},
    };
    if (disegno_.isEmpty())
        return;
    const qreal f = std::max(1.0, std::min(qreal(width()) / disegno_.width(), qreal(height()) / disegno_.height()));
    if (f == fattore_)
        return;
    fattore_ = f;
    auto scala = [f](int v) { return int(std::lround(v * f)); };
    QFont corpo = corpo_;
    if (corpo_.pointSizeF() > 0)
        corpo.setPointSizeF(corpo_.pointSizeF() * f);
    else
        corpo.setPixelSize(scala(corpo_.pixelSize()));
    setFont(corpo);
    for (const Posto& p : posti) {
        const QRect& d = p.disegno;
        const int sinistra = scala(d.x()), cima = scala(d.y());
        p.pulsante->setGeometry(sinistra, cima, scala(d.x() + d.width()) - sinistra, scala(d.y() + d.height()) - cima);
    }
}

void Form1::Command1_Click()
{
    generatore_.semina();
    const Estrazione e = estrai([this] { return generatore_.frazione(); });
    static_cast<Visore*>(Command2_)->mostra(QString::fromStdString(e.testocasuali));
    static_cast<Visore*>(Command3_)->mostra(QString::fromStdString(e.testoordinati));
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    adattacornice();
    if (disegno_.isEmpty())
        disegno_ = size();
}

void Form1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    adattacornice();
}

// The window manager tells the frame's size only once the window is shown
// (often a moment later, with a move); the client area is fitted to the outer
// size once, when the frame is first known, and left to the player afterwards.
void Form1::adattacornice()
{
    if (cornicenota_ || !windowHandle())
        return;
    const QMargins m = windowHandle()->frameMargins();
    if (m.isNull())
        return;
    cornicenota_ = true;
    disegno_ = QSize(std::max(LARGHEZZA_ESTERNA - m.left() - m.right(), LARGHEZZA_MINIMA),
                     std::max(ALTEZZA_ESTERNA - m.top() - m.bottom(), ALTEZZA_MINIMA));
    resize(disegno_);
}

} // namespace casuali
