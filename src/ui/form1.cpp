// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "ui/filterpanel.h"
#include "ui/fitting.h"
#include "ui/lineprinter.h"
#include "ui/mnemonics.h"
#include "ui/numbergrid.h"
#include "ui/statspanel.h"
#include "ui/uniformscale.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <utility>

namespace trelivo {

namespace {

const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kLightYellow(0xFF, 0xFF, 0xC0);

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    placeTwips(b, left, top, width, height);
    return b;
}

// How List1 takes a pick. A mouse click on an entry picks it once, also
// when it is the second click of a double click, which only repeats the
// first: in "cancellazione" a pick deletes, and a double click must not
// delete two coupons. Enter, Return and Space pick the current entry, so
// that the list works from the keyboard; moving through it with the arrow
// keys picks nothing. A key held down picks once: its repeats would each
// delete a coupon in "cancellazione".
class ListPicks : public QObject {
public:
    ListPicks(QListWidget* list, std::function<void(int)> pick)
        : QObject(list), list_(list), viewport_(list->viewport()), pick_(std::move(pick))
    {
        list->installEventFilter(this);
        viewport_->installEventFilter(this);
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            if (std::exchange(secondOfDouble_, false))
                return;
            pick_(list_->row(item));
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The viewport is compared by the pointer kept at the start: while the
        // list is being destroyed it still sends events, and asking it for its
        // viewport then is no longer safe.
        if (watched == viewport_) {
            if (event->type() == QEvent::MouseButtonPress)
                secondOfDouble_ = false;
            else if (event->type() == QEvent::MouseButtonDblClick)
                secondOfDouble_ = true;
        } else if (watched == list_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)
                && list_->currentRow() >= 0) {
                if (!key->isAutoRepeat())
                    pick_(list_->currentRow());
                return true;
            }
        }
        return false;
    }

private:
    QListWidget* list_;
    QObject* viewport_;
    std::function<void(int)> pick_;
    bool secondOfDouble_ = false;
};

} // namespace

