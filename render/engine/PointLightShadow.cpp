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
    // The compositor draws the light itself. Left among the lights the engine finds for a
    // frame, it would enter the light list the engine sorts for every object it draws, a
    // cost of lights times objects; no visibility flag keeps it out while it still shows.
    m_light->setVisibilityFlags(0);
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
    m_facesDone = 0;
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
    const Ogre::Vector3 position = m_light->getDerivedPosition();
    const float range = m_light->getAttenuationRange();
    if (!camera->isVisible(Ogre::Sphere(position, range)))
        return;
    if (shadowsEnabled && m_shadowMap)
        renderShadowMap();
    // A map not yet drawn holds another light's picture, or none.
    Ogre::Pass* pass = DeferringPostEffect::firstPass(volume);
    pass->getTextureUnitState("shadow_map")->setTexture(
        m_shadowMap && m_shadowDrawn ? m_shadowMap : RenderEngine::instance()->pointShadowPool().unshadowedMap());

    Ogre::Root::getSingleton().getRenderSystem()->_setViewport(target->getViewport(0));
    // A small sphere around the eye covers the whole view, the light's own reach still
    // bounding what it lights.
    const bool wholeView = drawnOverWholeView(*camera, position, range);
    const Ogre::Vector3 centre = wholeView ? camera->getDerivedPosition() : position;
    const float diameter = wholeView ? camera->getNearClipDistance() * 8.0f : range * 2.0f;
    pass->getVertexProgramParameters()->setNamedConstant("transform",
                                                         Ogre::Vector4(centre.x, centre.y, centre.z, diameter));
    const Ogre::GpuProgramParametersSharedPtr fragment = pass->getFragmentProgramParameters();
    fragment->setNamedConstant("lightInfo", Ogre::Vector4(position.x, position.y, position.z, range));
    fragment->setNamedConstant("lightColour", localLightColour(m_light->getDiffuseColour()));
    RenderEngine::instance()->drawEntityDirect(volume);
}

bool PointLightShadow::drawnOverWholeView(const Ogre::Camera& camera, const Ogre::Vector3& position, float range)
{
    const float distance = camera.getDerivedPosition().distance(position);
    const float farClip = camera.getFarClipDistance();
    return distance < range || (farClip > 0 && distance + range * 1.11f >= farClip);
}

void PointLightShadow::renderShadowMap()
{
    PointLightShared& shared = RenderEngine::instance()->pointLightShared();
    const Ogre::Vector3 position = m_light->getDerivedPosition();
    const Ogre::Sphere reach(position, m_light->getAttenuationRange());
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    // The map is the key: a map lent to another light starts afresh (setShadowMap).
    const void* key = m_shadowMap.get();
    if (shared.renderer.gather(key, reach) || position != m_lastShadowPosition) {
        m_shadowDrawn = false;
        m_facesDone = 0;
        m_lastShadowPosition = position;
    }
    if (m_shadowDrawn)
        return;
    // A face may cover its budget and what it looks at; one that could pass what the picture
    // has left waits for a later frame with the faces after it, the map meanwhile unread. The
    // first face of a picture is always drawn, so that every map is drawn in the end.
    const float faceMost =
        PointLightShared::kFacesPerDraw + CustomShadowRender::kLookShare * float(shared.renderer.gathered(key));
    Ogre::Pass* depthPass = shared.depthMaterial->getTechnique(0)->getPass(0);
    depthPass->getFragmentProgramParameters()->setNamedConstant("lightPosition", position);
    shared.node->setPosition(position);
    for (; m_facesDone < 6; ++m_facesDone) {
        if (shared.facesDrawn > 0 && shared.facesDrawn + faceMost > PointLightShared::kFacesPerPicture) {
            RenderEngine::requestFrame();
            return;
        }
        const size_t face = m_facesDone;
        shared.node->setOrientation(cubeFaces()[face].orientation());
        shared.node->_update(true, false);
        shared.camera->enableReflection(cubeFaces()[face].mirrorAt(position));
        const Ogre::Matrix4 viewProj =
            textureRowsTopFirst(shared.camera->getProjectionMatrixWithRSDepth()) * shared.camera->getViewMatrix();
        depthPass->getVertexProgramParameters()->setNamedConstant("lightViewProj", viewProj);
        shared.facesDrawn += shared.renderer.draw(key, m_shadowMap->getBuffer(face, 0)->getRenderTarget(),
                                                  shared.camera, depthPass, scene, NothingThere);
    }
    m_shadowDrawn = true;
}
