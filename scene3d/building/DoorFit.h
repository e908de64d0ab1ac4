#pragma once

#include "scene3d/building/WallLayout.h"

#include <OgreAxisAlignedBox.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

// How a door model is fitted into its opening and how its moving parts turn or slide. Pure
// arithmetic over the model's boxes as loaded (in the model's own frame), so the fit can be
// checked without an engine.

// Models of the door types 0 to 3; null for any other type (nothing is loaded then).
const char* doorModelPath(int doorType);

// The opening and the wall it stands in.
struct DoorOpening : OpeningInWall
{
    int doorType = 0;
    int openType = 0;
};

// The door object's container (in the wall's frame) and the model node inside it.
struct DoorFit
{
    Ogre::Vector3 containerPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 containerScale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Vector3 modelPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion modelOrientation = Ogre::Quaternion::IDENTITY;
    // False when the model lacks the part the fit measures (or it has no size): the container
    // is only placed, the model keeps its place.
    bool fitted = false;
};

// frame: the box of the part "door_frame" (hinged and double sliding doors); panel: the box
// of the sliding panel (single sliding door). A null box counts as missing.
DoorFit fitDoor(const DoorOpening& door, const Ogre::AxisAlignedBox& frame, const Ogre::AxisAlignedBox& panel);

// The vertical axis a hinged leaf turns about, as a point of the leaf's box. leaf is 0 for
// the single leaf, 1 and 2 for the left and right leaves of a double door.
Ogre::Vector2 hingeCorner(int openType, int leaf, const Ogre::AxisAlignedBox& bounds);

// The turn of a hinged leaf in degrees about the vertical axis: 0 when closed.
float leafAngle(int openType, int leaf, bool open);

// The offset along x of a sliding panel from where it was loaded: 0 when closed.
float slideOffset(int doorType, bool open, const Ogre::AxisAlignedBox& panel);
