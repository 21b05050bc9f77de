// SPDX-License-Identifier: GPL-3.0-or-later
// The STRUMENTI commands that bring draws in and take results and settings
// out, driven through the menu on the real window, with the files they read
// and write checked on disk.

#include "window_test.h"

#include "formats/filterpreset.h"
#include "ui/filterpanel.h"
#include "ui/form1.h"
#include "ui/widgets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace trelivo;

namespace {

// Checks the filter preset twice over: as bytes passed straight between writer and reader, and as
// files saved and loaded from the window's menu. The refusal cases start from a preset the writer
// made, change it as JSON and expect the reader's exact Italian reason. The window cases share the
// fixture's form, scripted dialogs and folder. An answer must be queued before the menu command
// that asks for it, and the recorded calls cleared before they are counted again. Panel captions,
// settings and messages are then compared with what stood before.
QJsonObject presetObject(const FilterSettings& s) { return QJsonDocument::fromJson(filterPresetJson(s)).object(); }

QByteArray bytesOf(const QJsonObject& o) { return QJsonDocument(o).toJson(); }

// A preset edited in one place: entry `index` of list `list` gets `key` :=
// `value` (or loses `key` when value is undefined).
QByteArray editedPreset(const QString& list, int index, const QString& key, const QJsonValue& value)
{
    // Starts from the default settings, so the edited place is the one thing in the file a reader
    // can object to.
    QJsonObject root = presetObject(FilterSettings{});
    QJsonArray entries = root.value(list).toArray();
    QJsonObject entry = entries.at(index).toObject();
    if (value.isUndefined())
        entry.remove(key);
    else
        entry[key] = value;
    // Qt's JSON containers hand out copies: the changed entry has to go back into the list, and
    // the list into the root, or the edit would be lost.
    entries[index] = entry;
    root[list] = entries;
    return bytesOf(root);
}

} // namespace

// QObject stands first among the bases because moc requires it. QtTest runs the private slots in
// the order they are declared, and calls presetRefusals once for each row that presetRefusals_data
// adds.
class TestToolsIo : public QObject, private WindowTest<> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void presetRoundTrip();
    void presetRefusals_data();
    void presetRefusals();

    void saveThenLoadGivesTheSamePanel();
    void loadRefusesABadFileAndChangesNothing();
};

void TestToolsIo::init()
{
    // QtTest calls this before each test function and each data row, so no panel state passes from
    // one to the next. QFAIL returns from the lambda alone, but the failure is still recorded.
    openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
}

void TestToolsIo::cleanup() { closeWindow(); }

// ---------------------------------------------------------------- the preset format

void TestToolsIo::presetRoundTrip()
{
    FilterSettings s;
    s.limitifiltri[Zona1Max] = 3;
    // A lower bound one above its upper one, 5 over 4, is accepted for this pair; the refusal rows
    // show that the same gap of one is refused for ZONA 1 and conf.col.p.
    s.limitifiltri[VuotiMin] = 5;
    s.limitifiltri[VuotiMax] = 4; // the one crossed pair clicks can make
    s.limitifiltri[SommaMax] = 120;
    s.limitifiltri[ConfprecMin] = 3; // a pair whose bounds meet is taken
    s.limitifiltri[ConfprecMax] = 3;
    s.formeammesse = {true, false, true, false, false, true, false, true};
    const FilterPresetRead back = readFilterPreset(filterPresetJson(s));
    QVERIFY2(back.ok, qPrintable(back.reason));
    QVERIFY(back.settings.limitifiltri == s.limitifiltri);
    QVERIFY(back.settings.formeammesse == s.formeammesse);

    const QJsonObject o = presetObject(s);
    QCOMPARE(o.value(QStringLiteral("versione")).toInt(), kFilterPresetVersion);
    // The entry's place in the list is also its limit index. For the sum the upper bound comes
    // first: 26 is the maximum and 27 the minimum.
    QCOMPARE(o.value(QStringLiteral("limiti")).toArray().at(26).toObject().value(QStringLiteral("nome")).toString(),
             QStringLiteral("SOM. max"));
}

