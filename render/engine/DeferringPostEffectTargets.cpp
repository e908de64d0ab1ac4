/*
 * Creates, binds and releases the off-screen textures this post effect renders through: the AO,
 * edge, blend, lit colour and stencil targets, the three-surface G-buffer, and the SMAA quads that
 * sample some of them. createTargets rebuilds the first group for a given size and createGBuffer
 * the second, each dropping what it replaces. The AO texture reaches the directional light quad
 * only while the G-buffer textures are being bound, so createTargets has to run before
 * createGBuffer. Both need m_output and the light, SSAO, gamma and outline quads to exist already.
 */
#include "render/engine/DeferringPostEffect.h"

#include "foundation/UniqueNames.h"
#include "render/engine/RenderEngine.h"
#include "render/engine/SmaaTextures.h"
#include "render/materials/ShaderConstants.h"
#include "render/scene/ViewGlobals.h"

#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreRenderTexture.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreRoot.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

namespace {

// Gives up both the manager's reference and the caller's, leaving the caller's pointer null, so a
// second call does nothing. A material that still has the texture bound keeps it alive until
// another is bound in its place.
void removeTexture(Ogre::TexturePtr& texture)
{
    if (texture)
        Ogre::TextureManager::getSingleton().remove(texture);
    texture.reset();
}

// The quad's first pass must have a unit of this name, as the lookup result is used straight away.
void bindUnit(Ogre::Entity* quad, const char* unit, const Ogre::TexturePtr& texture)
{
    DeferringPostEffect::firstPass(quad)->getTextureUnitState(unit)->setTexture(texture);
}

// Offers the value to the vertex and the fragment program alike, as either stage may be the one
// that uses it.
void setSize(Ogre::Entity* quad, const char* name, const Ogre::Vector2& value)
{
    Ogre::Pass* pass = DeferringPostEffect::firstPass(quad);
    setIfDeclared(pass->getVertexProgramParameters(), name, value);
    setIfDeclared(pass->getFragmentProgramParameters(), name, value);
}

} // namespace

Ogre::TexturePtr DeferringPostEffect::createTarget(const std::string& name, int width, int height,
                                                   Ogre::PixelFormat format, Ogre::Camera* camera)
{
    // The unique suffix lets a target be made again under the same base name, since the texture
    // manager refuses duplicates. Width and height must be positive: the unsigned cast would turn
    // -1 into 4294967295.
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        name + nextUniqueName(), Ogre::RGN_INTERNAL, Ogre::TEX_TYPE_2D, Ogre::uint(width), Ogre::uint(height), 0,
        format, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    // Ogre's frame loop skips the target, so it is drawn only by an explicit update. The viewport
    // below keeps its contents between updates for the same reason: passes build on each other.
    target->setAutoUpdated(false);
    if (camera)
        target->addViewport(camera)->setClearEveryFrame(false);
    return texture;
}

void DeferringPostEffect::destroySmaaQuads()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    // Iterates over the addresses of the members, so that each one is nulled and a repeated call
    // finds nothing to destroy.
    for (Ogre::Entity** quad : {&m_smaaEdgeQuad, &m_smaaBlendQuad, &m_smaaNeighborhoodQuad}) {
        if (*quad && scene) {
            // The quad's own material copy still holds the replaced textures, and with them
            // their render targets: it goes with the quad.
            Ogre::MaterialPtr material = (*quad)->getSubEntity(0)->getMaterial();
            // The material was fetched beforehand because it can no longer be reached through the
            // entity after this call.
            scene->destroyEntity(*quad);
            Ogre::MaterialManager::getSingleton().remove(material);
        }
        *quad = nullptr;
    }
}

