/*
 * Turns render-queue events into a deferred frame and keeps the objects that frame needs. The
 * constructor copies materials, makes the full-screen quads and builds the targets; the destructor
 * gives them back. While attached, the object is called as a queue starts and ends: queue 40 saves
 * the frame's own target and switches to the G-buffer, queue 50 is replaced by the lighting
 * passes, and queue 80 ends in composite(), which returns to the saved target. The steps pass
 * state through members such as m_outputTarget and m_invertedWinding, so they must run in queue
 * order within one frame.
 */
#include "render/engine/DeferringPostEffect.h"

#include "foundation/Log.h"
#include "foundation/UniqueNames.h"
#include "render/engine/RenderEngine.h"
#include "render/lights/MyLightCameraSetup.h"
#include "render/materials/RequiredMaterial.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRenderTexture.h>
#include <OgrePass.h>
#include <OgreRenderQueue.h>
#include <OgreRenderQueueInvocation.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

namespace {

// The compositor now attached as listener, not owned. activate(), deactivate() and the destructor
// change it together with the scene manager's listener list, so the two must stay in step.
DeferringPostEffect* s_active = nullptr;

} // namespace

// The pass belongs to the material, so a change through it shows on whatever else shares that
// material. The entity needs at least one sub-entity.
Ogre::Pass* DeferringPostEffect::firstPass(Ogre::Entity* entity)
{
    return entity->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0);
}

DeferringPostEffect::DeferringPostEffect(Ogre::RenderTarget* output, Ogre::Camera* camera, int width, int height,
                                         bool withShadowCamera)
    : m_output(output)
    , m_camera(camera)
{
    if (withShadowCamera) {
        m_shadowOwner = std::make_unique<MyLightCameraSetup>();
        m_shadowEnabled = true;
    }
    RenderEngine* engine = RenderEngine::instance();
    m_dirLightQuad = engine->createScreenQuadEntity("common/dirlight_post");
    // A copy of its own, since renderSpotLights() writes each lamp's values into this material.
    // The unique suffix keeps two compositors from asking for the same resource name.
    m_spotLightMaterial = requiredMaterial("common/spotlight_post", Ogre::RGN_DEFAULT)->clone("spotlight_post" + nextUniqueName());
    m_spotLightMaterial->load();

    Ogre::MaterialPtr gbuffer =
        Ogre::MaterialManager::getSingleton().getByName("common/gbuffer", Ogre::RGN_DEFAULT);
    if (!gbuffer)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "no material common/gbuffer", "DeferringPostEffect");
    m_gbufferMaterial = gbuffer->clone("gbuffer" + nextUniqueName());
    m_gbufferMaterial->load();
    m_gbufferPass = m_gbufferMaterial->getTechnique(0)->getPass(0);
    // Read before the first visit() puts an object's textures into these units; objects without a
    // texture of their own fall back on this pair.
    m_defaultDiffuse = m_gbufferPass->getTextureUnitState("diffuse")->_getTexturePtr();
    m_defaultNormal = m_gbufferPass->getTextureUnitState("normal_map")->_getTexturePtr();

    m_ssaoQuad = engine->createScreenQuadEntity("common/ssao_post");
    m_ssaoBlurQuad = engine->createScreenQuadEntity("common/ssao_blur_post");
    m_outlineQuad = engine->createScreenQuadEntity("common/extend_edge_post");
    m_gammaQuad = engine->createScreenQuadEntity("common/gamma_post");

    // Queue groups fire events only once they exist; the highlights follow queue 70 even
    // when nothing is drawn in it.
    Ogre::RenderQueue* queue = ViewGlobals::sceneManager()->getRenderQueue();
    for (Ogre::uint8 id : {40, 50, 70, 80})
        queue->getQueueGroup(id);

    createTargets(camera, width, height);
    createGBuffer(width, height);
    createPointLightVolume();
}

DeferringPostEffect::~DeferringPostEffect()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    // An instance that is not attached leaves the listener list alone, so destroying it does not
    // detach the compositor in use.
    if (s_active == this) {
        if (scene)
            scene->removeRenderQueueListener(this);
        s_active = nullptr;
    }
    m_shadowOwner.reset();
    destroyGBuffer();
    auto& textures = Ogre::TextureManager::getSingleton();
    for (Ogre::TexturePtr* texture :
         {&m_aoTexture, &m_edgeTexture, &m_blendTexture, &m_litColourTexture, &m_stencilTexture}) {
        // The texture manager holds a reference of its own, so dropping the member's pointer alone
        // would not free the texture.
        if (*texture)
            textures.remove(*texture);
        texture->reset();
    }
    destroySmaaQuads();
    if (scene) {
        if (m_pointLightVolume)
            scene->destroyEntity(m_pointLightVolume);
        for (Ogre::Entity* quad : {m_dirLightQuad, m_ssaoQuad, m_ssaoBlurQuad, m_outlineQuad, m_gammaQuad})
            scene->destroyEntity(quad);
    }
    m_pointLightVolume = nullptr;
    if (m_pointLightMesh)
        Ogre::MeshManager::getSingleton().remove(m_pointLightMesh);
    m_pointLightMesh.reset();
    m_spotLightMaterial.reset();
    m_includeOnlySet.clear();
    highlightList.clear();
    outlineList.clear();
    m_gbufferMaterial.reset();
    m_highlightMaterial.reset();
    m_edgeMaterial.reset();
}

