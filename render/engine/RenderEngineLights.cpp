#include "render/engine/RenderEngine.h"

#include "render/engine/PointLightShadow.h"
#include "render/lights/PointLightShared.h"
#include "render/lights/SpotLightVolume.h"
#include "render/scene/ViewGlobals.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

Ogre::Light* RenderEngine::createPointLight()
{
    m_pointLights.push_back(new PointLightShadow);
    return m_pointLights.back()->light();
}

void RenderEngine::destroyPointLight(Ogre::Light* light)
{
    if (!light)
        return;
    auto found = std::find_if(m_pointLights.begin(), m_pointLights.end(),
                              [light](const PointLightShadow* record) { return record->light() == light; });
    if (found != m_pointLights.end()) {
        delete *found;
        m_pointLights.erase(found);
    }
    // After shut-down the scene manager has taken its lights with it.
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    if (!scene)
        return;
    Ogre::SceneNode* node = light->getParentSceneNode();
    scene->destroyLight(light);
    if (node && node->numAttachedObjects() == 0 && node->numChildren() == 0)
        scene->destroySceneNode(node);
}

SpotLightVolume* RenderEngine::createSpotLight()
{
    m_spotLights.push_back(new SpotLightVolume);
    return m_spotLights.back();
}

void RenderEngine::destroySpotLight(SpotLightVolume* record)
{
    auto found = std::find(m_spotLights.begin(), m_spotLights.end(), record);
    if (found == m_spotLights.end())
        return;
    m_spotLights.erase(found);
    delete record;
}

PointLightShared& RenderEngine::pointLightShared()
{
    if (!m_pointLightShared)
        m_pointLightShared = std::make_unique<PointLightShared>();
    return *m_pointLightShared;
}

void RenderEngine::releaseLightRecords()
{
    // The records hold textures, meshes and entities of the engine root: they cannot outlive
    // it. Their owners find no record afterwards and leave them alone.
    for (PointLightShadow* record : m_pointLights)
        delete record;
    m_pointLights.clear();
    for (SpotLightVolume* record : m_spotLights)
        delete record;
    m_spotLights.clear();
    m_pointLightShared.reset();
}