void TestToolsIo::presetRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QJsonObject good = presetObject(FilterSettings{});
    // The counterpart of editedPreset for the top level: it replaces, adds or, given Undefined,
    // removes a whole field of a good preset, working on a copy so that the rows don't affect one
    // another.
    auto with = [&](const QString& key, const QJsonValue& v) {
        QJsonObject o = good;
        if (v.isUndefined())
            o.remove(key);
        else
            o[key] = v;
        return bytesOf(o);
    };
    QJsonArray shortBounds = good.value(QStringLiteral("limiti")).toArray();
    // Leaves 27 entries whose own indices run 0 to 4 and 6 to 27, so the reader has to name the
    // gap, 5, and not the end of the list.
    shortBounds.removeAt(5);
    QJsonArray extraShape = good.value(QStringLiteral("forme")).toArray();
    // A ninth entry that repeats shape 0: the repeated index is what must be reported.
    extraShape.append(extraShape.at(0));

    // Input that isn't JSON and JSON without the preset's fields get the same reason: in neither
    // case is there a preset whose details could be named.
    QTest::newRow("not json") << QByteArray("limiti: 0 5 0 5") << QStringLiteral("non è un file di filtri di trelivo");
    QTest::newRow("an archive") << QByteArray(" 0 \r\n") << QStringLiteral("non è un file di filtri di trelivo");
    QTest::newRow("other json") << QByteArray("{\"a\": 1}") << QStringLiteral("non è un file di filtri di trelivo");
    QTest::newRow("version 2") << with(QStringLiteral("versione"), 2)
                               << QStringLiteral(
                                      "è nella versione 2 del formato, questo programma legge la versione 1");
    QTest::newRow("no version") << with(QStringLiteral("versione"), QJsonValue::Undefined)
                                << QStringLiteral("manca la versione del formato");
    QTest::newRow("extra field") << with(QStringLiteral("commento"), QStringLiteral("mio"))
                                 << QStringLiteral("ha il campo sconosciuto \"commento\"");
    QTest::newRow("bound missing") << with(QStringLiteral("limiti"), shortBounds)
                                   << QStringLiteral("manca il limite 5 (conf.totale max)");
    QTest::newRow("shape twice") << with(QStringLiteral("forme"), extraShape)
                                 << QStringLiteral("la forma 0 compare due volte");
    QTest::newRow("no shapes") << with(QStringLiteral("forme"), QJsonValue::Undefined)
                               << QStringLiteral("manca l'elenco \"forme\"");
    QTest::newRow("value missing") << editedPreset(QStringLiteral("limiti"), 3, QStringLiteral("valore"),
                                                   QJsonValue::Undefined)
                                   << QStringLiteral("il limite 3 (conf.pr.qt. max) non ha il valore");
    // Name and index must agree. Index 6 belongs to "ZONA 1 min", so another limit's name there is
    // refused even though the value is still good.
    QTest::newRow("wrong name") << editedPreset(QStringLiteral("limiti"), 6, QStringLiteral("nome"),
                                                QStringLiteral("ZONA 2 min"))
                                << QStringLiteral("il limite 6 dovrebbe chiamarsi \"ZONA 1 min\"");
    // 28 is the first index past the end. With no usable index the message counts places from 1,
    // so the entry at position 6 is called "voce 7".
    QTest::newRow("index out of range") << editedPreset(QStringLiteral("limiti"), 6, QStringLiteral("indice"), 28)
                                        << QStringLiteral("la voce 7 di \"limiti\" non ha un indice da 0 a 27");
    QTest::newRow("extra key in entry") << editedPreset(QStringLiteral("forme"), 1, QStringLiteral("colore"), 3)
                                        << QStringLiteral("la voce 2 di \"forme\" ha il campo sconosciuto \"colore\"");
    QTest::newRow("zone above 5") << editedPreset(QStringLiteral("limiti"), 7, QStringLiteral("valore"), 6)
                                  << QStringLiteral("il limite 7 (ZONA 1 max) vale 6, che FF(7) non può mostrare");
    // 75 lies between two tens; a value that clicking could never show is refused, not rounded to
    // 70 or 80.
    QTest::newRow("sum not a ten") << editedPreset(QStringLiteral("limiti"), 27, QStringLiteral("valore"), 75)
                                   << QStringLiteral("il limite 27 (SOM. min) vale 75, che FF(27) non può mostrare");
    // A fraction must not be cut to 1, which would load a limit the file doesn't hold.
    QTest::newRow("not a whole number") << editedPreset(QStringLiteral("limiti"), 0, QStringLiteral("valore"), 1.5)
                                        << QStringLiteral(
                                               "il limite 0 (conf.col.p. min) vale 1.5, che FF(0) non può mostrare");
    // The string "1" is not taken for the number 1: the JSON type has to be right too.
    QTest::newRow("text value")
        << editedPreset(QStringLiteral("limiti"), 0, QStringLiteral("valore"), QStringLiteral("1"))
        << QStringLiteral("il limite 0 (conf.col.p. min) vale un valore non numerico, che FF(0) non può mostrare");
    // Each value is good on its own and only the pair, 4 over 3, is wrong. The writer puts it out
    // unchecked, so the refusal has to come from the reader.
    FilterSettings crossed;
    crossed.limitifiltri[Zona1Min] = 4;
    crossed.limitifiltri[Zona1Max] = 3;
    QTest::newRow("lower above upper") << filterPresetJson(crossed)
                                       << QStringLiteral("il limite 6 (ZONA 1 min) vale 4 e il limite 7 (ZONA 1 max) "
                                                         "vale 3: il pannello non può mostrare questa coppia");
    // The first pair too, and a lower bound one above its upper one.
    FilterSettings firstCrossed;
    firstCrossed.limitifiltri[ConfprecMin] = 3;
    firstCrossed.limitifiltri[ConfprecMax] = 2;
    QTest::newRow("first pair crossed") << filterPresetJson(firstCrossed)
                                        << QStringLiteral("il limite 0 (conf.col.p. min) vale 3 e il limite 1 "
                                                          "(conf.col.p. max) vale 2: il pannello non può mostrare "
                                                          "questa coppia");
    // A JSON 1 is not converted to true.
    QTest::newRow("shape not a flag") << editedPreset(QStringLiteral("forme"), 4, QStringLiteral("ammessa"), 1)
                                      << QStringLiteral("la forma 4 (DUE TERNE) non dice true o false");
}

