/*
 * Draws the passes that turn the queued solids into the finished picture. renderGBuffer() sends
 * the solids through visit(), which copies their constants and textures into one shared pass; the
 * occlusion, light and outline passes then add to the frame, and composite() ends it in the target
 * it was meant for. The steps share m_stencilTexture as a scratch target and split the stencil
 * buffer by bit: 1 for SMAA edges, 2 for outlines. Stencil and winding state set by one step can
 * last into a later one, so their order matters.
 */
#include "render/engine/DeferringPostEffect.h"

#include "render/engine/RenderEngine.h"
#include "render/materials/InnerUvScale.h"
#include "render/materials/ShaderConstants.h"
#include "render/scene/OnePassDraws.h"
#include "render/scene/SubtreeBounds.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>

#include <algorithm>

namespace {

Ogre::RenderSystem* renderSystem()
{
    return Ogre::Root::getSingleton().getRenderSystem();
}

// Pass 0 of a shared material, loaded on first use and then held.
Ogre::Pass* sharedPass(Ogre::MaterialPtr& held, const char* name)
{
    // The held pointer is the caller's member, so a successful lookup happens once. The material
    // is shared, not copied: constants and culling set through the pass stay for its next user.
    if (!held) {
        held = Ogre::MaterialManager::getSingleton().getByName(name);
        if (!held)
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, std::string("no material ") + name, "sharedPass");
        held->load();
    }
    return held->getTechnique(0)->getPass(0);
}

// The texture of a named unit of the pass, or null.
Ogre::TexturePtr unitTexture(const Ogre::Pass* pass, const char* name)
{
    const Ogre::TextureUnitState* unit = pass->getTextureUnitState(name);
    return unit ? unit->_getTexturePtr() : Ogre::TexturePtr();
}

// The ordinary draw of the scene manager with another pass: the renderable's own world
// placement and the scene's auto-parameters.
void renderCustomObject(Ogre::Renderable* renderable, Ogre::Pass* pass)
{
    ViewGlobals::sceneManager()->_injectRenderWithPass(pass, renderable, false);
}

bool hasPlacedBox(Ogre::Entity* entity)
{
    Ogre::SceneNode* node = entity->getParentSceneNode();
    return node && !node->_getWorldAABB().isNull();
}

} // namespace

// Runs on the first visit(), before that method has written into the shared pass: the values
// copied into fallback are still the material's own.
void DeferringPostEffect::buildConstantTable()
{
    const Ogre::GpuProgramParametersSharedPtr vertex = m_gbufferPass->getVertexProgramParameters();
    const Ogre::GpuProgramParametersSharedPtr fragment = m_gbufferPass->getFragmentProgramParameters();
    // PassConstants holds one slot per row, by position, so its size of 6 must grow along with
    // this table. The float counts must not exceed the 4 that fallback can hold.
    m_gbufferConstantTable = {{"materialColour", true, 4},
                              {"uvScale", true, 2},
                              {"matellic", false, 1},
                              {"roughness", false, 1},
                              {"innerUvScale", true, 2, int(InnerUvScaleParameter)},
                              {"normalScale", false, 1}};
    for (GBufferConstant& constant : m_gbufferConstantTable) {
        constant.target = (constant.vertex ? vertex : fragment).get();
        constant.definition = constant.target->_findNamedConstantDefinition(constant.name);
        if (constant.definition)
            std::copy_n(constant.target->getFloatPointer(constant.definition->physicalIndex), constant.floats,
                        constant.fallback.begin());
    }
}

