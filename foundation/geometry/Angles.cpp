/*
 * Converts between degrees and radians and brings degree angles into a fixed range, returning
 * float throughout.
 */
#include "foundation/geometry/Angles.h"

#include <cmath>

namespace {
constexpr double kDegToRad = 0.017453293;
}

float degToRad(float degrees)
{
    return static_cast<float>(degrees * kDegToRad);
}

float radToDeg(float radians)
{
    return static_cast<float>(radians / kDegToRad);
}

float normalizeAngle360(float degrees)
{
    // fmod keeps the sign of its input, so negatives are lifted first: -750 gives 3 * 360 - 750 =
    // 330, and -360 gives 360, which fmod turns into 0.
    if (degrees < 0)
        degrees = (1 - std::trunc(degrees / 360)) * 360 + degrees;
    return std::fmod(degrees, 360.0f);
}

float foldAngle180(float degrees)
{
    return degrees > 180 ? degrees - 360 : degrees;
}

float asinFloat(float x)
{
    return static_cast<float>(std::asin(static_cast<double>(x)));
}

float sqrtFloat(float x)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}
