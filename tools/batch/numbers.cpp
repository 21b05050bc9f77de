// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "stats/numberstats.h"

#include <QJsonArray>
#include <QJsonObject>

namespace batch {

namespace {

// A simulated chance is an estimate, so it goes out with the two ends of its interval. Chances
// written as a bare number elsewhere in this output carry none.
QJsonObject chanceObject(const trelivo::SimulatedChance& c)
{
    QJsonObject o;
    o[QStringLiteral("p")] = c.p;
    o[QStringLiteral("low")] = c.low;
    o[QStringLiteral("high")] = c.high;
    return o;
}

// Keeps the order of the rows as numberStats gives them; nothing is sorted here.
QJsonArray pairArray(const std::vector<trelivo::PairRow>& pairs)
{
    QJsonArray a;
    for (const trelivo::PairRow& p : pairs) {
        QJsonObject o;
        o[QStringLiteral("numbers")] = QJsonArray{p.first, p.second};
        o[QStringLiteral("count")] = p.count;
        a.append(o);
    }
    return a;
}

// All the figures come from one numberStats call; the rest only names them for the JSON. The
// thread option is checked first, so a bad one is reported without reading the archive.
int numbersCommand(const Invocation& in)
{
    const std::optional<int> threads = threadsOption(in);
    if (!threads)
        return kBadArguments;
    // An archive without coupons ends here as a fault, so numberStats gets at least one coupon.
    const std::optional<std::vector<trelivo::Column>> coupons = nonEmptyArchive(in.path(0));
    if (!coupons)
        return kArchiveFault;
    // The thread count is handed on as it is, 0 included, whereas run and value pass it on only
    // when it is above 0.
    const trelivo::NumberStats s = trelivo::numberStats(*coupons, *threads);

    QJsonArray numbers;
    for (const trelivo::NumberRow& r : s.numbers) {
        QJsonObject o;
        o[QStringLiteral("number")] = r.number;
        o[QStringLiteral("drawn")] = r.drawn;
        o[QStringLiteral("share")] = r.share;
        o[QStringLiteral("expected")] = r.expected;
        o[QStringLiteral("delay")] = r.delay;
        o[QStringLiteral("neverDrawn")] = r.neverDrawn;
        o[QStringLiteral("delayChance")] = r.delayChance;
        o[QStringLiteral("longestDelay")] = r.longestDelay;
        o[QStringLiteral("longestDelayChance")] = r.longestChance;
        // The chance above is for this number alone; this one is for some one of the 32 reaching
        // such a delay. With 32 numbers to look at, the longest delay of the lot is far less
        // surprising than it looks for a single number.
        o[QStringLiteral("anyNumberLongestDelayChance")] = chanceObject(r.anyLongestChance);
        numbers.append(o);
    }
    QJsonArray delays;
    for (const trelivo::DelayRow& d : s.delays) {
        QJsonObject o;
        // Read as a threshold: a row with delay 5 and numbers 3 goes out as three numbers at a
        // delay of 5 or more.
        o[QStringLiteral("atLeast")] = d.delay;
        o[QStringLiteral("numbers")] = d.numbers;
        o[QStringLiteral("expected")] = d.expected;
        delays.append(o);
    }
    QJsonObject pairs;
    pairs[QStringLiteral("expected")] = s.pairExpected;
    pairs[QStringLiteral("most")] = pairArray(s.most);
    pairs[QStringLiteral("least")] = pairArray(s.least);
    pairs[QStringLiteral("mostChance")] = chanceObject(s.mostChance);
    pairs[QStringLiteral("leastChance")] = chanceObject(s.leastChance);

    QJsonObject out;
    out[QStringLiteral("coupons")] = s.coupons;
    out[QStringLiteral("numbers")] = numbers;
    out[QStringLiteral("delays")] = delays;
    out[QStringLiteral("pairs")] = pairs;
    // Under 20 coupons there is no test: null.
    out[QStringLiteral("chiSquare")] = s.chiSquare ? QJsonValue(*s.chiSquare) : QJsonValue();
    // An empty QJsonValue is null, so both keys are present in any case and a test that was not
    // made differs from a value of 0.
    out[QStringLiteral("pValue")] = s.pValue ? QJsonValue(*s.pValue) : QJsonValue();
    out[QStringLiteral("simulations")] = trelivo::kNumberSimulations;
    return print(out);
}

} // namespace

// The figures in this help (20 pairs, 20 coupons, 2000 archives, 95%) are typed in and do not
// follow a change in the statistics. The `simulations` key does, as it is taken from
// kNumberSimulations.
const SubCommand kNumbersCommand = {
    "numbers",
    "ARCHIVE",
    1,
    1,
    "The 32 numbers of an archive one by one: times drawn, expected, current and longest delay with their chances "
    "for fair draws, the numbers by current delay, the 20 most and least frequent pairs, and the chi-square test "
    "of the frequencies (scaled by 31/24; none under 20 coupons). The chances for some one of the 32 numbers and "
    "for the pairs come from 2000 simulated archives from a fixed seed, with their 95% interval.",
    {
        {"threads", "N",
         "Threads that simulate, 1 to 256 (default all the processors it may run on); the result is "
         "the same on any number."},
    },
    numbersCommand,
};

} // namespace batch
