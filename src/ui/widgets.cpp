// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace trelivo {

namespace {

// The panel and the clickable label are no standard Qt widgets with a text
// of their own, so they get their own accessible interfaces; SSCommand is
// served by Qt's interface for QPushButton.
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(SSPanel* w) : QAccessibleWidget(w, QAccessible::Pane) {}

    // The caption serves as the name only while no accessible name was set on the widget; an
    // explicit one wins.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const SSPanel*>(widget())->caption();
        return QAccessibleWidget::text(t);
    }
};

// Gives the label a name and a press action, so that assistive tools can do what a click does.
class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const ClickLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    // Press is added to the inherited actions, which stay available.
    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

    void doAction(const QString& name) override
    {
        // Only an enabled label is clicked; other names, and a press on a disabled label, go to
        // the base class.
        if (name == pressAction() && widget()->isEnabled())
            static_cast<ClickLabel*>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Qt's own check box interface offers only "toggle"; the grid boxes are
// also pressed, like every other control that answers a click.
class CheckAccessible : public QAccessibleWidget {
public:
    explicit CheckAccessible(SSCheck* w) : QAccessibleWidget(w, QAccessible::CheckBox) {}

    // The cast holds because accessibleFactory builds this interface only for objects that are an
    // SSCheck.
    SSCheck* box() const { return static_cast<SSCheck*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        // The base fills in the general states, such as focus and disabled; only the check states
        // are added. Checked and mixed exclude each other.
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = box()->checkState() == Qt::Checked;
        s.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled box offers neither press nor toggle, in line with doAction, which does not
        // click it.
        if (widget()->isEnabled())
            names << pressAction() << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        // Both names do the same click, so the new state comes from SSCheck::nextCheckState.
        if ((name == pressAction() || name == toggleAction()) && widget()->isEnabled())
            box()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Qt asks with the class name from the meta object and then with those of its base classes, so
// classes derived from these three are served as well. The strings include the namespace: renaming
// a class without changing them would lose its interface with no error. Null leaves the object to
// Qt's other factories.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("trelivo::SSPanel"))
        return new PanelAccessible(static_cast<SSPanel*>(object));
    if (className == QLatin1String("trelivo::SSCheck"))
        return new CheckAccessible(static_cast<SSCheck*>(object));
    if (className == QLatin1String("trelivo::ClickLabel"))
        return new ClickLabelAccessible(static_cast<ClickLabel*>(object));
    return nullptr;
}

void installAccessibility()
{
    // The control constructors all call this; the static initialiser runs once, at the first
    // control built.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

void setTextColor(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    // Without a colour group the colour applies to active, inactive and disabled alike, so a
    // disabled caption keeps this colour instead of greying.
    p.setColor(role, c);
    w->setPalette(p);
}

void setGreyBackground(QWidget* w)
{
    QPalette p = w->palette();
    // Window is the role panels and labels fill with, Button the one push buttons use; setting
    // both lets one helper serve the different controls.
    p.setColor(QPalette::Window, threedGrey());
    p.setColor(QPalette::Button, threedGrey());
    // What stands on the grey without a colour of its own reads on it too.
    p.setColor(QPalette::WindowText, systemTextColor());
    p.setColor(QPalette::ButtonText, systemTextColor());
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

QColor threedGrey() { return QColor(0xC0, 0xC0, 0xC0); }

// The WCAG contrast ratio, from 1 for equal colours to 21 for black and white; the order of the
// two colours does not matter. Black on the grey 0xC0: the grey's luminance is about 0.527, so
// (0.527 + 0.05) / (0 + 0.05) is about 11.5.
double contrastRatio(const QColor& text, const QColor& background)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double a = luminance(text), b = luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor systemTextColor()
{
    const QColor desktop = QApplication::palette().color(QPalette::WindowText);
    // The desktop's text colour is used only if it reads on the grey. White from a dark desktop
    // reaches about 1.8, under the 4.5 asked for, and gives way to black. The controls take this
    // colour when they are built.
    return contrastRatio(desktop, threedGrey()) >= 4.5 ? desktop : QColor(Qt::black);
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void setColors(QWidget* w, const QColor& text, const QColor& background)
{
    QPalette p = w->palette();
    // Labels draw WindowText on Window, entry fields Text on Base; setting both pairs makes the
    // colours hold for either kind.
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// ---------------------------------------------------------------- SSPanel

SSPanel::SSPanel(const QString& caption, QWidget* parent)
    : QFrame(parent), caption_(caption), captionColor_(systemTextColor())
{
    installAccessibility();
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setGreyBackground(this);
}

void SSPanel::setCaption(const QString& caption)
{
    // An unchanged caption causes neither a repaint nor an announcement.
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
    // Sent after caption_ has changed, because a screen reader may ask for the new name at once
    // and PanelAccessible answers with caption().
    QAccessibleEvent ev(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&ev);
}

void SSPanel::setCaptionColor(const QColor& c)
{
    captionColor_ = c;
    update();
}

void SSPanel::setCaptionAlignment(Qt::Alignment a)
{
    alignment_ = a;
    update();
}

void SSPanel::paintEvent(QPaintEvent* event)
{
    // The base draws the frame first, and the caption goes on top of it.
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter p(this);
    p.setPen(captionColor_);
    p.setFont(font());
    // The contents lie inside the 2 pixel frame, and the caption keeps a little more room. A 100
    // by 20 panel has contents of 96 by 16 at (2, 2) and a caption area of 92 by 14 at (4, 3).
    const QRect r = contentsRect().adjusted(2, 1, -2, -1);
    p.drawText(r, int(alignment_) | Qt::TextSingleLine, caption_);
}

// ---------------------------------------------------------------- SSCheck

// The desktop's style with the check box's indicator and the gap after it
// drawn at a scale.
class IndicatorStyle : public QProxyStyle {
public:
    // Built from the style's name, so the proxy gets an instance of its own. Given the
    // application's style object, QProxyStyle would take ownership of it and delete it with the
    // box.
    IndicatorStyle() : QProxyStyle(QApplication::style()->name()) {}

    qreal factor = 1.0;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int v = QProxyStyle::pixelMetric(metric, option, widget);
        // Only the two indicator sizes and the gap are scaled: 13 pixels at a factor of 1.5 give
        // 19.5, rounded to 20. Other metrics keep the desktop's value.
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight || metric == PM_CheckBoxLabelSpacing)
            return int(std::lround(v * factor));
        return v;
    }
};

SSCheck::SSCheck(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), captionColor_(systemTextColor()), indicatorStyle_(new IndicatorStyle)
{
    // setStyle does not take ownership, so the box becomes the style's parent and deletes it. Each
    // box has its own style because the factor is kept there.
    indicatorStyle_->setParent(this);
    setStyle(indicatorStyle_);
    installAccessibility();
    setGreyBackground(this);
    setTextColor(this, QPalette::WindowText, captionColor_);
}

void SSCheck::setCaptionColor(const QColor& c)
{
    captionColor_ = c;
    setTextColor(this, QPalette::WindowText, c);
}

void SSCheck::setScale(qreal factor)
{
    if (indicatorStyle_->factor == factor)
        return;
    indicatorStyle_->factor = factor;
    // Qt cannot notice a change to the style's plain field, so the new size hint and the repaint
    // have to be requested here.
    updateGeometry();
    update();
}

// A click moves between two states only: a partially checked box becomes checked, and no click
// leads back to partial. QCheckBox itself would cycle through all three once a box is tristate.
void SSCheck::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

// The whole rectangle answers the mouse, not just the indicator and the caption.
bool SSCheck::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// ---------------------------------------------------------------- SSCommand

SSCommand::SSCommand(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), captionColor_(systemTextColor())
{
    installAccessibility();
    setAutoDefault(false);
    setGreyBackground(this);
    setTextColor(this, QPalette::ButtonText, captionColor_);
}

void SSCommand::setCaptionColor(const QColor& c)
{
    captionColor_ = c;
    setTextColor(this, QPalette::ButtonText, c);
}

void SSCommand::setCaption(const QString& caption)
{
    setText(caption);
    refit();
}

// The width the style leaves for the contents. Fitting and eliding both use it, so they agree on
// what fits.
int SSCommand::captionWidth() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
}

// Fitting starts from the parent's font, not the button's own, so an earlier fit does not
// influence the next one.
QFont SSCommand::baseFont() const { return parentWidget() ? parentWidget()->font() : QFont(); }

void SSCommand::refit() { caption_.fit(*this, text(), baseFont(), captionWidth()); }

void SSCommand::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // Comes after the base has handled the resize; the room for the caption changes with the
    // button.
    refit();
}

void SSCommand::paintEvent(QPaintEvent* event)
{
    // Catches a text changed through setText, which does not pass through setCaption and its
    // refit.
    if (caption_.isStale(text()))
        refit();
    if (!caption_.isElided()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the painted copy is shortened; text() stays whole for accessibility and for the next
    // fit.
    option.text = option.fontMetrics.elidedText(text(), Qt::ElideRight, captionWidth());
    p.drawControl(QStyle::CE_PushButton, option);
}

// ---------------------------------------------------------------- ClickLabel

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : FitLabel(text, parent)
{
    installAccessibility();
    // Text that looks like markup is shown as written. Strong focus lets both Tab and a click
    // reach the label, which the key handling needs.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the number pad carries the keypad modifier, so that one is ignored; with Ctrl,
    // Shift or Alt the key goes to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && plain) {
        // A key held down opens one report, not one per repeat.
        if (!event->isAutoRepeat())
            emit clicked();
        // Repeats are accepted as well, or they would travel on to the parent, where Enter can
        // press a dialog's default button.
        event->accept();
        return;
    }
    FitLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    FitLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Drawn after the text and one pixel inside the contents, so the focus mark stays within the
    // label.
    option.rect = contentsRect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        // Accepting the press keeps the event from the parent, and the matching release then comes
        // to this label even if the pointer has left it.
        event->accept();
        return;
    }
    FitLabel::mousePressEvent(event);
}

// Like a button: the click counts when the button is released over the label.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && pressed_) {
        // Cleared before clicked is emitted: a slot may open a dialog with its own event loop, and
        // the label must not still count as pressed there.
        pressed_ = false;
        event->accept();
        // A release outside the label drops the click but still ends the press.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    FitLabel::mouseReleaseEvent(event);
}

} // namespace trelivo