void TestToolsIo::presetRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const FilterPresetRead r = readFilterPreset(bytes);
    QVERIFY(!r.ok);
    // The whole reason is compared, so a row that is refused for some other fault fails here.
    QCOMPARE(r.reason, reason);
}

// ---------------------------------------------------------------- SALVA / CARICA FILTRI

void TestToolsIo::saveThenLoadGivesTheSamePanel()
{
    menu("TG1");
    // FF(1) and FF(26) are clicked twice, which moves them further than a single click from where
    // they started.
    for (const char* name : {"FF(1)", "FF(1)", "FF(8)", "FF(25)", "FF(26)", "FF(26)", "FFF(2)", "FFF(7)"})
        click(QString::fromLatin1(name));
    // A copy of the settings, which the clicks after saving can't change.
    const FilterSettings saved = form_->filterPanel()->settings();
    const QString savedCaptions = panelCaptions();

    // The name is given without an extension, and with a space in it, so that the save has to
    // complete it.
    const QString file = dir_->filePath(QStringLiteral("miei filtri"));
    dialogs_->queueFile(file);
    menu("ST5");
    const QStringList saidSaved = {QStringLiteral("SALVA FILTRI"),
                                   QStringLiteral("filtri del pannello (28 limiti e forme ammesse) salvati nel file\r%1"
                                                  "\rli ricarichi con CARICA FILTRI…")
                                       .arg(QDir::toNativeSeparators(file + QStringLiteral(".trelivo-filtri")))};
    QVERIFY2(dialogs_->texts() == saidSaved, qPrintable(dialogs_->texts().join('|')));
    QVERIFY2(QFile::exists(file + QStringLiteral(".trelivo-filtri")), "the default extension is added");

    for (const char* name : {"FF(0)", "FF(23)", "FF(27)", "FFF(2)", "FFF(0)"})
        click(QString::fromLatin1(name));
    // Proves that the clicks moved the panel; otherwise the load below could do nothing and still
    // pass.
    QVERIFY(panelCaptions() != savedCaptions);

    dialogs_->clear();
    dialogs_->queueFile(file + QStringLiteral(".trelivo-filtri"));
    menu("ST6");
    QCOMPARE(panelCaptions(), savedCaptions);
    // Captions alone would show only what is displayed; the settings behind them must have come
    // back as well.
    QVERIFY(form_->filterPanel()->settings().limitifiltri == saved.limitifiltri);
    QVERIFY(form_->filterPanel()->settings().formeammesse == saved.formeammesse);
    // The file choice is the one dialog: a load that succeeds shows no message box.
    QCOMPARE(dialogs_->calls.size(), 1);

    // Loaded values go on clicking from where they stand.
    click(QStringLiteral("FF(1)"));
    // Two clicks on FF(1) went into the saved file, so this is the third in the sequence. A load
    // that set the caption but not the button's position would show something else.
    QCOMPARE(form_->filterPanel()->boundButton(1)->caption(), QStringLiteral("2"));
    click(QStringLiteral("FFF(7)"));
    // FFF(7) was clicked once before saving, so this click must turn the shape off again.
    QVERIFY(!form_->filterPanel()->settings().formeammesse[7]);
}

