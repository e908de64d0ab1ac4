#include "document/symbols/SymbolBounds.h"

#include "foundation/geometry/Angles.h"

#include <cmath>

namespace {

// Whether the angle (degrees) lies in [from, from + sweep], also one turn further on.
bool inRange(float angle, float from, float sweep, bool strict)
{
    for (float a : {angle, angle + 360.0f}) {
        if (strict ? (from < a && a < from + sweep) : (from <= a && a <= from + sweep))
            return true;
    }
    return false;
}

} // namespace

Box2d arcBounds(double cx, double cy, double r, double angle1, double angle2)
{
    // Mirrored angles, as the painter receives them: the point at mirrored angle phi is the
    // arc's point at -phi, and the mirrored range [s, s + e] covers the arc exactly.
    const float s = normalizeAngle360(static_cast<float>(360.0 - angle2));
    const float e = static_cast<float>(angle2 > angle1 ? angle2 - angle1 : angle2 - angle1 + 360.0);
    Box2d box;
    auto mergeAt = [&](float phi) {
        const double rad = degToRad(phi);
        box.merge(static_cast<float>(cx + r * std::cos(rad)), static_cast<float>(cy - r * std::sin(rad)));
    };
    for (float phi : {90.0f, 180.0f, 270.0f, 360.0f}) {
        if (inRange(phi, s, e, true))
            mergeAt(phi);
    }
    mergeAt(s);
    mergeAt(s + e);
    return box;
}

Box2d ellipseArcBounds(float a, float b, float rotation, float start, float sweep)
{
    const float s0 = normalizeAngle360(-start - sweep);
    const double theta = degToRad(rotation);
    const double cosT = std::cos(theta);
    const double sinT = std::sin(theta);
    auto point = [&](double t) {
        const double ca = a * std::cos(t);
        const double sb = b * std::sin(t);
        return Vector2(static_cast<float>(cosT * ca - sinT * sb), static_cast<float>(sinT * ca + cosT * sb));
    };

    // Parameters of the top and bottom points (dy/dt = 0) and of the leftmost and rightmost
    // (dx/dt = 0). An axis along x or y gives infinite quotients, for which atan answers
    // +-90 degrees, as wanted.
    const double k = static_cast<double>(b) / a;
    const double ty = std::atan(k * (cosT / sinT));
    const double tx = std::atan(-k * (sinT / cosT));

    Box2d box;
    for (double t : {ty, ty + M_PI, tx, tx + M_PI}) {
        const float d = normalizeAngle360(radToDeg(static_cast<float>(t)));
        if (inRange(d, s0, sweep, false))
            box.merge(point(t));
    }
    box.merge(point(degToRad(s0)));
    box.merge(point(degToRad(s0 + sweep)));
    return box;
}
