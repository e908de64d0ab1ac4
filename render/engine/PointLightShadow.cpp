#include "render/engine/PointLightShadow.h"

#include "render/engine/DeferringPostEffect.h"
#include "render/engine/PointShadowPool.h"
#include "render/engine/RenderEngine.h"
#include "render/lights/LightConstants.h"
#include "render/lights/PointLightShared.h"
#include "render/materials/ShaderConstants.h"
#include "render/scene/CubeFaces.h"
#include "render/scene/ObjectNodes.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

namespace {

// Far beyond any room: the largest half float, so an empty direction never shadows.
const float NothingThere = 65504.0f;

} // namespace

PointLightShadow::PointLightShadow()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_light = scene->createLight();
    m_light->setType(Ogre::Light::LT_POINT);
    // Through a group: the root's own list of children is searched to take one out.
    createObjectNode(scene)->attachObject(m_light);
}

PointLightShadow::~PointLightShadow()
{
    if (PointShadowPool* pool = RenderEngine::existing() ? RenderEngine::existing()->existingPointShadowPool() : nullptr)
        pool->release(this);
}

void PointLightShadow::setShadowMap(const Ogre::TexturePtr& map)
{
    m_shadowMap = map;
    m_shadowDrawn = false;
}

void PointLightShadow::releaseSharedMaterials()
{
    auto& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists("common/pointlight_post", Ogre::RGN_DEFAULT))
        materials.remove("common/pointlight_post", Ogre::RGN_DEFAULT);
}

void PointLightShadow::renderLightPass(Ogre::RenderTarget* target, bool shadowsEnabled, Ogre::Entity* volume,
                                       Ogre::Camera* camera)
{
    if (!m_light->getVisible())
        return;
    Ogre::Pass* pass = DeferringPostEffect::firstPass(volume);
    pass->getTextureUnitState("shadow_map")->setTexture(
        m_shadowMap ? m_shadowMap : RenderEngine::instance()->pointShadowPool().unshadowedMap());
    const Ogre::Vector3 position = m_light->getDerivedPosition();
    const float range = m_light->getAttenuationRange();
    if (!camera->isVisible(Ogre::Sphere(position, range)))
        return;
    if (shadowsEnabled && m_shadowMap)
        renderShadowMap();

    Ogre::Root::getSingleton().getRenderSystem()->_setViewport(target->getViewport(0));
    pass->getVertexProgramParameters()->setNamedConstant("transform", Ogre::Vector4(position.x, position.y, position.z, range * 2.0f));
    const Ogre::GpuProgramParametersSharedPtr fragment = pass->getFragmentProgramParameters();
    fragment->setNamedConstant("lightInfo", Ogre::Vector4(position.x, position.y, position.z, range));
    fragment->setNamedConstant("lightColour", localLightColour(m_light->getDiffuseColour()));
    RenderEngine::instance()->drawEntityDirect(volume);
}

void PointLightShadow::renderShadowMap()
{
    PointLightShared& shared = RenderEngine::instance()->pointLightShared();
    const Ogre::Vector3 position = m_light->getDerivedPosition();
    const bool moved = !m_shadowDrawn || position != m_lastShadowPosition;
    const Ogre::Sphere reach(position, m_light->getAttenuationRange());
    Ogre::Pass* depthPass = shared.depthMaterial->getTechnique(0)->getPass(0);
    depthPass->getFragmentProgramParameters()->setNamedConstant("lightPosition", position);
    shared.node->setPosition(position);
    for (size_t face = 0; face < 6; ++face) {
        shared.node->setOrientation(cubeFaces()[face].orientation());
        shared.node->_update(true, false);
        shared.camera->enableReflection(cubeFaces()[face].mirrorAt(position));
        const Ogre::Matrix4 viewProj =
            textureRowsTopFirst(shared.camera->getProjectionMatrixWithRSDepth()) * shared.camera->getViewMatrix();
        depthPass->getVertexProgramParameters()->setNamedConstant("lightViewProj", viewProj);
        shared.renderer.render(m_shadowMap->getBuffer(face, 0)->getRenderTarget(), shared.camera, depthPass,
                               ViewGlobals::sceneManager(), NothingThere, moved, &reach);
    }
    m_lastShadowPosition = position;
    m_shadowDrawn = true;
}
