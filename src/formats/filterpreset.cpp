// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/filterpreset.h"

#include "formats/savedfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <functional>

namespace trelivo {

namespace {

// Writes filter settings as indented JSON and reads them back strictly. Both directions share the
// keys below, and the names written beside the indexes are the ones the reader demands. Reading
// goes from the file's size to its bytes, then to the format mark, the version, the top-level
// fields, the bounds, the shapes and finally the bounds taken as pairs. The first check that fails
// ends the reading with an Italian reason, so settings are handed over after every check has
// passed and not half filled.
const QString kFormatKey = QStringLiteral("formato");
const QString kFormatName = QStringLiteral("trelivo-filtri");
const QString kVersionKey = QStringLiteral("versione");
const QString kBoundsKey = QStringLiteral("limiti");
const QString kShapesKey = QStringLiteral("forme");
const QString kIndexKey = QStringLiteral("indice");
const QString kNameKey = QStringLiteral("nome");
const QString kValueKey = QStringLiteral("valore");
const QString kAllowedKey = QStringLiteral("ammessa");

FilterPresetRead refused(const QString& reason)
{
    FilterPresetRead r;
    r.reason = reason;
    return r;
}

std::optional<int> wholeNumber(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. 3.0 passes as 3, while 2.5 and 2000000 are refused.
    if (d != std::floor(d) || d < -1e6 || d > 1e6)
        return std::nullopt;
    return static_cast<int>(d);
}

// Reads a list of `count` entries {indice, nome, <valueKey>}; `take` checks
// and stores one value and returns an empty text or the reason it refuses.
QString readEntries(const QJsonObject& root, const QString& listKey, const QString& valueKey, int count,
                    const char* (*nameOf)(int), const QString& what,
                    const std::function<QString(int, const QJsonValue&)>& take)
{
    // An absent key yields an undefined value, which is no array, so a missing list and one of the
    // wrong type get the same answer.
    const QJsonValue listValue = root.value(listKey);
    if (!listValue.isArray())
        return QStringLiteral("manca l'elenco \"%1\"").arg(listKey);
    const QJsonArray list = listValue.toArray();
    QSet<int> seen;
    // Until an entry's index is known, messages name it by its place counted from 1; after that
    // they use the index, which starts at 0.
    for (qsizetype k = 0; k < list.size(); ++k) {
        if (!list.at(k).isObject())
            return QStringLiteral("la voce %1 di \"%2\" non è un oggetto").arg(k + 1).arg(listKey);
        const QJsonObject entry = list.at(k).toObject();
        for (const QString& key : entry.keys())
            if (key != kIndexKey && key != kNameKey && key != valueKey)
                return QStringLiteral("la voce %1 di \"%2\" ha il campo sconosciuto \"%3\"")
                    .arg(k + 1)
                    .arg(listKey, key);
        // A missing index comes back as an undefined value and fails in wholeNumber(), so it needs
        // no test of its own. The upper limit matters for what follows, since the index goes to
        // nameOf and take.
        const std::optional<int> index = wholeNumber(entry.value(kIndexKey));
        if (!index || *index < 0 || *index >= count)
            return QStringLiteral("la voce %1 di \"%2\" non ha un indice da 0 a %3")
                .arg(k + 1)
                .arg(listKey)
                .arg(count - 1);
        // Tested before take runs, so a repeated index cannot overwrite the value stored by the
        // earlier entry.
        if (seen.contains(*index))
            return QStringLiteral("%1 %2 compare due volte").arg(what).arg(*index);
        seen.insert(*index);
        const QString expected = QString::fromUtf8(nameOf(*index));
        // Index and name must agree, so an entry whose index was changed by hand is refused
        // instead of setting a different item. A name that is missing or not a string reads as
        // empty text here.
        if (entry.value(kNameKey).toString() != expected)
            return QStringLiteral("%1 %2 dovrebbe chiamarsi \"%3\"").arg(what).arg(*index).arg(expected);
        if (!entry.contains(valueKey))
            return QStringLiteral("%1 %2 (%3) non ha il valore").arg(what).arg(*index).arg(expected);
        const QString why = take(*index, entry.value(valueKey));
        if (!why.isEmpty())
            return why;
    }
    // Entries may come in any order, so completeness is checked at the end against the indexes
    // seen. With a count of 3 and entries 2 and 0, the message names 1.
    for (int i = 0; i < count; ++i)
        if (!seen.contains(i))
            return QStringLiteral("manca %1 %2 (%3)").arg(what).arg(i).arg(QString::fromUtf8(nameOf(i)));
    return QString();
}

} // namespace

// Lists every bound and every shape in index order, because readEntries() refuses a list with a
// gap. A new field added here must also be added to the reader's accepted keys, or the program
// would refuse its own files.
QByteArray filterPresetJson(const FilterSettings& settings)
{
    QJsonArray bounds;
    for (int i = 0; i < kBounds; ++i)
        bounds.append(QJsonObject{{kIndexKey, i},
                                  {kNameKey, QString::fromUtf8(boundName(i))},
                                  {kValueKey, settings.limitifiltri[i]}});
    QJsonArray shapes;
    for (int j = 0; j < kShapes; ++j)
        shapes.append(QJsonObject{{kIndexKey, j},
                                  {kNameKey, QString::fromUtf8(shapeName(j))},
                                  {kAllowedKey, settings.formeammesse[j]}});
    const QJsonObject root{{kFormatKey, kFormatName},
                           {kVersionKey, kFilterPresetVersion},
                           {kBoundsKey, bounds},
                           {kShapesKey, shapes}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

FilterPresetRead readFilterPreset(const QByteArray& bytes)
{
    const QString notPreset = QStringLiteral("non è un file di filtri di trelivo");
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return refused(notPreset);
    const QJsonObject root = doc.object();
    if (root.value(kFormatKey).toString() != kFormatName)
        return refused(notPreset);
    // The version comes before the search for unknown fields, so a file of another version that
    // has extra fields is reported by its version and not by the first field this one does not
    // know.
    const std::optional<int> version = wholeNumber(root.value(kVersionKey));
    if (!version)
        return refused(QStringLiteral("manca la versione del formato"));
    if (*version != kFilterPresetVersion)
        return refused(QStringLiteral("è nella versione %1 del formato, questo programma legge la versione %2")
                           .arg(*version)
                           .arg(kFilterPresetVersion));
    for (const QString& key : root.keys())
        if (key != kFormatKey && key != kVersionKey && key != kBoundsKey && key != kShapesKey)
            return refused(QStringLiteral("ha il campo sconosciuto \"%1\"").arg(key));

    // Both lambdas below write into this object by reference while the lists are read; on a
    // refusal it is dropped with whatever it holds so far.
    FilterSettings settings;
    QString why = readEntries(root, kBoundsKey, kValueKey, kBounds, boundName, QStringLiteral("il limite"),
                              [&](int i, const QJsonValue& v) {
                                  const std::optional<int> n = wholeNumber(v);
                                  // Each bound is judged alone here, since its partner may not
                                  // have been read yet. In the message %1 stands twice and one
                                  // arg() fills both: for bound 3 it says "il limite 3" and
                                  // "FF(3)".
                                  if (!n || !boundValueShowable(i, *n))
                                      return QStringLiteral("il limite %1 (%2) vale %3, che FF(%1) non può mostrare")
                                          .arg(i)
                                          .arg(QString::fromUtf8(boundName(i)),
                                               v.isDouble() ? QString::number(v.toDouble())
                                                            : QStringLiteral("un valore non numerico"));
                                  settings.limitifiltri[i] = *n;
                                  return QString();
                              });
    if (!why.isEmpty())
        return refused(why);
    why = readEntries(root, kShapesKey, kAllowedKey, kShapes, shapeName, QStringLiteral("la forma"),
                      [&](int j, const QJsonValue& v) {
                          // Without this test toBool() would turn a number or a string into false,
                          // and the shape would silently be disallowed.
                          if (!v.isBool())
                              return QStringLiteral("la forma %1 (%2) non dice true o false")
                                  .arg(j)
                                  .arg(QString::fromUtf8(shapeName(j)));
                          settings.formeammesse[j] = v.toBool();
                          return QString();
                      });
    if (!why.isEmpty())
        return refused(why);

    // Two bounds that pass one by one can still be impossible together, so the pairs are checked
    // once all values are stored. A negative result means that no bound was found at fault.
    const int bad = firstUnshowableBound(settings.limitifiltri);
    if (bad >= 0) {
        // Partners are an even index and the odd one after it, so flipping the lowest bit finds
        // the other from either side: 4 gives 5, and 5 gives 4.
        const int partner = bad ^ 1;
        return refused(QStringLiteral("il limite %1 (%2) vale %3 e il limite %4 (%5) vale %6: il pannello "
                                      "non può mostrare questa coppia")
                           .arg(bad)
                           .arg(QString::fromUtf8(boundName(bad)))
                           .arg(settings.limitifiltri[bad])
                           .arg(partner)
                           .arg(QString::fromUtf8(boundName(partner)))
                           .arg(settings.limitifiltri[partner]));
    }
    FilterPresetRead r;
    r.ok = true;
    r.settings = settings;
    return r;
}

FilterPresetRead tooLargeFilterPreset()
{
    return refused(QStringLiteral("è troppo grande per essere un file di filtri di trelivo"));
}

FilterPresetRead readFilterPresetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("non si può aprire (%1)").arg(fileErrorText(errno)));
    constexpr auto kMaxPresetBytes = static_cast<qint64>(kMaxFilterPresetBytes);
    // The size is compared before reading, so an oversized file is refused without loading its
    // contents.
    if (file.size() > kMaxPresetBytes)
        return tooLargeFilterPreset();
    const QByteArray bytes = file.read(kMaxPresetBytes + 1);
    // read() returns just the bytes, with no sign of failure in them. Without this test a disk
    // error would reach the parser as empty or shortened text and be reported as a file that is no
    // preset.
    if (file.error() != QFileDevice::NoError)
        return refused(QStringLiteral("non si può leggere (%1)").arg(fileErrorText(errno)));
    return readFilterPreset(bytes);
}

} // namespace trelivo
