#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreSceneNode.h>

// The world bounds of the node and everything below it. The octree scene manager's nodes keep
// only their own objects' box, so the subtree is merged here.
Ogre::AxisAlignedBox subtreeWorldBounds(const Ogre::SceneNode* node);

// The same from the nodes' present positions, turns and scales, updating no node. Updating a
// node re-files it in the octree, which can cost time in proportion to the scene's size; a tool
// that follows its object on every mouse move leaves that to the next frame.
Ogre::AxisAlignedBox currentSubtreeWorldBounds(const Ogre::SceneNode* node);

// The node's world transform from its own and its parents' present placements, updating no
// node: a child keeps its derived placement until the next update reaches it, even after its
// parent moved.
Ogre::Affine3 currentWorldTransform(const Ogre::Node* node);