Form1::Form1(Dialogs& dialogs, LinePrinter& printer, QString archivePath, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), printer_(printer), archive_(std::move(archivePath)),
      quit_([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("NEW MIRALTO con ZELDA QUARANTA"));
    buildLayout();
    buildMenus();

    // Restored from maximised, the window keeps its design size but grows
    // to hold every control whole: the statistics panel reaches past the
    // design width, and the filter panel's last row would lie under the
    // bottom edge, because the menu bar takes the top of the window.
    QRect layout(0, 0, twipsToPixels(9660), twipsToPixels(6135));
    for (const QWidget* c : centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        layout |= c->geometry();
    resize(layout.width(), layout.height() + menuBar()->sizeHint().height());
    // Maximised or enlarged, the whole layout grows with the window.
    scale_ = new UniformScale(centralWidget(), layout.size());

    PROCEDURA = Procedura::Nessuna;
    giocata = 0;
    setWindowState(windowState() | Qt::WindowMaximized);
}

Form1::~Form1() { showArrow(); }

qreal Form1::layoutScale() const { return scale_->factor(); }

void Form1::buildLayout()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setColors(client, QColor(0x00, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF));
    // The layout's sizes were made for a small 8-point sans font: with the
    // desktop's usual font the grid numbers 10..32 would not fit their boxes.
    QFont small;
    small.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                       QStringLiteral("Liberation Sans")});
    small.setPointSizeF(8.25);
    client->setFont(small);
    setCentralWidget(client);

    // Created in the order of their stacking, bottom first; where two
    // controls share an edge pixel, the later one is in front.
    grid_ = new NumberGrid(client);

    command1_ = button(client, "Command1", QStringLiteral("OK"), 0, 4200, 1455, 255);
    command2_ = button(client, "Command2", QStringLiteral("REIMPOSTA"), 0, 4440, 1455, 255);

    ssPanel2_ = new SSPanel(QStringLiteral("PROG.       SCHEDINE  VINCENTI"), client);
    ssPanel2_->setObjectName(QStringLiteral("SSPanel2"));
    ssPanel2_->setCaptionColor(kMaroon);
    placeTwips(ssPanel2_, 1440, 0, 3495, 4695);
    // List1 and Label1 cover the top of the panel; its caption shows in the
    // strip below the list.
    ssPanel2_->setCaptionAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    label1_ = new QLabel(QStringLiteral(" LISTA  SCHEDINE  VINCENTI"), ssPanel2_);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setTextFormat(Qt::PlainText);
    label1_->setAlignment(Qt::AlignCenter);
    setColors(label1_, kMaroon, threedGrey());
    placeTwips(label1_, 240, 120, 2775, 255);
    // Where the archive is, for the player who wants to find the file.
    label1_->setToolTip(QDir::toNativeSeparators(QFileInfo(archive_.path()).absoluteFilePath()));

    list1_ = new FitList(client);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setSelectionMode(QAbstractItemView::SingleSelection);
    setColors(list1_, kBlue, kLightYellow);
    placeTwips(list1_, 1680, 360, 3015, 3960);
    // The widest lines it shows: an archive entry past 100 and a result line
    // past 100, each with the widest numbers.
    list1_->setWidestEntries(
        {QStringLiteral("999_*_25_26_27_28_29_30_31_32_"), QStringLiteral("500_*__25_26_27_28_29_30_31_32")});
    // Named for accessibility tools after its heading as the layout has it;
    // the heading itself shows counts during a run.
    list1_->setAccessibleName(QStringLiteral("LISTA  SCHEDINE  VINCENTI"));

    statsPanel_ = new StatsPanel(client);
    placeTwips(statsPanel_, 4920, 0, 4815, 4695);
    statsPanel_->hide();

    filterPanel_ = new FilterPanel(client);
    placeTwips(filterPanel_, 0, 4680, 9615, 1455);
    filterPanel_->hide();

    // Over the filter panel, which is in view from GIOCO on.
    command4_ = button(client, "Command4", QStringLiteral("FINE  CORREZIONE"), 1920, 4680, 2295, 375);
    command4_->hide();

    grid_->lower();

    connect(command1_, &QPushButton::clicked, this, [this] { command1Click(); });
    connect(command2_, &QPushButton::clicked, this, [this] { reimposta(); });
    connect(command4_, &QPushButton::clicked, this, [this] {
        if (gateOpen(ModeGate::Fine))
            fine();
    });
    new ListPicks(list1_, [this](int row) { list1Clicked(row); });
    connect(filterPanel_->elaboraButton(), &SSCommand::clicked, this, [this] { elabora(); });
    // A member-function connection, unique, so that wiring it again
    // elsewhere cannot make a click show its report twice.
    connect(statsPanel_, &StatsPanel::resultClicked, this, &Form1::filClick, Qt::UniqueConnection);
}

void Form1::buildMenus()
{
    auto menu = [this](const char* name, const QString& title) {
        QMenu* m = menuBar()->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto item = [this](QMenu* m, const char* name, const QString& text, std::function<void()> command) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [command = std::move(command)] { command(); });
        return a;
    };

    QMenu* m1 = menu("MENU1", QStringLiteral("MIRALTO"));
    TG1_ = item(m1, "TG1", QStringLiteral("GIOCO"), [this] { gioco(); });
    TG4_ = item(m1, "TG4", QStringLiteral("ESCI"), [this] { esci(); });

    QMenu* m2 = menu("MENU2", QStringLiteral("AGGIORNAMENTO"));
    AG1_ = item(m2, "AG1", QStringLiteral("CREAZIONE ARCHIVIO"), [this] { creazioneArchivio(); });
    AG2_ = item(m2, "AG2", QStringLiteral("INSERIMENTO"), [this] {
        if (gateOpen(ModeGate::ArchiveEdit))
            inserimento();
    });
    AG3_ = item(m2, "AG3", QStringLiteral("VARIAZIONE"), [this] {
        if (gateOpen(ModeGate::ArchiveEdit))
            variazione();
    });
    AG4_ = item(m2, "AG4", QStringLiteral("CANCELLAZIONE"), [this] {
        if (gateOpen(ModeGate::ArchiveEdit))
            cancellazione();
    });

    QMenu* m3 = menu("MENU3", QStringLiteral("CONTROLLO SCHEDINE"));
    CS2_ = item(m3, "CS2", QStringLiteral("LISTA  ARCHIVIO"), [this] { listaArchivio(); });

    QMenu* m6 = menu("MENU6", QStringLiteral("FILTRI "));
    FL1_ = item(m6, "FL1", QStringLiteral("FILTRAGGIO  ARCHIVIO"), [this] { filtraggioArchivio(); });

    buildToolsMenu();
    giveMnemonics(menuBar());
}