void DeferringPostEffect::resize(Ogre::Camera* camera, int width, int height)
{
    m_camera = camera;
    createTargets(camera, width, height);
    createGBuffer(width, height);
}

void DeferringPostEffect::activate()
{
    if (s_active == this)
        return;
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    // The old listener goes first, or both compositors would answer the events of one frame.
    if (s_active)
        scene->removeRenderQueueListener(s_active);
    scene->addRenderQueueListener(this);
    s_active = this;
}

void DeferringPostEffect::deactivate()
{
    if (!s_active)
        return;
    ViewGlobals::sceneManager()->removeRenderQueueListener(s_active);
    s_active = nullptr;
}

DeferringPostEffect* DeferringPostEffect::active()
{
    return s_active;
}

void DeferringPostEffect::setSsaoEnabled(bool enabled)
{
    m_ssaoEnabled = enabled;
    selectDirLightProgram();
}

void DeferringPostEffect::setShadowEnabled(bool enabled)
{
    if (enabled && !m_shadowOwner) {
        writeLog("compositor: built without a shadow camera, shadows stay off");
        enabled = false;
    }
    m_shadowEnabled = enabled;
    selectDirLightProgram();
    if (m_pointLightVolume)
        selectPointLightProgram();
}

void DeferringPostEffect::setOnlyRenderables(std::vector<Ogre::Renderable*> renderables)
{
    m_includeOnlySet.clear();
    m_includeOnlySet.insert(renderables.begin(), renderables.end());
}

void DeferringPostEffect::setTextureAnisotropic(bool anisotropic)
{
    for (const char* unit : {"diffuse", "normal_map"})
        m_gbufferPass->getTextureUnitState(unit)->setTextureFiltering(anisotropic ? Ogre::TFO_ANISOTROPIC
                                                                                  : Ogre::TFO_BILINEAR);
}

void DeferringPostEffect::setEdgeColour(const Ogre::ColourValue& colour)
{
    firstPass(m_outlineQuad)->getFragmentProgramParameters()->setNamedConstant(
        "edgeColour", Ogre::Vector3(colour.r, colour.g, colour.b));
}

void DeferringPostEffect::renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String& invocation,
                                             bool& skipThisInvocation)
{
    // Shadow-texture rendering runs through the same queue numbers; answering it would overwrite
    // the saved target in the middle of a frame.
    if (invocation == Ogre::RenderQueueInvocation::RENDER_QUEUE_INVOCATION_SHADOWS)
        return;
    Ogre::RenderSystem* system = Ogre::Root::getSingleton().getRenderSystem();
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    switch (queueGroupId) {
    case 40:
        // Saved before the viewport changes below: composite() draws into it and viewProjMatrix()
        // asks it whether to flip.
        m_outputTarget = system->_getViewport()->getTarget();
        // The engine flips its projection only for a texture it renders into; drawing the
        // window's frame into our textures needs the winding turned round instead. A
        // mirrored camera turns it round once more, or its picture shows the back faces.
        m_reflectedCamera = system->_getViewport()->getCamera()->isReflected();
        // A window with an ordinary camera gives true, a window with a mirrored one false; for a
        // texture target the two answers swap.
        m_invertedWinding = !m_outputTarget->requiresTextureFlipping() != m_reflectedCamera;
        system->setInvertVertexWinding(m_invertedWinding);
        system->_setViewport(m_gbuffer->getViewport(0));
        // Our targets share a depth-stencil buffer that no window clear reaches: old outline
        // bits would hide new outlines.
        system->clearFrameBuffer(Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL,
                                 Ogre::ColourValue(0, 0, 0, 0), 1.0f, 0);
        break;
    case 50:
        skipThisInvocation = true;
        // The later steps read what the earlier ones drew. The lit colour is bound after them,
        // because renderSsao() leaves another target bound.
        renderGBuffer(scene->getRenderQueue()->getQueueGroup(50));
        renderSsao();
        renderShadowMap();
        RenderEngine::bindTextureViewport(m_litColourTexture);
        renderLights();
        break;
    case 60:
    case 70:
        // Ogre sends no ended event for a skipped queue, so skipping queue 70 leaves out
        // renderHighlights() too.
        skipThisInvocation = m_skipTransparentQueues;
        break;
    case 80:
        if (m_simpleMode) {
            // The skipped queue brings no ended event, so the frame is composited here, once, and
            // without an outline.
            skipThisInvocation = true;
            composite();
        } else {
            // Depth alone is cleared: queue 80 draws over the scene, while colour and stencil stay
            // as they are.
            system->clearFrameBuffer(Ogre::FBT_DEPTH, Ogre::ColourValue(1, 1, 1, 1), 1.0f, 0);
        }
        break;
    default:
        break;
    }
}

void DeferringPostEffect::renderQueueEnded(Ogre::uint8 queueGroupId, const Ogre::String& invocation, bool&)
{
    if (invocation == Ogre::RenderQueueInvocation::RENDER_QUEUE_INVOCATION_SHADOWS)
        return;
    if (queueGroupId == 70 && !m_simpleMode) {
        // Runs before queue 80 clears the depth, so the scene's depth is still there.
        renderHighlights();
    } else if (queueGroupId == 80) {
        renderOutline();
        composite();
    }
}
