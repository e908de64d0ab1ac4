#pragma once

#include <OgreVector.h>

// A segment in space from p0 to p1.
class Segment3d
{
public:
    Ogre::Vector3 p0 = Ogre::Vector3::ZERO;
    Ogre::Vector3 p1 = Ogre::Vector3::ZERO;

    Segment3d() = default;
    Segment3d(const Ogre::Vector3& p0_, const Ogre::Vector3& p1_) : p0(p0_), p1(p1_) {}

    float length() const { return (p1 - p0).length(); }
    // p0 + (p1 - p0) * t.
    Ogre::Vector3 pointAt(float t) const { return p0 + (p1 - p0) * t; }
    // The t of the foot of p on the segment's line (0 at p0, 1 at p1).
    float parameterOf(const Ogre::Vector3& p) const;
    // Whether the two segments cross, their lines passing within tolerance of each other;
    // point receives the crossing point on other. Parallel segments never intersect.
    bool intersect(const Segment3d& other, Ogre::Vector3& point, float tolerance) const;
};
