// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/analysis.h"
#include "system/run.h"
#include "ui/archivesession.h"
#include "ui/commandgate.h"
#include "ui/dialogs.h"
#include "ui/fitting.h"
#include "ui/lineprinter.h"
#include "ui/modes.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;

namespace trelivo {

class ChartsWindow;
class FilterPanel;
class FilterPreview;
class LinePrinter;
class NumberGrid;
class SSPanel;
class StatsPanel;
class UniformScale;
struct ColumnsToCheck;

// The one window of trelivo. It owns every piece of state the program holds
// while it runs; each panel widget owns the state shown on it (the grid
// `casella`, the filter panel the bounds and run shapes). The commands live
// in one source file per subsystem:
//   form1.cpp          construction, layout, menus, the mode gates' messages,
//                      the grid's buttons, verifica8, ESCI
//   modes.h            the modes, and which command works in which mode
//   form1_archive.cpp  the archive commands, the list pick, OK in the
//                      archive modes, FINE
//   archivesession.h   the archive as the window knows it: every command
//                      reads and writes the file through `archive_`
//   form1_run.cpp      ELABORA and its closing steps
//   form1_stats.cpp    FILTRAGGIO  ARCHIVIO and the category reports
//   form1_tools.cpp    the STRUMENTI menu; its commands live beside it:
//   form1_tools_import.cpp   import of draw files
//   form1_tools_io.cpp       export, filter presets
//   form1_tools_filters.cpp  back-test, charts, proposed bounds
//   form1_tools_play.cpp     reduction with a guarantee, check of winnings,
//                            the value of a play
//   form1_tools_numbers.cpp  the statistics of the 32 numbers
//   form1_tools_preview.cpp  the live preview of the filters
// Their dialogs and tool windows are in src/ui/tools/.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    Form1(Dialogs& dialogs, LinePrinter& printer, QString archivePath, QWidget* parent = nullptr);
    ~Form1() override;

    // ---- Window state no control shows (read by tests) -----------------
    Procedura procedura() const { return PROCEDURA; }
    int currentGiocata() const { return giocata; }
    const QString& currentControllo() const { return controllo; }
    const QString& currentMessaggio() const { return messaggio; }
    const QString& archivePath() const { return archive_.path(); }
    int currentColfin() const { return colfin; }
    bool isEnumerating() const { return enumerating_; }
    int currentTotsk() const { return TOTSK; }
    // How often, at most, the window is refreshed while a run works (50 ms);
    // tests set 0 to have it refreshed at each progress call, so that a run
    // of a few milliseconds still lets presses reach the window.
    void setRunRefreshInterval(qint64 ms) { runRefreshMs_ = ms; }
    // The archive as the window knows it; tool windows connect to its
    // changed() signal.
    ArchiveSession& archiveSession() { return archive_; }

    // ---- The window's parts ---------------------------------------------
    NumberGrid* grid() const { return grid_; }
    FilterPanel* filterPanel() const { return filterPanel_; }
    StatsPanel* statsPanel() const { return statsPanel_; }
    FitList* list1() const { return list1_; }
    QLabel* label1() const { return label1_; }
    QPushButton* command4() const { return command4_; }
    // The factor the layout is drawn at: 1 at the design size, more when
    // the window is larger.
    qreal layoutScale() const;

    // ---- List1 ------------------------------------------------------------
    // Sets the text of entry i; i equal to the number of entries adds one at
    // the end (a larger i first pads the list with empty entries).
    void setListEntry(int i, const QString& text);
    void appendListEntry(const QString& text);
    // Removes entry i; the entries below move up by one. Out of range: nothing.
    void removeListEntry(int i);
    // Text of entry i; empty when there is no such entry.
    QString listEntry(int i) const;
    int listCount() const;

    // ---- Mouse pointer ----------------------------------------------------
    void showHourglass();
    void showArrow();