const DeferringPostEffect::PassConstants& DeferringPostEffect::constantsOf(const Ogre::Pass* pass)
{
    auto found = m_passConstants.find(pass);
    if (found != m_passConstants.end())
        return found->second;
    // Each program has its own constant layout: found by name once per pass.
    PassConstants constants{};
    for (size_t i = 0; i < m_gbufferConstantTable.size(); ++i) {
        const GBufferConstant& constant = m_gbufferConstantTable[i];
        const bool hasProgram = constant.vertex ? pass->hasVertexProgram() : pass->hasFragmentProgram();
        if (!hasProgram)
            continue;
        const Ogre::GpuProgramParametersSharedPtr params =
            constant.vertex ? pass->getVertexProgramParameters() : pass->getFragmentProgramParameters();
        const Ogre::GpuConstantDefinition* definition = params->_findNamedConstantDefinition(constant.name);
        // Wider definitions are accepted and their first floats used; narrower ones would be read
        // past their end. For uvScale, which takes 2, a size of 4 times 1 passes, while 1 times 1
        // leaves the slot null and visit() uses the fallback.
        if (definition && definition->isFloat() && definition->elementSize * definition->arraySize >= constant.floats)
            constants[i] = definition;
    }
    // Null slots are stored too, so constants a pass lacks are searched for once. The returned
    // reference stays good as the map grows, since unordered_map does not move its elements.
    return m_passConstants.emplace(pass, constants).first->second;
}

void DeferringPostEffect::renderGBuffer(Ogre::RenderQueueGroup* group)
{
    // Every solid draws with the one pass, whose state is set again only for a pass group that
    // brings other textures: thousands of lamps each have a material of their own.
    OnePassDraws draws(ViewGlobals::sceneManager(), m_gbufferPass);
    m_gbufferDraws = &draws;
    // draws lives on the stack, so the member must not outlast it; the guard clears it on an
    // exception too, and being declared later it is destroyed first.
    struct Forget
    {
        OnePassDraws*& draws;
        ~Forget() { draws = nullptr; }
    } forget{m_gbufferDraws};
    auto priorities = group->getIterator();
    while (priorities.hasMoreElements()) {
        const Ogre::RenderPriorityGroup* priority = priorities.getNext();
        priority->getSolidsBasic().acceptVisitor(this, Ogre::QueuedRenderableCollection::OM_PASS_GROUP);
    }
}

// Works in two steps: first the values and textures common to the group, then, for each
// renderable, the constants it may override. Writes go to the shared pass, so they must come
// before the draw that uses them.
void DeferringPostEffect::visit(const Ogre::Pass* pass, Ogre::RenderableList& renderables)
{
    if (m_gbufferConstantTable.empty())
        buildConstantTable();
    const PassConstants& source = constantsOf(pass);
    std::array<const float*, std::tuple_size<PassConstants>::value> passValues{};
    for (size_t i = 0; i < m_gbufferConstantTable.size(); ++i) {
        const GBufferConstant& constant = m_gbufferConstantTable[i];
        if (!constant.definition)
            continue;
        const float* values = constant.fallback.data();
        if (source[i]) {
            const Ogre::GpuProgramParametersSharedPtr params =
                constant.vertex ? pass->getVertexProgramParameters() : pass->getFragmentProgramParameters();
            values = static_cast<const Ogre::GpuProgramParameters&>(*params).getFloatPointer(source[i]->physicalIndex);
        }
        passValues[i] = values;
        constant.target->_writeRawConstants(constant.definition->physicalIndex, values, constant.floats);
    }
    // The object's own colour and normal textures reach the shared pass's units.
    Ogre::TexturePtr diffuse = unitTexture(pass, "diffuse");
    Ogre::TexturePtr normal = unitTexture(pass, "normal_map");
    // Found by position here but by name in the constructor, so the material must keep diffuse as
    // its first unit and normal_map as its second.
    Ogre::TextureUnitState* diffuseUnit = m_gbufferPass->getTextureUnitState(0);
    Ogre::TextureUnitState* normalUnit = m_gbufferPass->getTextureUnitState(1);
    const Ogre::TexturePtr& diffuseShown = diffuse ? diffuse : m_defaultDiffuse;
    const Ogre::TexturePtr& normalShown = normal ? normal : m_defaultNormal;
    if (diffuseUnit->_getTexturePtr() != diffuseShown || normalUnit->_getTexturePtr() != normalShown) {
        diffuseUnit->setTexture(diffuseShown);
        normalUnit->setTexture(normalShown);
        m_gbufferDraws->restate();
    }

    for (Ogre::Renderable* renderable : renderables) {
        if (!m_includeOnlySet.empty() && !m_includeOnlySet.count(renderable))
            continue;
        // A renderable's own value replaces its pass's; one without shows its pass's, not the
        // value of the renderable drawn before it.
        for (size_t i = 0; i < m_gbufferConstantTable.size(); ++i) {
            const GBufferConstant& constant = m_gbufferConstantTable[i];
            if (constant.renderableParameter < 0 || !constant.definition)
                continue;
            const size_t parameter = size_t(constant.renderableParameter);
            // With an inner scale of (2, 2) on one renderable and none on the next, the second
            // gets passValues again. A custom parameter has four floats, of which constant.floats
            // are written.
            const float* values = renderable->hasCustomParameter(parameter)
                                      ? renderable->getCustomParameter(parameter).ptr()
                                      : passValues[i];
            constant.target->_writeRawConstants(constant.definition->physicalIndex, values, constant.floats);
        }
        m_gbufferDraws->draw(renderable);
    }
}

