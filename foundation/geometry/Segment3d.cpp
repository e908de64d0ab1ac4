/*
 * Finds where two segments in space cross by working in the plane spanned by their directions. The
 * candidate point is placed on the other segment first, then parameterOf decides whether it also
 * falls within this one.
 */
#include "foundation/geometry/Segment3d.h"

#include <cmath>

namespace {

bool nearlyZero(const Ogre::Vector3& v)
{
    constexpr float kEpsilon = 1e-7f;
    return std::abs(v.x) < kEpsilon && std::abs(v.y) < kEpsilon && std::abs(v.z) < kEpsilon;
}

} // namespace

float Segment3d::parameterOf(const Ogre::Vector3& p) const
{
    const Ogre::Vector3 d = p1 - p0;
    return (p - p0).dotProduct(d.normalisedCopy()) / d.length();
}

bool Segment3d::intersect(const Segment3d& other, Ogre::Vector3& point, float tolerance) const
{
    const Ogre::Vector3& q0 = other.p0;
    const Ogre::Vector3& q1 = other.p1;
    const Ogre::Vector3 d1 = (p1 - p0).normalisedCopy();
    const Ogre::Vector3 d2 = (q1 - q0).normalisedCopy();
    if (nearlyZero(d1 - d2) || nearlyZero(d1 + d2))
        return false;
    Ogre::Vector3 n = d1.crossProduct(d2);
    // A zero-length segment has no direction and so no crossing.
    if (n.normalise() == 0)
        return false;
    // The comparison is strict, so a tolerance of 0 rejects even lines that meet exactly.
    if (!(tolerance > std::abs(n.dotProduct(p0) - n.dotProduct(q0))))
        return false;
    // Sides of q0 and q1 relative to this segment's line, within the plane the two share.
    const Ogre::Vector3 b = n.crossProduct(d1).normalisedCopy();
    const float s0 = b.dotProduct(q0 - p0);
    const float s1 = b.dotProduct(q1 - p0);
    if (s0 * s1 > 0)
        return false;
    // With s0 = 1 and s1 = -3 the point lies 1/4 of the way from q0 to q1.
    const Ogre::Vector3 c = q0 + (q1 - q0) * (std::abs(s0) / (std::abs(s1) + std::abs(s0)));
    const float t = parameterOf(c);
    // Written as a negation so that a NaN parameter is rejected too.
    if (!(t >= 0 && t <= 1))
        return false;
    point = c;
    return true;
}
