#include "render/engine/RenderEngine.h"

#include "render/engine/PointLightShadow.h"
#include "render/engine/PointShadowPool.h"
#include "render/lights/PointLightShared.h"
#include "render/lights/SpotLightVolume.h"
#include "render/scene/ObjectNodes.h"
#include "render/scene/ViewGlobals.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

Ogre::Light* RenderEngine::createPointLight()
{
    auto* record = new PointLightShadow;
    m_pointLights.add(record->light(), record);
    return record->light();
}

void RenderEngine::destroyPointLight(Ogre::Light* light)
{
    if (!light)
        return;
    delete m_pointLights.take(light);
    // After shut-down the scene manager has taken its lights with it.
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    if (!scene)
        return;
    Ogre::SceneNode* node = light->getParentSceneNode();
    scene->destroyLight(light);
    if (node && node->numAttachedObjects() == 0 && node->numChildren() == 0)
        destroyNodeTree(node);
}

SpotLightVolume* RenderEngine::createSpotLight()
{
    auto* record = new SpotLightVolume;
    m_spotLights.add(record, record);
    return record;
}

void RenderEngine::destroySpotLight(SpotLightVolume* record)
{
    delete m_spotLights.take(record);
}

PointLightShared& RenderEngine::pointLightShared()
{
    if (!m_pointLightShared)
        m_pointLightShared = std::make_unique<PointLightShared>();
    return *m_pointLightShared;
}

PointShadowPool& RenderEngine::pointShadowPool()
{
    if (!m_pointShadowPool)
        m_pointShadowPool = std::make_unique<PointShadowPool>();
    return *m_pointShadowPool;
}

void RenderEngine::releaseLightRecords()
{
    // The records hold textures, meshes and entities of the engine root: they cannot outlive
    // it. Their owners find no record afterwards and leave them alone.
    for (PointLightShadow* record : m_pointLights.takeAll())
        delete record;
    for (SpotLightVolume* record : m_spotLights.takeAll())
        delete record;
    // The maps' faces are the shared renderer's targets.
    m_pointShadowPool.reset();
    m_pointLightShared.reset();
}
