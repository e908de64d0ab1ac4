#pragma once

#include <OgrePlane.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

// The frame of a box face: local x and y span the face from its origin, local z is the
// outward normal. The default frame is the ground plane at the world origin, which is what
// an item answers while it sits on no face.
struct FaceFrame
{
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 origin = Ogre::Vector3::ZERO;

    Ogre::Plane plane() const { return Ogre::Plane(orientation * Ogre::Vector3::UNIT_Z, origin); }
    Ogre::Vector3 xAxis() const { return orientation * Ogre::Vector3::UNIT_X; }
};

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
    FaceFrame faceFrame(int face) const;
    // Extent of the face along its frame's x and y; (0, 0) for an unknown face number.
    Ogre::Vector2 faceSize(int face) const;
    // A world point in the frame of a face.
    Ogre::Vector3 toFaceLocal(int face, const Ogre::Vector3& worldPoint) const;
    // The first face (in face order) that looks towards the ray and whose rectangle the
    // ray's line passes strictly inside; -1 when none. For a ray starting outside the box
    // that is the face through which it enters.
    int pickFace(const Ogre::Vector3& rayOrigin, const Ogre::Vector3& rayDirection) const;
};
