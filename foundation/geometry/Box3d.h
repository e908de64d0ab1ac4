#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

// A box in space: the local box min-max, turned by orientation and moved to position
// (a local point q is the world point position + orientation * q). Faces are numbered
// 0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z.
class Box3d
{
public:
    Ogre::Vector3 min = Ogre::Vector3::ZERO;
    Ogre::Vector3 max = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;

    // The frame of one face: its local x and y span the face from its origin corner (whose
    // world position goes to origin), its local z is the outward normal.
    Ogre::Quaternion faceFrame(int face, Ogre::Vector3& origin) const;
    // Extent of the face along its frame's x and y; (0, 0) for an unknown face number.
    Ogre::Vector2 faceSize(int face) const;
    // A world point in the frame of a face.
    Ogre::Vector3 toFaceLocal(int face, const Ogre::Vector3& worldPoint) const;
    // The first face (in face order) that looks towards the ray and whose rectangle the
    // ray's line passes strictly inside; -1 when none. For a ray starting outside the box
    // that is the face through which it enters.
    int pickFace(const Ogre::Vector3& rayOrigin, const Ogre::Vector3& rayDirection) const;
};