Ogre::Matrix4 DeferringPostEffect::viewProjMatrix(const Ogre::Camera* camera) const
{
    Ogre::Matrix4 projection = camera->getProjectionMatrixWithRSDepth();
    if (m_outputTarget && m_outputTarget->requiresTextureFlipping())
        projection = textureRowsTopFirst(projection);
    return projection * camera->getViewMatrix();
}

// Draws the occlusion into m_stencilTexture, then blurs it into m_aoTexture; renderOutline()
// clears and reuses the first later in the frame. With the effect off, the sun's quad runs a _nao
// program instead.
void DeferringPostEffect::renderSsao()
{
    if (!m_ssaoEnabled)
        return;
    RenderEngine* engine = RenderEngine::instance();
    RenderEngine::bindTextureViewport(m_stencilTexture);
    const Ogre::GpuProgramParametersSharedPtr params = firstPass(m_ssaoQuad)->getFragmentProgramParameters();
    params->setNamedConstant("viewProjMatrix", viewProjMatrix(ViewGlobals::camera));
    const RenderWindowSize window = engine->windowSize();
    params->setNamedConstant("noiseScale", Ogre::Vector2(window.width / 32.0f, window.height / 32.0f));
    engine->drawEntityDirect(m_ssaoQuad);
    RenderEngine::bindTextureViewport(m_aoTexture);
    engine->drawEntityDirect(m_ssaoBlurQuad);
}

// The two suffixes are added in a fixed order, so both effects off gives
// posteff_dirlight_p_nao_nshadow.
void DeferringPostEffect::selectDirLightProgram()
{
    std::string name = "posteff_dirlight_p";
    if (!m_ssaoEnabled)
        name += "_nao";
    if (!m_shadowEnabled)
        name += "_nshadow";
    Ogre::Pass* pass = firstPass(m_dirLightQuad);
    // True drops the old parameters. The sun's values and the shadow map are set again as frames
    // are drawn, the G-buffer textures are not, so they are bound below.
    pass->setFragmentProgram(name, true);
    m_dirLightQuad->getSubEntity(0)->getMaterial()->load();
    // The new program's parameters start from its defaults: the bindings go again.
    if (m_gbufferDiffuse)
        bindGBufferTextures(m_gbufferDiffuse, m_gbufferNormal, m_gbufferPosition);
}

void DeferringPostEffect::renderLights()
{
    if (m_sun)
        renderSunLight();
    const LocalLights lit = chooseLocalLights();
    renderPointLights(lit.points);
    renderSpotLights(lit.lamps);
}

