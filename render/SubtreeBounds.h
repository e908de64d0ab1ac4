#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreSceneNode.h>

// The world bounds of the node and everything below it. The octree scene manager's nodes keep
// only their own objects' box, so the subtree is merged here.
Ogre::AxisAlignedBox subtreeWorldBounds(const Ogre::SceneNode* node);