    // ---- End of the program -------------------------------------------------
    // Ends the program at once, asking nothing and writing nothing (ESCI, and
    // the answer ESCI of the run's closing question). The caller returns
    // straight after: nothing of its command may run on.
    void esci();
    // What esci() does; by default it leaves the application's event loop.
    void setQuitHook(std::function<void()> hook) { quit_ = std::move(hook); }

signals:
    // Around the enumeration of a run, while the window takes no command.
    void enumerationStarted();
    void enumerationEnded();
    // FILTRAGGIO  ARCHIVIO has replaced the captions and reports.
    void analysisChanged();
    // A piece of RIDUZIONE GARANTITA's work has started in the background;
    // `busy` shows its progress and has its ANNULLA.
    void backgroundWorkStarted(QWidget* busy);

private:
    // ---- form1.cpp: construction, menus, modes, grid ------------------------
    void buildLayout();
    void buildMenus();
    void gioco(); // TG1 "GIOCO"
    // True when `gate`'s command works in the current mode; otherwise shows
    // the gate's message, if it has one, and returns false.
    bool gateOpen(ModeGate gate);
    void list1Clicked(int index); // gate of a click on List1
    void command1Click();         // OK, dispatched by mode
    void okGioco();               // OK in mode "GIOCO"
    void reimposta();             // Command2 "REIMPOSTA"
    // Exactly-eight check: `controllo` := "ok" or "no" (with its message).
    void verifica8();
    // `messaggio` := text, then shows it; returns the button pressed.
    Dialogs::Answer showMessage(Dialogs::Kind kind, const QString& text);

    // ---- form1_archive.cpp: archive commands ----------------------------------
    void listaArchivio();       // CS2 "LISTA  ARCHIVIO"
    void creazioneArchivio();   // AG1 "CREAZIONE ARCHIVIO"
    void inserimento();         // AG2, called once the gate passed
    void variazione();          // AG3, called once the gate passed
    void cancellazione();       // AG4, called once the gate passed
    void list1Click(int index); // List1 entry, called once the gate passed
    void okArchivio();          // OK in the modes that take a coupon
    void fine();                // Command4

    // ---- form1_run.cpp: system run --------------------------------------------
    void elabora(); // SSCommand1 "ELABORA"
    // Every combination through the chain, keeping the window painted.
    RunResult walkSystem(const SystemSigns& signs);
    void closingSteps(); // reduction, listing, printing, counts
    void stopPath();     // after the 500-column stop, or RIPROVI
    void showElim();     // FIL(0..23) := elim
    // What the printed pages of this run's listing say about it.
    ListingHeader listingHeader(long long passo) const;
    // After a listing went to the printer: the box that says it was not
    // printed, or the one that names the PDF file it went into instead.
    void reportPrinting(bool stampate);

    // ---- form1_stats.cpp: archive analysis --------------------------------------
    void filtraggioArchivio(); // FL1 "FILTRAGGIO  ARCHIVIO"
    void filClick(int i);      // FIL(i)
    // The archive file read as FILTRAGGIO  ARCHIVIO reads it, with its
    // messages: nothing when it is missing, damaged or under two coupons.
    ArchiveCoupons readArchiveForAnalysis();

    // ---- form1_tools.cpp: the STRUMENTI menu ------------------------------------
    void buildToolsMenu();

    // ---- form1_tools_import.cpp: draws in --------------------------------------
    void importaEstrazioni(); // ST1 "IMPORTA ESTRAZIONI…"

    // ---- form1_tools_io.cpp: results and settings out ----------------------------
    void esportaColonne();     // ST2 "ESPORTA COLONNE…"
    void copiaColonne();       // ST3 "COPIA COLONNE"
    bool haveColumnsToExport(); // the latest listing is there, or a message
    void esportaAnalisi();     // ST4 "ESPORTA ANALISI…"
    void salvaFiltri();        // ST5 "SALVA FILTRI…"
    void caricaFiltri();       // ST6 "CARICA FILTRI…"

