// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "stats/moneytext.h"
#include "system/columnfile.h"
#include "stats/playvalue.h"

#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace batch {

namespace {

constexpr int kMaxThreads = 256;
// A file of columns larger than this is no export of a run.
constexpr std::streamsize kColumnFileLimit = 4 * 1024 * 1024;
// The window offers at most this many columns (every accepted column of a
// reduction); the tool takes as many.
constexpr std::size_t kMostColumns = trelivo::kMostValuedColumns;

std::optional<std::vector<trelivo::Column>> columnsFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "trelivo-batch: %s: %s\n", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(kColumnFileLimit) + 1, '\0');
    file.read(text.data(), kColumnFileLimit + 1);
    if (file.bad()) {
        std::fprintf(stderr, "trelivo-batch: %s: the file cannot be read\n", path.c_str());
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (file.gcount() > kColumnFileLimit) {
        std::fprintf(stderr, "trelivo-batch: %s: too large for a file of columns\n", path.c_str());
        return std::nullopt;
    }
    const trelivo::ColumnFileRead read = trelivo::parseColumnFile(text);
    if (!read.ok) {
        printArchiveFault(read.message);
        return std::nullopt;
    }
    if (read.columns.size() > kMostColumns) {
        std::fprintf(stderr, "trelivo-batch: %s: more than 10000 columns\n", path.c_str());
        return std::nullopt;
    }
    return read.columns;
}

// By level, "8" down to "4".
template <typename T>
QJsonObject byLevel(const std::array<T, trelivo::kColumnSize + 1>& values)
{
    QJsonObject o;
    for (int h = trelivo::kTopLevel; h >= trelivo::kLowLevel; --h)
        o[QString::number(h)] = static_cast<double>(values[static_cast<std::size_t>(h)]);
    return o;
}

int valueCommand(const Invocation& in)
{
    trelivo::PlayValueOptions options;
    if (in.isSet("threads")) {
        bool ok = false;
        const int threads = in.value("threads").trimmed().toInt(&ok);
        if (!ok || threads < 1 || threads > kMaxThreads)
            return usage(QStringLiteral("--threads takes a whole number from 1 to %1").arg(kMaxThreads));
        options.threads = threads;
    }
    trelivo::PlayMoney money;
    if (in.isSet("price")) {
        money.price = trelivo::parseEuroCents(in.value("price").toStdString());
        if (!money.price)
            return usage(QStringLiteral("--price takes an amount with at most two decimals, such as 1.50"));
    }
    if (in.isSet("prizes")) {
        const auto prizes = trelivo::parsePrizes(in.value("prizes").toStdString());
        if (!prizes)
            return usage(QStringLiteral("--prizes takes LEVEL=AMOUNT pairs for levels 8 to 4, each at most once, "
                                        "such as 8=100000,7=1000,6=50"));
        money.prizes = *prizes;
    }
    const std::optional<std::vector<trelivo::Column>> columns = columnsFile(in.path(0));
    if (!columns)
        return kFileFault;
    const trelivo::PlayValue v = *trelivo::valuePlay(*columns, options);

    QJsonObject random;
    random[QStringLiteral("atLeastProbability")] = byLevel(v.randomAtLeast);
    QJsonObject out;
    out[QStringLiteral("columns")] = v.columns;
    out[QStringLiteral("draws")] = static_cast<double>(trelivo::kAllDraws);
    out[QStringLiteral("atLeast")] = byLevel(v.atLeast);
    out[QStringLiteral("exactly")] = byLevel(v.exactly);
    out[QStringLiteral("expectedColumns")] = byLevel(v.expectedColumns);
    out[QStringLiteral("random")] = random;
    // Amounts in euro.
    if (const std::optional<double> cost = trelivo::playCost(v, money))
        out[QStringLiteral("cost")] = *cost / 100;
    if (const std::optional<double> ret = trelivo::expectedReturn(v, money))
        out[QStringLiteral("expectedReturn")] = *ret / 100;
    return print(out);
}

} // namespace

const SubCommand kValueCommand = {
    "value",
    "COLUMNS_FILE",
    1,
    1,
    "What a file of columns (as ESPORTA COLONNE writes it, at most 10000) is worth over all 10518300 possible "
    "draws: the draws where the best column hits at least and exactly each level 8..4, the columns expected at "
    "each level, the same chances for as many random distinct columns, and with --price and --prizes the cost and "
    "the expected return of one play (in euro).",
    {
        {"price", "X", "The price of one column, such as 1.50."},
        {"prizes", "8=A,7=B,6=C,5=D,4=E", "What one column pays at each level it hits exactly (any of the levels)."},
        {"threads", "N", "Threads that count the draws, 1 to 256 (default all the processors it may run on)."},
    },
    valueCommand,
};

} // namespace batch
