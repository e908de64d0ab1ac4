#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

// The orientation of a camera (or node) looking along direction (its -z), with its x axis
// square to up and its y axis in the plane of up and the view. up must not be parallel to
// direction.
inline Ogre::Quaternion lookAlong(const Ogre::Vector3& direction, const Ogre::Vector3& up)
{
    const Ogre::Vector3 z = -direction.normalisedCopy();
    const Ogre::Vector3 x = up.crossProduct(z).normalisedCopy();
    const Ogre::Vector3 y = z.crossProduct(x).normalisedCopy();
    return Ogre::Quaternion(x, y, z);
}
