// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/settings.h"

namespace trelivo {

namespace {

bool isLowerBound(int i) { return i == SommaMin || (i % 2 == 0 && i != SommaMax); }

int stepOf(int i) { return (i == SommaMax || i == SommaMin) ? 10 : 1; }

int wrapOf(int i)
{
    if (i == VuotiMin)
        return 5;
    if (i == VuotiMax)
        return 14;
    return kInitialLimiti[i];
}

struct Range {
    int lowest, highest, step;
};

Range rangeOf(int i)
{
    if (i == PariMin || i == PariMax)
        return {1, 7, 1};
    if (i == VuotiMin || i == VuotiMax)
        return {4, 14, 1};
    if (i == SommaMin || i == SommaMax)
        return {70, 160, 10};
    return {0, 5, 1};
}

constexpr const char* kBoundNames[kBounds] = {
    "conf.col.p. min", "conf.col.p. max", "conf.pr.qt. min", "conf.pr.qt. max", "conf.totale min", "conf.totale max",
    "ZONA 1 min",      "ZONA 1 max",      "ZONA 2 min",      "ZONA 2 max",      "ZONA 3 min",      "ZONA 3 max",
    "ZONA 4 min",      "ZONA 4 max",      "INTER.SING. min", "INTER.SING. max", "INER.DOPP. min",  "INER.DOPP. max",
    "INTER.TRIP. min", "INTER.TRIP. max", "INTER.QUA. min",  "INTER.QUA. max",  "PAR-DIS min",     "PAR-DIS max",
    "VUOTI min",       "VUOTI max",       "SOM. max",        "SOM. min",
};

constexpr const char* kShapeNames[kShapes] = {
    "SINGOLE", "UNA COPPIA", "DUE COPPIE", "UNA TERNA", "DUE TERNE", "COPP+TERNA", "TRE COPPIE", "COPP+QUAT",
};

} // namespace

bool boundValueShowable(int i, int v)
{
    if (i < 0 || i >= kBounds)
        return false;
    const Range r = rangeOf(i);
    return v >= r.lowest && v <= r.highest && (v - r.lowest) % r.step == 0;
}

int firstUnshowableBound(const Limiti& limitifiltri)
{
    for (int i = 0; i < kBounds; i += 2) {
        const int lowerIndex = isLowerBound(i) ? i : i + 1;
        const int upperIndex = lowerIndex ^ 1;
        if (!boundValueShowable(i, limitifiltri[i]))
            return i;
        if (!boundValueShowable(i + 1, limitifiltri[i + 1]))
            return i + 1;
        const int lower = limitifiltri[lowerIndex];
        const int upper = limitifiltri[upperIndex];
        // A lower bound wraps to 5 when it reaches its upper bound of 4.
        const bool wrappedStretch = lowerIndex == VuotiMin && lower == 5 && upper == 4;
        if (lower > upper && !wrappedStretch)
            return lowerIndex;
    }
    return -1;
}

const char* boundName(int i) { return i >= 0 && i < kBounds ? kBoundNames[i] : ""; }

const char* shapeName(int j) { return j >= 0 && j < kShapes ? kShapeNames[j] : ""; }

int passofiltro(Limiti& limitifiltri, int i)
{
    if (i < 0 || i >= kBounds)
        return -1;
    int& v = limitifiltri[i];
    const int p = limitifiltri[i ^ 1];
    if (isLowerBound(i))
        v = v < p ? v + stepOf(i) : wrapOf(i);
    else
        v = v > p ? v - stepOf(i) : wrapOf(i);
    return v;
}

} // namespace trelivo
