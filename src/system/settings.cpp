// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/settings.h"

#include "system/bounds.h"

#include <string>

namespace trelivo {

namespace {

// Moves, checks and names the filter panel's bounds. Steps, ranges and names come from the row
// boundPair gives for an index, and wrap values from kInitialLimiti apart from two set here. The
// bounds of a pair differ only in the lowest bit of their index, so i ^ 1 leads from either to its
// partner.
int stepOf(int i) { return boundPair(i).step; }

int wrapOf(int i)
{
    if (i == VuotiMin)
        return 5;
    if (i == VuotiMax)
        return 14;
    return kInitialLimiti[i];
}

// "conf.col.p. min", ...: the pair's name and the bound's role.
const std::string& nameOfBound(int i)
{
    // Built on the first call and kept until the program ends, so the pointers boundName returns
    // stay valid.
    static const std::array<std::string, kBounds> names = [] {
        std::array<std::string, kBounds> n;
        for (int b = 0; b < kBounds; ++b)
            n[static_cast<std::size_t>(b)] = std::string(boundPair(b).name) + (isLowerBound(b) ? " min" : " max");
        return n;
    }();
    return names[static_cast<std::size_t>(i)];
}

constexpr const char* kShapeNames[kShapes] = {
    "SINGOLE", "UNA COPPIA", "DUE COPPIE", "UNA TERNA", "DUE TERNE", "COPP+TERNA", "TRE COPPIE", "COPP+QUAT",
};

} // namespace

bool boundValueShowable(int i, int v)
{
    if (i < 0 || i >= kBounds)
        return false;
    const BoundPair& r = boundPair(i);
    return v >= r.lowest && v <= r.highest && (v - r.lowest) % r.step == 0;
}

int firstUnshowableBound(const Limiti& limitifiltri)
{
    for (int i = 0; i < kBounds; i += 2) {
        // For the sum's pair i is 26, the upper bound, so the lower index becomes 27.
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

const char* boundName(int i) { return i >= 0 && i < kBounds ? nameOfBound(i).c_str() : ""; }

const char* shapeName(int j) { return j >= 0 && j < kShapes ? kShapeNames[j] : ""; }

int passofiltro(Limiti& limitifiltri, int i)
{
    if (i < 0 || i >= kBounds)
        return -1;
    int& v = limitifiltri[i];
    const int p = limitifiltri[i ^ 1];
    // With the empty-stretch pair at 4 and 4, a click on the lower bound gives 5; a click on the
    // upper then finds 4 > 5 false and wraps to 14, which restores the order.
    if (isLowerBound(i))
        v = v < p ? v + stepOf(i) : wrapOf(i);
    else
        v = v > p ? v - stepOf(i) : wrapOf(i);
    return v;
}

} // namespace trelivo
