/*
 * Converts doubles to int by clamping to its range, and folds angles into one period.
 */
#include "foundation/ClampedCast.h"

#include <cmath>
#include <limits>

int clampToInt(double value)
{
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    if (value <= lo)
        return std::numeric_limits<int>::min();
    if (value >= hi)
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The sign is kept: with period 360, 725 gives 5, -725 gives -5 and 360 stays 360.
double withinOneTurn(double angle, double period)
{
    return std::fabs(angle) > period ? std::fmod(angle, period) : angle;
}
