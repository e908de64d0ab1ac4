#pragma once

#include <OgrePlane.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <array>

// One face of a cube texture as a camera at the cube's centre sees it. Each face is seen
// mirrored: the render system's cube faces run with the major axis pointing away and the
// horizontal axis reversed from a camera's picture of them.
struct CubeFace
{
    Ogre::Vector3 direction;
    Ogre::Vector3 up;
    Ogre::Vector3 mirrorNormal;

    // The camera node's orientation looking along the face.
    Ogre::Quaternion orientation() const;
    // The mirror plane through the cube's centre.
    Ogre::Plane mirrorAt(const Ogre::Vector3& centre) const;
};

// The six faces in the cube lookup's order (+X, -X, +Y, -Y, +Z, -Z).
const std::array<CubeFace, 6>& cubeFaces();
