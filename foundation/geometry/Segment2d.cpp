#include "foundation/geometry/Segment2d.h"

#include <algorithm>
#include <cmath>

namespace {

// Distances in metres below which points count as lying on a line. Plan coordinates are
// floats of at most a few hundred metres, whose rounding stays well below this.
constexpr float kOnLineTolerance = 1e-5f;

// Collinear (or degenerate) segments: the sign tests below cannot tell apart segments that
// lie apart on their common line, so compare their extents along that line instead.
bool collinearSegmentsTouch(const Segment2d& a, const Segment2d& b, bool& collinear)
{
    const Segment2d& ref = a.length() >= b.length() ? a : b;
    const Segment2d& other = &ref == &a ? b : a;
    const float len = ref.length();
    collinear = false;
    if (len == 0) {
        // Both are points.
        collinear = true;
        return (a.p0 - b.p0).length() <= kOnLineTolerance;
    }
    const Vector2 dir = (ref.p1 - ref.p0) / len;
    if (std::abs(crossProduct(dir, other.p0 - ref.p0)) > kOnLineTolerance
        || std::abs(crossProduct(dir, other.p1 - ref.p0)) > kOnLineTolerance)
        return false;
    collinear = true;
    const float t0 = dir.dotProduct(other.p0 - ref.p0);
    const float t1 = dir.dotProduct(other.p1 - ref.p0);
    return std::max(t0, t1) >= -kOnLineTolerance && std::min(t0, t1) <= len + kOnLineTolerance;
}

} // namespace

Vector2 Segment2d::direction() const
{
    Vector2 dir = p1 - p0;
    dir.normalise();
    return dir;
}

void Segment2d::extend(float d)
{
    const Vector2 dir = direction();
    p0 -= dir * d;
    p1 += dir * d;
}

Vector2 Segment2d::pointAtDistance(float d) const
{
    return p0 + direction() * d;
}

float Segment2d::projectDistance(const Vector2& p) const
{
    return direction().dotProduct(p - p0);
}

Vector2 Segment2d::projectPoint(const Vector2& p) const
{
    return p0 + direction() * projectDistance(p);
}

bool Segment2d::isPointNear(const Vector2& p, float tolerance) const
{
    const float t = projectDistance(p);
    if (t < 0 || t > length())
        return false;
    return tolerance > (p - (p0 + direction() * t)).length();
}

bool Segment2d::intersects(const Segment2d& other) const
{
    bool collinear = false;
    const bool touch = collinearSegmentsTouch(*this, other, collinear);
    if (collinear)
        return touch;
    const Vector2& q0 = other.p0;
    const Vector2& q1 = other.p1;
    // Neither segment has both ends strictly on one side of the other's line.
    return crossProduct(q0 - p0, q1 - p0) * crossProduct(q0 - p1, q1 - p1) <= 0
        && crossProduct(p0 - q0, p1 - q0) * crossProduct(p0 - q1, p1 - q1) <= 0;
}
