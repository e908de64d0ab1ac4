/*
 * Moves and aims engine lights through their parent scene node, and refreshes that node within the
 * call instead of at the next scene update.
 */
#include "scene3d/lights/LightNode.h"

#include "render/scene/EngineGuard.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {

Ogre::SceneNode* nodeOf(Ogre::Light* light)
{
    // An existing node is used as it is, so whatever else is attached to it moves and turns with
    // the light.
    if (Ogre::SceneNode* node = light->getParentSceneNode())
        return node;
    // Directly under the root, local and world coordinates agree as long as the root is not moved.
    Ogre::SceneNode* node = light->_getManager()->getRootSceneNode()->createChildSceneNode();
    node->attachObject(light);
    return node;
}

} // namespace

void setLightPosition(Ogre::Light* light, const Ogre::Vector3& position)
{
    Ogre::SceneNode* node = nodeOf(light);
    setNodePosition(node, position);
    node->_update(true, false);
}

void setLightDirection(Ogre::Light* light, const Ogre::Vector3& direction)
{
    Ogre::SceneNode* node = nodeOf(light);
    setNodeDirection(node, direction);
    node->_update(true, false);
}

Ogre::Vector3 lightPosition(Ogre::Light* light)
{
    return light->getDerivedPosition(true);
}

Ogre::Vector3 lightDirection(Ogre::Light* light)
{
    return light->getDerivedDirection();
}
