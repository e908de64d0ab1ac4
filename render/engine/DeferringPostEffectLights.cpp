/*
 * Draws what lights the frame: the sun's shadow map, the point lights and the lamps. The shadow
 * map is fitted to the world boxes of the solids queued for the G-buffer and then handed to the
 * sun's full-screen pass. For the local lights, chooseLocalLights() gathers those the camera sees,
 * lets the budget pick among them, and returns one list for renderPointLights() and one for
 * renderSpotLights(). The lamps share one material, whose constants are rewritten before each
 * draw.
 */
#include "render/engine/DeferringPostEffect.h"

#include "foundation/UniqueNames.h"
#include "render/engine/PointLightShadow.h"
#include "render/engine/PointShadowPool.h"
#include "render/engine/RenderEngine.h"
#include "render/lights/LightConstants.h"
#include "render/lights/LightPassBudget.h"
#include "render/lights/MyLightCameraSetup.h"
#include "render/lights/PointLightShared.h"
#include "render/lights/SpotLightVolume.h"
#include "render/materials/RequiredMaterial.h"
#include "render/materials/ShaderConstants.h"
#include "render/meshes/MeshGeometry.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <optional>

namespace {

// The merged world boxes of the main queue's solids: what this frame's G-buffer holds.
// Unbounded boxes (the sky) would stretch the sun's fit to infinity and are left out.
class DrawnBounds : public Ogre::QueuedRenderableVisitor {
public:
    // Holds a reference, not a copy: the set must outlive the visitor.
    explicit DrawnBounds(const std::unordered_set<Ogre::Renderable*>& includeOnly)
        : m_includeOnly(includeOnly)
    {
    }

    void visit(const Ogre::Pass*, Ogre::RenderableList& renderables) override
    {
        for (Ogre::Renderable* renderable : renderables) {
            // The same filter as in the G-buffer visit, so solids left out of the picture do not
            // widen the shadow fit.
            if (!m_includeOnly.empty() && !m_includeOnly.count(renderable))
                continue;
            auto* sub = dynamic_cast<Ogre::SubEntity*>(renderable);
            if (!sub)
                continue;
            // The box is the whole entity's, even if one sub-entity is queued. An entity with
            // several sub-entities is merged several times, which changes nothing.
            const Ogre::AxisAlignedBox& box = sub->getParent()->getWorldBoundingBox(true);
            if (box.isFinite())
                bounds.merge(box);
        }
    }
    void visit(Ogre::RenderablePass*) override {}

    Ogre::AxisAlignedBox bounds;

private:
    const std::unordered_set<Ogre::Renderable*>& m_includeOnly;
};

} // namespace

void DeferringPostEffect::renderShadowMap()
{
    if (!m_shadowEnabled || !m_shadowOwner || !m_sun)
        return;
    DrawnBounds drawn(m_includeOnlySet);
    // Queue 50, the one renderQueueStarted() skips: its renderables stay queued though the engine
    // does not draw them, so they can be visited again after the G-buffer pass.
    auto priorities = ViewGlobals::sceneManager()->getRenderQueue()->getQueueGroup(Ogre::RENDER_QUEUE_MAIN)->getIterator();
    while (priorities.hasMoreElements())
        priorities.getNext()->getSolidsBasic().acceptVisitor(&drawn, Ogre::QueuedRenderableCollection::OM_PASS_GROUP);
    m_shadowOwner->render(m_sun, drawn.bounds);
    // Read after render(), so the map and the matrices come from the same fit.
    bindShadowMap(m_shadowOwner->shadowMap(), m_shadowOwner->lightViewProj(), m_shadowOwner->lightViewRotation(),
                  m_shadowOwner->winSz());
}

void DeferringPostEffect::bindShadowMap(Ogre::TexturePtr shadowMap, Ogre::Matrix4 lightViewProj,
                                        Ogre::Matrix3 lightViewRotation, Ogre::Vector3 winSz)
{
    Ogre::Pass* pass = firstPass(m_dirLightQuad);
    pass->getTextureUnitState("shadow_map")->setTexture(shadowMap);
    const Ogre::GpuProgramParametersSharedPtr params = pass->getFragmentProgramParameters();
    setIfDeclared(params, "toLightMatrix", lightViewProj);
    setIfDeclared(params, "lightViewMat", Ogre::Matrix4(lightViewRotation));
    setIfDeclared(params, "winSz", winSz);
    // The size of one texel in texture coordinates: a map 2048 wide gives 1/2048.
    setIfDeclared(params, "shadowPixSize",
                  Ogre::Vector2(1.0f / Ogre::Real(shadowMap->getWidth()), 1.0f / Ogre::Real(shadowMap->getHeight())));
}