void DeferringPostEffect::renderSunLight()
{
    const Ogre::GpuProgramParametersSharedPtr params = firstPass(m_dirLightQuad)->getFragmentProgramParameters();
    const Ogre::ColourValue diffuse = m_sun->getDiffuseColour();
    // Alpha serves as strength: a diffuse of (1, 0.5, 0) with alpha 0.4 gives a scale of 2 and a
    // light of (2, 1, 0).
    const float scale = diffuse.a * 5.0f;
    params->setNamedConstant("lightColour", Ogre::Vector3(diffuse.r * scale, diffuse.g * scale, diffuse.b * scale));
    params->setNamedConstant("eyePosition", m_camera->getDerivedPosition());
    // Negated, so it points from the surface towards the sun.
    params->setNamedConstant("lightVector", -m_sun->getDerivedDirection());
    params->setNamedConstant("ambientLight", ViewGlobals::sceneManager()->getAmbientLight());
    RenderEngine::instance()->drawEntityDirect(m_dirLightQuad);
}

void DeferringPostEffect::renderHighlights()
{
    if (highlightList.empty() && !hoverSubEntity)
        return;
    Ogre::Pass* const highlight = sharedPass(m_highlightMaterial, "common/highlight");
    const Ogre::GpuProgramParametersSharedPtr params = highlight->getFragmentProgramParameters();
    params->setNamedConstant("highlightColor", Ogre::ColourValue(0, 0, 1, 0.1f));
    for (Ogre::Entity* entity : highlightList) {
        if (!hasPlacedBox(entity))
            continue;
        // The pass is shared, so culling is set again for each entity; its first material decides
        // for all its sub-entities.
        highlight->setCullingMode(firstPass(entity)->getCullingMode());
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            Ogre::SubEntity* sub = entity->getSubEntity(i);
            // The hovered part is left to the red draw below, or it would be tinted twice.
            if (sub != hoverSubEntity)
                renderCustomObject(sub, highlight);
        }
    }
    params->setNamedConstant("highlightColor", Ogre::ColourValue(1, 0, 0, 0.1f));
    if (hoverSubEntity) {
        highlight->setCullingMode(firstPass(hoverSubEntity->getParent())->getCullingMode());
        renderCustomObject(hoverSubEntity, highlight);
    }
}

// Marks the listed entities in stencil bit 2 while drawing them into m_stencilTexture, then draws
// one quad over their screen rectangle where the bit is missing, so the outline appears around
// them and not over them.
void DeferringPostEffect::renderOutline()
{
    if (outlineList.empty())
        return;
    Ogre::RenderSystem* system = renderSystem();
    Ogre::RenderTarget* target = system->_getViewport()->getTarget();
    RenderEngine::bindTextureViewport(m_stencilTexture);
    // Colour alone: clearing depth or stencil would lose what the frame has put in the shared
    // buffer.
    system->clearFrameBuffer(Ogre::FBT_COLOUR, Ogre::ColourValue::Black);
    Ogre::Pass* const edge = sharedPass(m_edgeMaterial, "common/extend_edge");
    system->setStencilCheckEnabled(true);
    // Write mask 2 leaves bit 1 alone: a pixel holding 1 becomes 3. Pixels that fail the depth
    // test keep their value.
    system->setStencilBufferParams(Ogre::CMPF_ALWAYS_PASS, 2, 2, 2, Ogre::SOP_KEEP, Ogre::SOP_KEEP,
                                   Ogre::SOP_REPLACE, false, false);
    for (Ogre::Entity* entity : outlineList) {
        if (!hasPlacedBox(entity))
            continue;
        edge->setCullingMode(firstPass(entity)->getCullingMode());
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
            renderCustomObject(entity->getSubEntity(i), edge);
    }
    system->_setViewport(target->getViewport(0));
    // Compared through mask 2: a pixel with 3 is turned away, one with 1 or 0 passes.
    system->setStencilBufferParams(Ogre::CMPF_NOT_EQUAL, 2, 2, 2, Ogre::SOP_KEEP, Ogre::SOP_KEEP, Ogre::SOP_KEEP,
                                   false, false);

    // A node with no box, or one reaching to infinity, has no rectangle on the screen. The
    // node may hold its meshes only below it: its own box would be empty.
    const Ogre::AxisAlignedBox bounds = outlineNode ? subtreeWorldBounds(outlineNode) : Ogre::AxisAlignedBox();
    // Leaves the stencil check on, as the end of the method does; composite() follows and sets its
    // own.
    if (!bounds.isFinite())
        return;
    const Ogre::Matrix4 viewProj = viewProjMatrix(ViewGlobals::camera);
    Ogre::Vector2 low(999999, 999999);
    Ogre::Vector2 high(-999999, -999999);
    for (const Ogre::Vector3& corner : bounds.getAllCorners()) {
        const Ogre::Vector4 p = viewProj * Ogre::Vector4(corner.x, corner.y, corner.z, 1.0f);
        // A corner behind the camera has a negative w, and dividing by it would mirror the point:
        // x 2 with w -4 gives 0.5 here, not -0.5, and stays on its side.
        const Ogre::Vector2 xy = Ogre::Vector2(p.x, p.y) / std::abs(p.w);
        low.makeFloor(xy);
        high.makeCeil(xy);
    }
    const RenderWindowSize window = RenderEngine::instance()->windowSize();
    const Ogre::Vector2 centre = (low + high) * 0.5f;
    const Ogre::Vector2 half = (high - low) * 0.5f;
    // The screen spans 2 units, so 10 / width widens the quad by 5 pixels on each side, room for
    // the outline outside the box.
    firstPass(m_outlineQuad)
        ->getVertexProgramParameters()
        ->setNamedConstant("transform", Ogre::Vector4(centre.x, centre.y, half.x + 10.0f / window.width,
                                                      half.y + 10.0f / window.height));
    RenderEngine::instance()->drawEntityDirect(m_outlineQuad);
}

