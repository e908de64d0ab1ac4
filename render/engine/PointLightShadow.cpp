#include "render/engine/PointLightShadow.h"

#include "foundation/UniqueNames.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/RenderEngine.h"
#include "render/lights/LightConstants.h"
#include "render/lights/PointLightShared.h"
#include "render/materials/ShaderConstants.h"
#include "render/scene/CubeFaces.h"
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
#include <OgreTextureManager.h>
#include <OgreViewport.h>

namespace {

const int MapSize = 512;
// Far beyond any room: the largest half float, so an empty direction never shadows.
const float NothingThere = 65504.0f;

} // namespace

PointLightShadow::PointLightShadow()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_light = scene->createLight();
    m_light->setType(Ogre::Light::LT_POINT);
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(m_light);

    PointLightShared& shared = RenderEngine::instance()->pointLightShared();
    m_shadowMap = Ogre::TextureManager::getSingleton().createManual(
        "pointlight_shadowmap" + nextUniqueName(), Ogre::RGN_INTERNAL, Ogre::TEX_TYPE_CUBE_MAP, MapSize, MapSize, 0,
        Ogre::PF_FLOAT16_R, Ogre::TU_RENDERTARGET);
    for (size_t face = 0; face < 6; ++face) {
        Ogre::RenderTarget* target = m_shadowMap->getBuffer(face, 0)->getRenderTarget();
        target->setAutoUpdated(false);
        target->setDepthBufferPool(3);
        target->addViewport(shared.camera)->setClearEveryFrame(false);
    }
}

PointLightShadow::~PointLightShadow()
{
    if (!m_shadowMap)
        return;
    if (RenderEngine* engine = RenderEngine::existing()) {
        PointLightShared& shared = engine->pointLightShared();
        for (size_t face = 0; face < 6; ++face)
            shared.renderer.forget(m_shadowMap->getBuffer(face, 0)->getRenderTarget());
    }
    Ogre::TextureManager::getSingleton().remove(m_shadowMap);
    m_shadowMap.reset();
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
    pass->getTextureUnitState("shadow_map")->setTexture(m_shadowMap);
    const Ogre::Vector3 position = m_light->getDerivedPosition();
    const float range = m_light->getAttenuationRange();
    if (!camera->isVisible(Ogre::Sphere(position, range)))
        return;
    if (shadowsEnabled)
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
