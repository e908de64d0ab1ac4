#include "render/SubtreeBounds.h"

Ogre::AxisAlignedBox subtreeWorldBounds(const Ogre::SceneNode* node)
{
    Ogre::AxisAlignedBox box = node->_getWorldAABB();
    for (const Ogre::Node* child : node->getChildren())
        box.merge(subtreeWorldBounds(static_cast<const Ogre::SceneNode*>(child)));
    return box;
}
