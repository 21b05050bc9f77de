#include "system/settings.h"

namespace trelivo {

namespace {

bool isLowerBound(int i)
{
    return i == SommaMin || (i % 2 == 0 && i != SommaMax);
}

int stepOf(int i)
{
    return (i == SommaMax || i == SommaMin) ? 10 : 1;
}

int wrapOf(int i)
{
    if (i == VuotiMin)
        return 5;
    if (i == VuotiMax)
        return 14;
    return kInitialLimiti[i];
}

} // namespace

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