// ---------------------------------------------------------------- list helpers

void Form1::setListEntry(int i, const QString& text)
{
    if (i < 0)
        return;
    while (list1_->count() < i)
        list1_->addItem(QString());
    if (i == list1_->count())
        list1_->addItem(text);
    else
        list1_->item(i)->setText(text);
    list1_->noteEntry(list1_->item(i));
}

void Form1::appendListEntry(const QString& text)
{
    list1_->addItem(text);
    list1_->noteEntry(list1_->item(list1_->count() - 1));
}

void Form1::removeListEntry(int i)
{
    if (i >= 0 && i < list1_->count())
        delete list1_->takeItem(i);
}

QString Form1::listEntry(int i) const
{
    const QListWidgetItem* item = list1_->item(i);
    return item ? item->text() : QString();
}

int Form1::listCount() const { return list1_->count(); }

// ---------------------------------------------------------------- mouse pointer

void Form1::showHourglass()
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void Form1::showArrow()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- commands

Dialogs::Answer Form1::showMessage(Dialogs::Kind kind, const QString& text)
{
    messaggio = text;
    return dialogs_.message(kind, messaggio);
}

void Form1::gioco()
{
    filterPanel_->show();
    PROCEDURA = Procedura::Gioco;
}

void Form1::esci()
{
    if (quit_)
        quit_();
}

bool Form1::gateOpen(ModeGate gate)
{
    if (opensIn(gate, PROCEDURA))
        return true;
    switch (gate) {
    case ModeGate::ArchiveEdit:
        showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("***  ATTENZIONE  *** questa procedura può essere aperta solo dopo "
                                   "avere eseguito la procedura LISTA ARCHIVIO"));
        break;
    case ModeGate::ListClick:
        showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("***  ATTENZIONE  *** la LISTA si attiva solo dopo che\r"
                                   "che sia stata abilitata una delle operazioni \r"
                                   "disponibili nel MENU AGIORNAMENTO"));
        break;
    case ModeGate::OkSystem:
    case ModeGate::OkCoupon:
    case ModeGate::Fine: break; // refused without a word
    }
    return false;
}

void Form1::list1Clicked(int index)
{
    if (gateOpen(ModeGate::ListClick))
        list1Click(index);
}

void Form1::command1Click()
{
    if (opensIn(ModeGate::OkSystem, PROCEDURA))
        okGioco();
    else if (opensIn(ModeGate::OkCoupon, PROCEDURA))
        okArchivio();
    controllo = QString();
}

void Form1::okGioco()
{
    if (grid_->markedCount() <= 8) {
        showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("***  ATTEMZIONE  *** IL SISTEMA deve essere impostato marcando "
                                   "PIU' DI 8 CASELLE"));
        return;
    }
    giocata = 1;
}

void Form1::reimposta() { grid_->reimposta(); }

void Form1::verifica8()
{
    if (grid_->markedCount() != 8) {
        controllo = QStringLiteral("no");
        showMessage(Dialogs::Kind::OkInformation,
                    QStringLiteral("***  ATTEMZIONE  *** devono essere marcate solo 8 caselle"));
        return;
    }
    controllo = QStringLiteral("ok");
}

} // namespace trelivo
