#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreVector.h>

namespace Ogre {
class SceneNode;
}

// A hinged leaf of a door model: the part's node hangs from a pivot node placed on the
// hinge, so turning the pivot swings the leaf about it. Boxes are in the model's frame as
// loaded. A part the model lacks keeps null nodes.
struct DoorPart
{
    Ogre::SceneNode* pivot = nullptr;
    Ogre::Vector3 rest = Ogre::Vector3::ZERO;
    Ogre::AxisAlignedBox bounds;
    Ogre::SceneNode* part = nullptr;
};

// A sliding panel of a door model.
struct DoorSlidePart
{
    Ogre::SceneNode* part = nullptr;
    Ogre::AxisAlignedBox bounds;
    Ogre::Vector3 rest = Ogre::Vector3::ZERO;
};
