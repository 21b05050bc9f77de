// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "stats/moneytext.h"
#include "stats/playvalue.h"

#include <QJsonObject>

#include <cstdio>

namespace batch {

namespace {

// The window offers at most this many columns (every accepted column of a
// reduction); the tool takes as many.
constexpr std::size_t kMostColumns = trelivo::kMostValuedColumns;

// By level, "8" down to "4".
template <typename T>
QJsonObject byLevel(const std::array<T, trelivo::kColumnSize + 1>& values)
{
    // The arrays are indexed by the level itself, hence kColumnSize + 1 entries; those below
    // kLowLevel are left out. Counts become doubles, which hold whole numbers exactly up to 2^53,
    // far above the 10518300 draws. QJsonObject sorts its keys, so the output runs from "4" up
    // although the loop runs down.
    QJsonObject o;
    for (int h = trelivo::kTopLevel; h >= trelivo::kLowLevel; --h)
        o[QString::number(h)] = static_cast<double>(values[static_cast<std::size_t>(h)]);
    return o;
}

// Checks the options first, then reads the columns and values them in one call. The price and
// prizes play no part in the hit counts: they enter only with playCost and expectedReturn at the
// end.
int valueCommand(const Invocation& in)
{
    trelivo::PlayValueOptions options;
    const std::optional<int> threads = threadsOption(in);
    if (!threads)
        return kBadArguments;
    if (*threads > 0)
        options.threads = *threads;
    // Starts with neither price nor prizes. What is not given stays unset, and the amounts that
    // need it are then missing from the report.
    trelivo::PlayMoney money;
    if (in.isSet("price")) {
        // Amounts are kept in cents: 1.50 is 150. A text that cannot be read leaves the price
        // empty, which the next line turns into a usage message.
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
    // Exactly the limit still passes. The 10000 in the message is typed in, here and in the help,
    // and has to follow kMostValuedColumns.
    if (columns->size() > kMostColumns) {
        std::fprintf(stderr, "trelivo-batch: %s: more than 10000 columns\n",
                     shownName(in.path(0)).toUtf8().constData());
        return kFileFault;
    }
    // The optional is opened without a test, so the checks on the columns must stay ahead of this
    // call.
    const trelivo::PlayValue v = *trelivo::valuePlay(*columns, options);

    QJsonObject random;
    random[QStringLiteral("atLeastProbability")] = byLevel(v.randomAtLeast);
    QJsonObject out;
    out[QStringLiteral("columns")] = v.columns;
    // All ways to draw 8 of 32 numbers, 10518300. Dividing a count in `atLeast` or `exactly` by it
    // gives the probability, to set beside the ones in `random`.
    out[QStringLiteral("draws")] = static_cast<double>(trelivo::kAllDraws);
    out[QStringLiteral("atLeast")] = byLevel(v.atLeast);
    out[QStringLiteral("exactly")] = byLevel(v.exactly);
    out[QStringLiteral("expectedColumns")] = byLevel(v.expectedColumns);
    out[QStringLiteral("random")] = random;
    // Amounts in euro.
    if (const std::optional<double> cost = trelivo::playCost(v, money))
        out[QStringLiteral("cost")] = *cost / 100;
    // Like the cost, this comes in cents and is divided for the report: 1500 becomes 15. Either
    // key is there only if its function gives a value.
    if (const std::optional<double> ret = trelivo::expectedReturn(v, money))
        out[QStringLiteral("expectedReturn")] = *ret / 100;
    return print(out);
}

} // namespace

// The option names here are the ones valueCommand asks for, and its single path is the file of
// columns: no archive is read.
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