void DeferringPostEffect::createPointLightVolume()
{
    // The mesh, the entity and the material copy are made once; a further call just binds textures
    // and picks the program again.
    if (!m_pointLightVolume) {
        m_pointLightMesh = Ogre::MeshManager::getSingleton().createManual(newUuidString(), Ogre::RGN_DEFAULT);
        m_pointLightMesh->sharedVertexData = new Ogre::VertexData;
        Ogre::SubMesh* sub = m_pointLightMesh->createSubMesh();
        sub->useSharedVertices = true;
        sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        MeshGeometry::fillSphereVertexData(m_pointLightMesh->sharedVertexData, sub->indexData, 0.5f, 10, 10, false, false);
        // A hand-built mesh has no bounds until they are set; these agree with the 0.5 given to
        // the sphere builder.
        m_pointLightMesh->_setBounds(Ogre::AxisAlignedBox(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
        m_pointLightMesh->load();
        m_pointLightVolume = ViewGlobals::sceneManager()->createEntity(m_pointLightMesh);
        Ogre::MaterialPtr copy = requiredMaterial("common/pointlight_post")->clone("pointlight_post_mat_" + nextUniqueName());
        copy->load();
        m_pointLightVolume->setMaterial(copy);
    }
    bindPointLightTextures(m_pointLightVolume);
    selectPointLightProgram();
}

void DeferringPostEffect::selectPointLightProgram()
{
    Ogre::Pass* pass = firstPass(m_pointLightVolume);
    const std::string name = m_shadowEnabled ? "postpointlight_p" : "postpointlight_p_nshadow";
    // Setting the same program again would throw away its parameters and load the material for
    // nothing.
    if (pass->getFragmentProgramName() == name)
        return;
    pass->setFragmentProgram(name, true);
    m_pointLightVolume->getSubEntity(0)->getMaterial()->load();
    // The new program's parameters start from its defaults: the bindings go again.
    bindPointLightTextures(m_pointLightVolume);
}

// Both kinds of light go into one list, point lights first, so that they compete for the same
// budget. The entries must stay in step with seen.points and seen.lamps, since the answer comes
// back by index.
DeferringPostEffect::LocalLights DeferringPostEffect::chooseLocalLights() const
{
    RenderEngine* engine = RenderEngine::instance();
    const Ogre::Vector3 eye = m_camera->getDerivedPosition();
    const float fovY = m_camera->getFOVy().valueRadians();
    const float aspect = m_camera->getAspectRatio();
    LocalLights seen;
    std::vector<LightPassBudget::Pass> passes;
    for (PointLightShadow* record : engine->pointLights()) {
        const Ogre::Light* light = record->light();
        const Ogre::Vector3 position = light->getDerivedPosition();
        const float range = light->getAttenuationRange();
        // The sphere of the light's range is tested, so a light placed outside the view but
        // reaching into it still counts.
        if (!light->getVisible() || !m_camera->isVisible(Ogre::Sphere(position, range)))
            continue;
        seen.points.push_back(record);
        // A light drawn over the whole view costs all of it, whatever its own outline would cover.
        const bool whole = PointLightShadow::drawnOverWholeView(*m_camera, position, range);
        passes.push_back({LightPassBudget::apparentReach(eye, position, range),
                          whole ? 1.0f : LightPassBudget::viewShare(eye, fovY, aspect, position, range)});
    }
    for (SpotLightVolume* lamp : engine->spotLights()) {
        // A lamp whose values describe no cone has no volume to draw.
        if (!lamp->enabled || !lamp->volumeEntity)
            continue;
        const Ogre::AxisAlignedBox& local = lamp->volumeMesh->getBounds();
        // The mesh is moved but not turned or scaled, so its vertices must already carry the
        // lamp's direction and reach.
        const Ogre::AxisAlignedBox placed(local.getMinimum() + lamp->position, local.getMaximum() + lamp->position);
        if (!m_camera->isVisible(placed))
            continue;
        seen.lamps.push_back(lamp);
        // The share is taken for the ball around the box: half sizes of 2, 3 and 6 give a radius
        // of 7.
        const float share =
            LightPassBudget::viewShare(eye, fovY, aspect, placed.getCenter(), placed.getHalfSize().length());
        passes.push_back({LightPassBudget::apparentReach(eye, lamp->position, lamp->range), share});
    }
    const std::vector<bool> chosen = LightPassBudget::choose(passes);
    LocalLights lit;
    for (size_t i = 0; i < seen.points.size(); ++i) {
        if (chosen[i])
            lit.points.push_back(seen.points[i]);
    }
    for (size_t i = 0; i < seen.lamps.size(); ++i) {
        // With 3 point lights seen, lamp 1 is entry 4 of the choice.
        if (chosen[seen.points.size() + i])
            lit.lamps.push_back(seen.lamps[i]);
    }
    return lit;
}

void DeferringPostEffect::renderPointLights(const std::vector<PointLightShadow*>& lights)
{
    if (lights.empty() || !m_pointLightVolume)
        return;
    const Ogre::Matrix4 viewProj = viewProjMatrix(m_camera);
    Ogre::Pass* pass = firstPass(m_pointLightVolume);
    setIfDeclared(pass->getVertexProgramParameters(), "viewPorjMatrix", viewProj);
    setIfDeclared(pass->getFragmentProgramParameters(), "viewPorjMatrix", viewProj);
    setIfDeclared(pass->getFragmentProgramParameters(), "eyePosition", m_camera->getDerivedPosition());
    Ogre::RenderTarget* target = m_litColourTexture->getBuffer()->getRenderTarget();
    // Filled only with shadows on, yet declared out here so that it lives until the last light is
    // drawn.
    std::optional<CustomShadowRender::EntitiesTaken> taken;
    if (m_shadowEnabled) {
        RenderEngine::instance()->pointShadowPool().assign(lights, m_camera);
        PointLightShared& shared = RenderEngine::instance()->pointLightShared();
        shared.facesDrawn = 0;
        taken.emplace(shared.renderer, ViewGlobals::sceneManager());
    }
    for (PointLightShadow* light : lights)
        light->renderLightPass(target, m_shadowEnabled, m_pointLightVolume, m_camera);
}

void DeferringPostEffect::renderSpotLights(const std::vector<SpotLightVolume*>& lamps)
{
    if (lamps.empty())
        return;
    const Ogre::Matrix4 viewProj = viewProjMatrix(m_camera);
    // One pass for all lamps: the values in the loop must be written before each lamp's draw,
    // while the camera's stay the same throughout.
    Ogre::Pass* pass = m_spotLightMaterial->getTechnique(0)->getPass(0);
    const Ogre::GpuProgramParametersSharedPtr vertex = pass->getVertexProgramParameters();
    const Ogre::GpuProgramParametersSharedPtr fragment = pass->getFragmentProgramParameters();
    setIfDeclared(vertex, "viewPorjMatrix", viewProj);
    setIfDeclared(fragment, "viewPorjMatrix", viewProj);
    setIfDeclared(fragment, "eyePosition", m_camera->getDerivedPosition());
    // The loop relies on chooseLocalLights() having let through only lamps with a volume entity.
    for (SpotLightVolume* lamp : lamps) {
        vertex->setNamedConstant("transform", Ogre::Vector4(lamp->position.x, lamp->position.y, lamp->position.z, 1.0f));
        fragment->setNamedConstant("lightInfo",
                                   Ogre::Vector4(lamp->position.x, lamp->position.y, lamp->position.z, lamp->range));
        fragment->setNamedConstant("lightColour", localLightColour(lamp->colour));
        fragment->setNamedConstant("lightDirection", lamp->direction.normalisedCopy());
        fragment->setNamedConstant("lightAspect", spotLightAspect(lamp->innerAngle, lamp->outerAngle));
        Ogre::SubEntity* sub = lamp->volumeEntity->getSubEntity(0);
        // The lamps belong to the engine, so a volume may still carry the material of another
        // compositor.
        if (sub->getMaterial() != m_spotLightMaterial)
            sub->setMaterial(m_spotLightMaterial);
        RenderEngine::instance()->drawEntityDirect(lamp->volumeEntity);
    }
}
