#include "commands.h"

#include "archive/reader.h"
#include "system/enumeration.h"
#include "system/results.h"
#include "system/run.h"

#include <QJsonObject>

#include <algorithm>
#include <set>

namespace batch {

namespace {

// A sign list: numbers 1..32, each once.
std::optional<std::vector<int>> signList(const QString& text)
{
    auto list = intList(text);
    if (!list)
        return std::nullopt;
    std::sort(list->begin(), list->end());
    if (std::adjacent_find(list->begin(), list->end()) != list->end())
        return std::nullopt;
    for (int n : *list)
        if (n < 1 || n > trelivo::kNumbers)
            return std::nullopt;
    return list;
}

} // namespace

int runCommand(const QStringList& arguments)
{
    QStringList args = arguments;
    bool present = false;
    const auto fixedText = takeOption(args, QStringLiteral("--fixed"), present);
    const auto variableText = takeOption(args, QStringLiteral("--variable"), present);
    const auto boundsText = takeOption(args, QStringLiteral("--bounds"), present);
    const bool haveBounds = present;
    const auto shapesText = takeOption(args, QStringLiteral("--shapes"), present);
    const bool haveShapes = present;
    if (!fixedText || !variableText || !boundsText || !shapesText)
        return usage(QStringLiteral("an option without its value"));
    if (args.size() != 1)
        return usage(QStringLiteral("run takes one archive file"));

    trelivo::SystemSigns signs;
    const auto fixed = signList(*fixedText);
    const auto variable = signList(*variableText);
    if (!fixed || !variable)
        return usage(QStringLiteral("signs must be numbers 1..32, each once"));
    for (int n : *fixed)
        if (std::binary_search(variable->begin(), variable->end(), n))
            return usage(QStringLiteral("a number is both fixed and variable"));
    signs.fixed = *fixed;
    signs.variable = *variable;

    trelivo::FilterSettings settings;
    if (haveBounds) {
        const auto bounds = intList(*boundsText);
        if (!bounds || bounds->size() != trelivo::kBounds)
            return usage(QStringLiteral("--bounds takes 28 whole numbers"));
        std::copy(bounds->begin(), bounds->end(), settings.limitifiltri.begin());
    }
    if (haveShapes) {
        if (shapesText->size() != trelivo::kShapes)
            return usage(QStringLiteral("--shapes takes 8 flags 0 or 1"));
        for (int j = 0; j < trelivo::kShapes; ++j) {
            const QChar f = shapesText->at(j);
            if (f != QLatin1Char('0') && f != QLatin1Char('1'))
                return usage(QStringLiteral("--shapes takes 8 flags 0 or 1"));
            settings.formeammesse[j] = f == QLatin1Char('1');
        }
    }

    // No archive file yet is an empty archive; a damaged one stops here.
    const trelivo::ArchiveReadResult archive = trelivo::readArchiveFile(args.first().toStdString());
    if (!archive.ok && archive.error.kind != trelivo::ArchiveError::Kind::Missing) {
        printArchiveFault(archive.error.message);
        return kArchiveFault;
    }

    const int nsv = static_cast<int>(signs.variable.size());
    const int nsv8 = trelivo::kColumnSize - static_cast<int>(signs.fixed.size());
    const trelivo::RunResult r = trelivo::runSystem(signs, archive.coupons, settings);

    QJsonArray elim;
    for (std::int64_t e : r.elim)
        elim.append(static_cast<qint64>(e));
    QJsonArray accepted;
    QJsonArray lines;
    for (std::size_t i = 0; i < r.colris.size(); ++i) {
        accepted.append(jsonColumn(r.colris[i]));
        lines.append(QString::fromStdString(trelivo::resultLine(static_cast<int>(i) + 1, r.colris[i])));
    }
    QJsonObject out;
    out[QStringLiteral("coltot")] = static_cast<qint64>(trelivo::coltot(nsv, nsv8));
    out[QStringLiteral("colfin")] = r.colfin;
    out[QStringLiteral("stopped")] = r.stopped;
    out[QStringLiteral("elim")] = elim;
    out[QStringLiteral("accepted")] = accepted;
    out[QStringLiteral("lines")] = lines;
    print(out);
    return kOk;
}

} // namespace batch