void TestToolsIo::loadRefusesABadFileAndChangesNothing()
{
    menu("TG1");
    // Moves the panel off its defaults. The file below holds the defaults with one bad limit, so a
    // load that applied entries before reaching limit 9 would reset FF(3) and change the captions.
    click(QStringLiteral("FF(3)"));
    const QString before = panelCaptions();
    const QString file = dir_->filePath(QStringLiteral("rotto.json"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(editedPreset(QStringLiteral("limiti"), 9, QStringLiteral("valore"), 9));
    // Closing writes out the buffered bytes before the menu command reads the file.
    f.close();

    dialogs_->queueFile(file);
    menu("ST6");
    QCOMPARE(panelCaptions(), before);
    QCOMPARE(form_->currentMessaggio(),
             QStringLiteral("***  ATTENZIONE  *** il file %1 non è stato caricato: il limite 9 (ZONA 2 max) vale 9, "
                            "che FF(9) non può mostrare\ri filtri sul pannello non sono cambiati")
                 .arg(QDir::toNativeSeparators(file)));

    // A file that is not there, and a cancelled choice, change nothing either.
    dialogs_->queueFile(dir_->filePath(QStringLiteral("nessuno.json")));
    menu("ST6");
    // The system's reason in Italian, not in Qt's English.
    QCOMPARE(form_->currentMessaggio(),
             QStringLiteral("***  ATTENZIONE  *** il file %1 non è stato caricato: non si può aprire (il file o la sua "
                            "cartella non c'è)\ri filtri sul pannello non sono cambiati")
                 .arg(QDir::toNativeSeparators(dir_->filePath(QStringLiteral("nessuno.json")))));
#ifdef Q_OS_UNIX
    // A pipe is never opened: it would keep the window waiting for a writer.
    const QString pipe = dir_->filePath(QStringLiteral("tubo.json"));
    // The 0 confirms that the pipe was made; without it the refusal could come from a missing
    // file.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    dialogs_->queueFile(pipe);
    menu("ST6");
    QVERIFY2(form_->currentMessaggio().contains(QStringLiteral("non è stato caricato: non è un file normale")),
             qPrintable(form_->currentMessaggio()));
    QCOMPARE(panelCaptions(), before);
#endif
    // Empties the record of the earlier loads, so that the count at the end covers the cancelled
    // choice alone.
    dialogs_->clear();
    dialogs_->queueFile(std::nullopt);
    menu("ST6");
    QCOMPARE(panelCaptions(), before);
    // One call, the file choice itself: cancelling brings up no message box.
    QCOMPARE(dialogs_->calls.size(), 1);
}

// Supplies main. The moc output is included after it because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(TestToolsIo)
#include "tst_tools_io.moc"