    // ---- form1_tools_filters.cpp: choosing the filters from the past -----------
    void verificaFiltri(); // ST7 "VERIFICA FILTRI SULL'ARCHIVIO"
    void graficiAnalisi(); // ST8 "GRAFICI ANALISI"
    void proponiLimiti();  // ST9 "PROPONI LIMITI…"

    // ---- form1_tools_play.cpp: playing the columns -------------------------------
    void riduzioneGarantita(); // ST10 "RIDUZIONE GARANTITA…"
    void controlloVincite();   // ST11 "CONTROLLO VINCITE…"
    void valutaGiocata();      // ST13 "VALUTA GIOCATA…"
    std::optional<ColumnsToCheck> columnsFromFile(bool* scelto = nullptr,
                                                  const QString& titolo = QStringLiteral("CONTROLLO VINCITE"));
    std::optional<std::vector<Column>> archiveForCheck();
    bool countEveryAccepted();
    // Runs `job` on a thread of its own while the window shows `what` with a
    // progress bar (job sets `permille`) and ANNULLA (which sets `cancel`);
    // the caller holds the command gate. False when cancelled, or after a
    // message when the job failed for want of memory.
    bool inBackground(const QString& what,
                      const std::function<void(const std::atomic<bool>& cancel, std::atomic<int>& permille)>& job);

    // ---- form1_tools_numbers.cpp: the numbers one by one ---------------------------
    void statisticheNumeri(); // ST14 "STATISTICHE NUMERI"

    // ---- form1_tools_preview.cpp: the live preview -------------------------------
    void anteprimaFiltri(); // ST12 "ANTEPRIMA FILTRI"
    // The open preview counts the grid, the panel and the archive anew.
    void refreshPreview();
    // What a tool window other than `tool` must not cover, on the screen:
    // the menus, the grid with OK and REIMPOSTA, the filter panel, and the
    // other tool window where it is open.
    std::vector<QRect> toolKeepClear(const QWidget* tool) const;

    // ==== Services ===============================================================
    // The injected boxes, each shown with the window's commands gated.
    GatedDialogs dialogs_;
    LinePrinter& printer_;
    // The archive file: every read and write, the one copy of its coupons
    // (`archivio`, the archive as last loaded) and the snapshot FINE needs.
    ArchiveSession archive_;
    std::function<void()> quit_;

    // ==== Controls ===============================================================
    NumberGrid* grid_ = nullptr;      // SSPanel1 with SSCheck1(0..31); owns `casella`
    QPushButton* command1_ = nullptr; // "OK"
    QPushButton* command2_ = nullptr; // "REIMPOSTA"
    SSPanel* ssPanel2_ = nullptr;
    QLabel* label1_ = nullptr; // heading of List1, inside SSPanel2
    FitList* list1_ = nullptr;
    StatsPanel* statsPanel_ = nullptr;   // SSPanel3 with FIL(0..23)
    FilterPanel* filterPanel_ = nullptr; // SSPanel4 with SSCommand1, FF, FFF
    QPushButton* command4_ = nullptr;    // FINE button of the archive commands
    UniformScale* scale_ = nullptr;      // the layout grown with the window

    QAction* TG1_ = nullptr;
    QAction* TG4_ = nullptr;
    QAction* AG1_ = nullptr;
    QAction* AG2_ = nullptr;
    QAction* AG3_ = nullptr;
    QAction* AG4_ = nullptr;
    QAction* CS2_ = nullptr;
    QAction* FL1_ = nullptr;
    // MENU7 "STRUMENTI": ST1_ .. ST14_ at places 1..14 (place 0 unused).
    std::array<QAction*, 15> ST_{};

    // ==== Modes (form1.cpp) =======================================================
    // Which command works in which mode: opensIn() in modes.h.
    Procedura PROCEDURA = Procedura::Nessuna;
    // 1 once OK in "GIOCO" confirmed a system; never back to 0.
    int giocata = 0;
    // Text of the latest warning, put here before it is shown.
    QString messaggio;
    // Result of verifica8, "ok" or "no"; emptied at the end of every OK.
    QString controllo;