void DeferringPostEffect::composite()
{
    Ogre::RenderSystem* system = renderSystem();
    // Back to the winding the engine expects for its own target and camera.
    system->setInvertVertexWinding(m_reflectedCamera);
    if (m_smaaEnabled) {
        renderSmaa(m_outputTarget);
        return;
    }
    system->_setViewport(m_outputTarget->getViewport(0));
    // renderOutline() may have left the check on, and the gamma pass has to reach all pixels.
    system->setStencilCheckEnabled(false);
    RenderEngine::instance()->drawEntityDirect(m_gammaQuad);
}

// Three passes: edges, blend weights, then the final picture into target. The edge and blend
// textures must share a stencil buffer, as the mask drawn with the first limits the second.
void DeferringPostEffect::renderSmaa(Ogre::RenderTarget* target)
{
    Ogre::RenderSystem* system = renderSystem();
    RenderEngine* engine = RenderEngine::instance();
    RenderEngine::bindTextureViewport(m_edgeTexture);
    system->clearFrameBuffer(Ogre::FBT_COLOUR, Ogre::ColourValue::Black);
    // Bit 1 marks the edge pixels, so the costly weight search runs on them alone.
    system->setStencilCheckEnabled(true);
    // Write mask 1 keeps the outline's bit 2. The stencil test passes everywhere, so the edge
    // program has to discard pixels without an edge.
    system->setStencilBufferParams(Ogre::CMPF_ALWAYS_PASS, 1, 1, 1, Ogre::SOP_KEEP, Ogre::SOP_KEEP,
                                   Ogre::SOP_REPLACE, false, false);
    engine->drawEntityDirect(m_smaaEdgeQuad);

    RenderEngine::bindTextureViewport(m_blendTexture);
    system->clearFrameBuffer(Ogre::FBT_COLOUR, Ogre::ColourValue(0, 0, 0, 0));
    // Through mask 1 an outlined edge pixel, holding 3, still counts as marked.
    system->setStencilBufferParams(Ogre::CMPF_EQUAL, 1, 1, 1, Ogre::SOP_KEEP, Ogre::SOP_KEEP, Ogre::SOP_KEEP,
                                   false, false);
    engine->drawEntityDirect(m_smaaBlendQuad);
    // The last pass writes the whole picture, not just the marked pixels.
    system->setStencilCheckEnabled(false);

    system->_setViewport(target->getViewport(0));
    engine->drawEntityDirect(m_smaaNeighborhoodQuad);
}
