#pragma once

namespace Ogre {
class SceneManager;
class SceneNode;
} // namespace Ogre

// Scene nodes made and taken down by the thousand, one per top-level 3D object. Ogre 1.12 keeps
// a node's children in one list and searches it to remove a child, and its
// SceneNode::removeAndDestroyChild(SceneNode*) goes on with the child's place cut to 16 bits:
// beyond the 65,536th child it destroys another node. So no child list here grows with the
// design, and no node is removed by its place.

// A new node for one top-level object: below the root through a group node that holds a few
// hundred such nodes.
Ogre::SceneNode* createObjectNode(Ogre::SceneManager* scene);

// True for the group nodes that createObjectNode hangs object nodes through: they belong to no
// object.
bool isObjectNodeGroup(const Ogre::SceneNode* node);

// Destroys the node and everything below it, each found through the node itself, and the group
// node it leaves empty. For any node, whether made by createObjectNode or not, hung or not.
void destroyNodeTree(Ogre::SceneNode* node);