    // ==== Archive state (form1_archive.cpp) ========================================
    // Coupons the list stands for: what FINE writes, from entry 0. Only the
    // archive commands change it; the run and the analysis count the coupons
    // they load on their own, so an edit in progress keeps its count.
    int TOTSK = 0;
    // The coupon line OK has built last.
    QString MEMO;
    // Picks since VARIAZIONE; place cr of scelta holds the latest pick's
    // entry number. From the 100th on only the latest is kept, in place 100.
    int cr = 0;
    std::array<int, 101> scelta{};
    // The archive file as the edit in progress found it is kept by
    // `archive_` (editBase()): FINE replaces the file only while it still
    // holds exactly that, so that what another window or an editor wrote
    // meanwhile is never overwritten unseen.

    // ==== Run state (form1_run.cpp) =================================================
    // Counted at each ELABORA from the states in `casella`.
    int nsv = 0;
    int nsf = 0;
    int nsv8 = 0;
    long long coltot = 0;
    // The run compares with `archivio` as its read left it in `archive_`;
    // the archive has its own count there, so that TOTSK keeps standing for
    // the list of an archive edit in progress.

    // Rejections per filter category; shown as empty text until a run has
    // reset them for the first time.
    Elim elim{};
    bool elimSet_ = false;
    // The signs of the last run, for the header of its printed pages.
    SystemSigns runSigns_;
    // Accepted columns of this run, in the order the chain accepted them.
    int colfin = 0;
    std::vector<Column> colris;
    // True while the enumeration works: no user input reaches the window.
    bool enumerating_ = false;
    qint64 runRefreshMs_ = 50;
    // What the STRUMENTI commands work on, kept after the closing steps
    // clear `colris`: every column the last run accepted (empty after a run
    // stopped at the 500th column, refused or cancelled), and the columns the
    // latest listing put into List1, in list order, with the place of each
    // among the accepted columns (from 1). The listing is kept until the
    // next run starts, whatever List1 shows meanwhile.
    std::vector<Column> lastAccepted_;
    std::vector<Column> listedColumns_;
    std::vector<int> listedNumbers_;
    // The last run that took its combinations (listed, or stopped at the
    // 501st column; not one refused or cancelled): the settings and the
    // archive it judged with, so that RIDUZIONE GARANTITA can take every
    // column they accept, and the columns its closing steps listed.
    bool runDone_ = false;
    bool runStopped_ = false;
    FilterSettings runSettings_;
    ArchiveCoupons runArchive_;
    std::vector<Column> runListed_;
    std::vector<int> runListedNumbers_;

    // ==== Analysis state (form1_stats.cpp) ==========================================
    // The captions and report texts of the last analysis; a click on FIL(i)
    // shows its report whatever the label shows meanwhile. Empty until the
    // first analysis. The analysis keeps its own coupon count here and leaves
    // TOTSK alone: an archive edit in progress must still write its list.
    AnalisiArchivio analysis_;
    // The read of the archive that analysis was made from: a handle on the
    // coupons `archive_` keeps, not a copy; it stays the analysed archive
    // when a later read or write changes the one the window knows.
    ArchiveCoupons analysedArchive_;

    // ==== Tools: draws in, results and settings out (form1_tools_io.cpp) ============

    // ==== Tools: back-test, charts, proposed bounds (form1_tools_filters.cpp) ========
    // The GRAFICI ANALISI window while it is open; it follows the panel
    // and analysisChanged().
    QPointer<ChartsWindow> charts_;

    // ==== Tools: reduction, check of winnings (form1_tools_play.cpp) =================
    // Every column the last run's filters accept, counted (and kept, up to
    // the reduction's largest limit) the first time the reduction needs them.
    std::optional<long long> acceptedCount_;
    std::vector<Column> everyAccepted_;

    // ==== Tools: the live preview (form1_tools_preview.cpp) ===========================
    // The preview window while it is open (it deletes itself on closing);
    // it compares with the archive `archive_` knows, and follows its
    // changed().
    QPointer<FilterPreview> preview_;
};

} // namespace trelivo
