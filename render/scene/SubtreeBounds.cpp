/*
 * Gives world bounds and transforms in two ways: from the boxes stored at the last scene update,
 * or computed from the nodes' own local values. The second way hands a Placement from parent to
 * child, down the subtree for bounds and down from the root for a single transform, so moves made
 * since that update count.
 */
#include "render/scene/SubtreeBounds.h"

#include <OgreMovableObject.h>

// A node moved since the last update still counts at its old place.
Ogre::AxisAlignedBox subtreeWorldBounds(const Ogre::SceneNode* node)
{
    Ogre::AxisAlignedBox box = node->_getWorldAABB();
    for (const Ogre::Node* child : node->getChildren())
        box.merge(subtreeWorldBounds(static_cast<const Ogre::SceneNode*>(child)));
    return box;
}

namespace {

struct Placement
{
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    Ogre::Vector3 scale;
};

// A child's world placement derived from its parent's as Ogre derives it on an update.
Placement placementOf(const Ogre::Node* child, const Placement& parent)
{
    Placement p;
    p.orientation = child->getInheritOrientation() ? parent.orientation * child->getOrientation() : child->getOrientation();
    p.scale = child->getInheritScale() ? parent.scale * child->getScale() : child->getScale();
    // The parent's scale and turn apply to the offset even when the child inherits neither: an
    // unturned parent at x 10 with scale 2 puts a child at x 1 on x 12.
    p.position = parent.orientation * (parent.scale * child->getPosition()) + parent.position;
    return p;
}

Placement currentPlacement(const Ogre::Node* node)
{
    // A node without a parent has its local values as world values, which ends the recursion.
    const Ogre::Node* parent = node->getParent();
    if (!parent)
        return {node->getPosition(), node->getOrientation(), node->getScale()};
    return placementOf(node, currentPlacement(parent));
}

void mergeSubtree(const Ogre::SceneNode* node, const Placement& placement, Ogre::AxisAlignedBox& box)
{
    Ogre::Affine3 transform;
    transform.makeTransform(placement.position, placement.scale, placement.orientation);
    for (const Ogre::MovableObject* object : node->getAttachedObjects()) {
        Ogre::AxisAlignedBox objectBox = object->getBoundingBox();
        objectBox.transform(transform);
        box.merge(objectBox);
    }
    for (const Ogre::Node* child : node->getChildren())
        mergeSubtree(static_cast<const Ogre::SceneNode*>(child), placementOf(child, placement), box);
}

} // namespace

Ogre::AxisAlignedBox currentSubtreeWorldBounds(const Ogre::SceneNode* node)
{
    // The node's own derived values are brought up to date from its parents on demand.
    Ogre::AxisAlignedBox box;
    // Placements below this node are computed from here down; without attached objects the box
    // stays null.
    mergeSubtree(node, {node->_getDerivedPosition(), node->_getDerivedOrientation(), node->_getDerivedScale()}, box);
    return box;
}

Ogre::Affine3 currentWorldTransform(const Ogre::Node* node)
{
    const Placement p = currentPlacement(node);
    Ogre::Affine3 transform;
    transform.makeTransform(p.position, p.scale, p.orientation);
    return transform;
}
