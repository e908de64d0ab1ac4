#pragma once

#include <OgreVector.h>

// Per-axis clamps of engine vectors that return the clamped copy; Ogre only clamps in place.

// Each component raised to at least the matching component of lower.
inline Ogre::Vector3 clampMin(const Ogre::Vector3& v, const Ogre::Vector3& lower)
{
    Ogre::Vector3 clamped = v;
    clamped.makeCeil(lower);
    return clamped;
}

// Each component lowered to at most the matching component of upper.
inline Ogre::Vector3 clampMax(const Ogre::Vector3& v, const Ogre::Vector3& upper)
{
    Ogre::Vector3 clamped = v;
    clamped.makeFloor(upper);
    return clamped;
}
