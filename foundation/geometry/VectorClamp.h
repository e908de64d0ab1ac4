#pragma once

#include <OgreVector.h>

#include <algorithm>

// Per-axis clamps of engine vectors, which stock Ogre lacks.

// Each component raised to at least the matching component of lower.
inline Ogre::Vector3 clampMin(const Ogre::Vector3& v, const Ogre::Vector3& lower)
{
    return {std::max(v.x, lower.x), std::max(v.y, lower.y), std::max(v.z, lower.z)};
}

// Each component lowered to at most the matching component of upper.
inline Ogre::Vector3 clampMax(const Ogre::Vector3& v, const Ogre::Vector3& upper)
{
    return {std::min(v.x, upper.x), std::min(v.y, upper.y), std::min(v.z, upper.z)};
}
