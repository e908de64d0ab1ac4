#pragma once

namespace Ogre {
class Node;
class SceneNode;
} // namespace Ogre

// Which picks may hit a scene node. A node without a mask of its own takes that of its
// nearest ancestor that has one; a node with none in its chain has mask 0, which no pick
// ever hits.
void setProbeMask(Ogre::SceneNode* node, unsigned mask);
unsigned probeMask(const Ogre::Node* node);
