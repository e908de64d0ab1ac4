/*
 * Sets up one camera, its node, the depth material and the shadow renderer on construction and
 * takes them down again, asking ViewGlobals for the scene manager each time.
 */
#include "render/lights/PointLightShared.h"

#include "render/materials/RequiredMaterial.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

PointLightShared::PointLightShared()
    : renderer(kFacesPerDraw)
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    camera = scene->createCamera("pointlight_camera");
    camera->setNearClipDistance(0.01f);
    camera->setFarClipDistance(100.0f);
    camera->setAspectRatio(1.0f);
    // Ninety degrees with an aspect of 1 makes one view exactly a cube face, so six of them cover
    // all directions without overlap.
    camera->setFOVy(Ogre::Radian(Ogre::Math::HALF_PI));
    node = scene->getRootSceneNode()->createChildSceneNode();
    node->attachObject(camera);
    depthMaterial = requiredMaterial("common/shadowdepthmap_pers");
}

PointLightShared::~PointLightShared()
{
    depthMaterial.reset();
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    if (!scene)
        return;
    scene->destroyCamera(camera);
    scene->destroySceneNode(node);
}