void DeferringPostEffect::createSmaaQuads()
{
    destroySmaaQuads();
    RenderEngine* engine = RenderEngine::instance();
    engine->createSmaaQuadMesh();
    m_smaaEdgeQuad = engine->createSmaaQuadEntity("common/smaa_edge_post");
    m_smaaBlendQuad = engine->createSmaaQuadEntity("common/smaa_blend_post");
    m_smaaNeighborhoodQuad = engine->createSmaaQuadEntity("common/smaa_neighborhood_post");
    // These two lookup textures don't depend on the view size, so they are bound here; the
    // size-dependent ones are bound in createTargets.
    bindUnit(m_smaaBlendQuad, "area_map", SmaaTextures::areaTexture());
    bindUnit(m_smaaBlendQuad, "search_map", SmaaTextures::searchTexture());
}

void DeferringPostEffect::createTargets(Ogre::Camera* camera, int width, int height)
{
    removeTexture(m_aoTexture);
    m_aoTexture = createTarget("aoTexture", width, height, Ogre::PF_R8, camera);

    // The quads are made anew on every call, so the texture bindings and the pixel size below must
    // be set after this, never before.
    createSmaaQuads();
    // Blend weights use all four channels; both share the stencil of the other targets.
    removeTexture(m_edgeTexture);
    m_edgeTexture = createTarget("edgeTex", width, height, Ogre::PF_BYTE_RGBA, camera);
    removeTexture(m_blendTexture);
    m_blendTexture = createTarget("smaaBlendTex", width, height, Ogre::PF_BYTE_RGBA, camera);

    removeTexture(m_litColourTexture);
    m_litColourTexture = createTarget("smaaNeighborhoodColorTex", width, height, Ogre::PF_FLOAT16_RGBA, camera);
    // Targets in one pool can share a depth and stencil buffer if their sizes and formats are
    // compatible, so what is written there for the output also applies here.
    m_litColourTexture->getBuffer()->getRenderTarget()->setDepthBufferPool(m_output->getDepthBufferPool());
    // The gamma quad outlives the resize and would otherwise go on sampling the removed texture.
    bindUnit(m_gammaQuad, "color_map", m_litColourTexture);
    bindUnit(m_smaaEdgeQuad, "color", m_litColourTexture);
    bindUnit(m_smaaBlendQuad, "edge", m_edgeTexture);
    bindUnit(m_smaaNeighborhoodQuad, "color", m_litColourTexture);
    bindUnit(m_smaaNeighborhoodQuad, "blend_map", m_blendTexture);
    // The size of one pixel in texture coordinates: 1920 by 1080 gives about 0.00052 by 0.00093.
    // Neither dimension may be zero.
    const Ogre::Vector2 pixelSize(1.0f / Ogre::Real(width), 1.0f / Ogre::Real(height));
    for (Ogre::Entity* quad : {m_smaaEdgeQuad, m_smaaBlendQuad, m_smaaNeighborhoodQuad})
        setSize(quad, "SMAA_PIXEL_SIZE", pixelSize);

    removeTexture(m_stencilTexture);
    m_stencilTexture = createTarget("extendEdgeStencil", width, height, Ogre::PF_R8, camera);
    bindUnit(m_outlineQuad, "extend_edge_stencil", m_stencilTexture);
    bindUnit(m_ssaoBlurQuad, "ao_map", m_stencilTexture);
}

void DeferringPostEffect::destroyGBuffer()
{
    // The multi render target holds the surfaces of its textures: it goes first.
    if (m_gbuffer)
        Ogre::Root::getSingleton().getRenderSystem()->destroyRenderTarget(m_gbufferName);
    // destroyRenderTarget deletes the object, so the pointer must not survive it.
    m_gbuffer = nullptr;
    removeTexture(m_gbufferDiffuse);
    removeTexture(m_gbufferPosition);
    removeTexture(m_gbufferNormal);
}

