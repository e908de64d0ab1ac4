/*
 * Keeps two switches and, when either is set, attaches or detaches the entity so that it hangs on
 * the node exactly while both are on.
 */
#include "scene3d/scene/ProceduralPlacement.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

void ProceduralPlacement::setContentAttached(bool attached, Ogre::SceneNode& node, Ogre::Entity& entity, bool visible)
{
    m_contentAttached = attached;
    apply(node, entity, visible);
}

void ProceduralPlacement::setBoundsEnabled(bool enabled, Ogre::SceneNode& node, Ogre::Entity& entity, bool visible)
{
    m_boundsEnabled = enabled;
    apply(node, entity, visible);
}

void ProceduralPlacement::apply(Ogre::SceneNode& node, Ogre::Entity& entity, bool visible) const
{
    const bool hang = m_contentAttached && m_boundsEnabled;
    // Checking the parent makes a repeated call do nothing; Ogre throws when an attached object is
    // attached again.
    if (hang && !entity.getParentNode()) {
        node.attachObject(&entity);
        entity.setVisible(visible);
    } else if (!hang && entity.getParentNode()) {
        entity.detachFromParent();
    }
}