void DeferringPostEffect::createGBuffer(int width, int height)
{
    destroyGBuffer();
    Ogre::RenderSystem* system = Ogre::Root::getSingleton().getRenderSystem();
    // One name per G-buffer: a second target of one name would replace the first in the
    // render system's table and leak it.
    m_gbufferName = "GBufferMRT" + nextUniqueName();
    m_gbuffer = system->createMultiRenderTarget(m_gbufferName);
    m_gbuffer->setAutoUpdated(false);
    m_gbuffer->setDepthBufferPool(m_output->getDepthBufferPool());

    // Alpha carries metalness with the albedo and roughness with the normal.
    const Ogre::TexturePtr diffuse = createTarget("GBuf_difuse", width, height, Ogre::PF_R8G8B8A8, nullptr);
    const Ogre::TexturePtr position = createTarget("GBuf_pos", width, height, Ogre::PF_FLOAT32_RGBA, nullptr);
    const Ogre::TexturePtr normal = createTarget("GBuf_normal", width, height, Ogre::PF_FLOAT32_RGBA, nullptr);
    // The attachment order is diffuse, position, normal, and the shaders' outputs must match it.
    // The surfaces differ in depth, 4 bytes a pixel for the first and 16 for the others.
    m_gbuffer->bindSurface(0, diffuse->getBuffer()->getRenderTarget());
    m_gbuffer->bindSurface(1, position->getBuffer()->getRenderTarget());
    m_gbuffer->bindSurface(2, normal->getBuffer()->getRenderTarget());
    // The one viewport sits on the combined target; the three textures were made without a camera
    // and have none.
    m_gbuffer->addViewport(m_camera)->setClearEveryFrame(false);
    // Here normal comes before position, unlike the attachments above. All three share a type, so
    // the compiler would not notice a swap.
    bindGBufferTextures(diffuse, normal, position);
}

void DeferringPostEffect::bindGBufferTextures(const Ogre::TexturePtr& diffuse, const Ogre::TexturePtr& normal,
                                              const Ogre::TexturePtr& position)
{
    m_gbufferDiffuse = diffuse;
    m_gbufferNormal = normal;
    m_gbufferPosition = position;
    bindUnit(m_dirLightQuad, "diffuse_gbuf", diffuse);
    bindUnit(m_dirLightQuad, "normal_map", normal);
    bindUnit(m_dirLightQuad, "position_map", position);
    bindUnit(m_dirLightQuad, "ao_map", m_aoTexture);
    bindUnit(m_ssaoQuad, "normal_map", normal);
    bindUnit(m_ssaoQuad, "position_map", position);
    // Whole pixels, not the reciprocal that the SMAA quads get: 1920 by 1080 stays (1920, 1080).
    const Ogre::Vector2 size(Ogre::Real(diffuse->getWidth()), Ogre::Real(diffuse->getHeight()));
    setSize(m_dirLightQuad, "imgSize", size);
    setSize(m_ssaoQuad, "imgSize", size);
    Ogre::Pass* spot = m_spotLightMaterial->getTechnique(0)->getPass(0);
    spot->getTextureUnitState("diffuse_gbuf")->setTexture(diffuse);
    spot->getTextureUnitState("normal_map")->setTexture(normal);
    spot->getTextureUnitState("position_map")->setTexture(position);
    setIfDeclared(spot->getFragmentProgramParameters(), "imgSize", size);
    // The volume is optional here. The members assigned at the top must be set by now, because
    // bindPointLightTextures reads them instead of taking arguments.
    if (m_pointLightVolume)
        bindPointLightTextures(m_pointLightVolume);
}

// Needs a G-buffer: the size is read from the diffuse texture, which is null after destroyGBuffer.
void DeferringPostEffect::bindPointLightTextures(Ogre::Entity* volume)
{
    bindUnit(volume, "diffuse_gbuf", m_gbufferDiffuse);
    bindUnit(volume, "normal_map", m_gbufferNormal);
    bindUnit(volume, "position_map", m_gbufferPosition);
    setIfDeclared(firstPass(volume)->getFragmentProgramParameters(), "imgSize",
                  Ogre::Vector2(Ogre::Real(m_gbufferDiffuse->getWidth()), Ogre::Real(m_gbufferDiffuse->getHeight())));
}
