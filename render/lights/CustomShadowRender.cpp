#include "render/lights/CustomShadowRender.h"

#include "render/meshes/MeshFills.h"
#include "render/scene/OnePassDraws.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTarget.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreViewport.h>

#include <algorithm>
#include <optional>

namespace {

// Only the solids of the main queue cast: the sky, lines, glass and gizmos do not.
bool castsFromMainQueue(const Ogre::SubEntity* sub)
{
    const Ogre::uint8 queue =
        sub->isRenderQueueGroupSet() ? sub->getRenderQueueGroup() : sub->getParent()->getRenderQueueGroup();
    return sub->isVisible() && queue == Ogre::RENDER_QUEUE_MAIN;
}

void mix(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// What an entity's casters draw: which of its sub-entities cast, the mesh and its last fill,
// and the buffers and ranges they draw from; 0 when none casts. A mesh filled anew in place
// keeps its entity, its box and its place.
std::size_t castingSignature(Ogre::Entity* entity)
{
    std::size_t signature = 0;
    bool any = false;
    for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
        Ogre::SubEntity* sub = entity->getSubEntity(i);
        if (!castsFromMainQueue(sub))
            continue;
        any = true;
        mix(signature, i);
        const Ogre::SubMesh* subMesh = sub->getSubMesh();
        const Ogre::VertexData* vertices = subMesh->useSharedVertices ? subMesh->parent->sharedVertexData
                                                                      : subMesh->vertexData;
        if (vertices) {
            mix(signature, vertices->vertexStart);
            mix(signature, vertices->vertexCount);
            if (vertices->vertexBufferBinding->isBufferBound(0))
                mix(signature, std::size_t(vertices->vertexBufferBinding->getBuffer(0).get()));
        }
        if (const Ogre::IndexData* indices = subMesh->indexData) {
            mix(signature, indices->indexStart);
            mix(signature, indices->indexCount);
            mix(signature, std::size_t(indices->indexBuffer.get()));
        }
    }
    if (!any)
        return 0;
    const Ogre::MeshPtr& mesh = entity->getMesh();
    mix(signature, std::size_t(mesh.get()));
    mix(signature, std::size_t(MeshFills::lastFilled(mesh.get())));
    return signature ? signature : 1;
}

} // namespace

void CustomShadowRender::castersOf(const std::vector<Ogre::Entity*>& entities, const Ogre::Sphere* reach,
                                   Casters& casters)
{
    casters.clear();
    // Grown once to its size rather than doubled through copies: a design of 37,000 walls
    // has 190,000 planes.
    casters.reserve(entities.size());
    for (Ogre::Entity* entity : entities) {
        if (!entity->isInScene() || !entity->isVisible() || !entity->getCastShadows())
            continue;
        // An infinite box (the sky) or an empty one has no place in a depth map. The frame's
        // update of the scene has brought every box up to date.
        const Ogre::AxisAlignedBox& box = entity->getWorldBoundingBox();
        if (!box.isFinite() || (reach && !reach->intersects(box)))
            continue;
        const std::size_t drawn = castingSignature(entity);
        if (drawn)
            casters.push_back({entity, box, entity->_getParentNodeFullTransform(), drawn});
    }
}

void CustomShadowRender::render(Ogre::RenderTarget* target, Ogre::Camera* lightCamera, Ogre::Pass* depthPass,
                                Ogre::SceneManager* scene, float clearValue)
{
    m_entities.clear();
    for (const auto& named : scene->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME))
        m_entities.push_back(static_cast<Ogre::Entity*>(named.second));
    castersOf(m_entities, nullptr, m_scratch);
    const SunView view{target, lightCamera->getProjectionMatrixWithRSDepth() * lightCamera->getViewMatrix(),
                       clearValue};
    const bool sameView = m_sunDrawn && view == m_sunView;
    if (sameView && m_scratch == m_sunCasters)
        return;
    // While a design is built its casters only come, and the build's last frame would
    // otherwise draw the whole design into the map again (a second of a software rasterizer
    // for 37,000 walls): what the map holds stays, and the newcomers are drawn over it.
    if (sameView && onlyAdded(m_sunCasters, m_scratch, m_added))
        drawCasters(m_added, target, lightCamera, depthPass, scene, std::nullopt);
    else
        drawCasters(m_scratch, target, lightCamera, depthPass, scene, clearValue);
    std::swap(m_scratch, m_sunCasters);
    m_sunView = view;
    m_sunDrawn = true;
}

CustomShadowRender::EntitiesTaken::EntitiesTaken(CustomShadowRender& renderer, Ogre::SceneManager* scene)
    : m_renderer(renderer)
{
    m_renderer.takeEntities(scene);
}

CustomShadowRender::EntitiesTaken::~EntitiesTaken()
{
    m_renderer.dropEntities();
}

void CustomShadowRender::takeEntities(Ogre::SceneManager* scene)
{
    m_taken.clear();
    for (const auto& named : scene->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME)) {
        auto* entity = static_cast<Ogre::Entity*>(named.second);
        const Ogre::AxisAlignedBox& box = entity->getWorldBoundingBox();
        if (box.isFinite())
            m_taken.push_back({entity, box});
    }
    std::sort(m_taken.begin(), m_taken.end(),
              [](const Placed& a, const Placed& b) { return a.entity < b.entity; });
    m_hasTaken = true;
}

void CustomShadowRender::dropEntities()
{
    m_taken.clear();
    m_hasTaken = false;
}

bool CustomShadowRender::gather(const void* light, Ogre::SceneManager* scene, const Ogre::Sphere& reach)
{
    // Gathered into buffers that are kept, as a design of thousands of entities would
    // otherwise map and fill megabytes afresh for each light in every frame.
    {
        std::optional<EntitiesTaken> ownTaking;
        if (!m_hasTaken)
            ownTaking.emplace(*this, scene);
        m_entities.clear();
        for (const Placed& placed : m_taken) {
            if (reach.intersects(placed.box))
                m_entities.push_back(placed.entity);
        }
    }
    castersOf(m_entities, &reach, m_scratch);
    Casters& last = m_gathered[light];
    const bool changed = m_scratch != last;
    std::swap(m_scratch, last);
    return changed;
}

bool CustomShadowRender::onlyAdded(const Casters& before, const Casters& now, Casters& added)
{
    // Both lists follow the scene's order of its entities, which a newcomer does not change.
    added.clear();
    size_t kept = 0;
    for (const Caster& caster : now) {
        if (kept < before.size() && before[kept].entity == caster.entity) {
            if (!(before[kept] == caster))
                return false;
            ++kept;
        } else {
            added.push_back(caster);
        }
    }
    return kept == before.size();
}

void CustomShadowRender::draw(const void* light, Ogre::RenderTarget* target, Ogre::Camera* lightCamera,
                              Ogre::Pass* depthPass, Ogre::SceneManager* scene, float clearValue)
{
    drawCasters(m_gathered[light], target, lightCamera, depthPass, scene, clearValue);
}

void CustomShadowRender::drawCasters(const Casters& casters, Ogre::RenderTarget* target, Ogre::Camera* lightCamera,
                                     Ogre::Pass* depthPass, Ogre::SceneManager* scene,
                                     std::optional<float> clearValue)
{
    Ogre::RenderSystem* system = Ogre::Root::getSingleton().getRenderSystem();
    system->_setViewport(target->getViewport(0));
    if (clearValue)
        system->clearFrameBuffer(Ogre::FBT_COLOUR | Ogre::FBT_DEPTH,
                                 Ogre::ColourValue(*clearValue, *clearValue, *clearValue, *clearValue), 1.0f, 0);
    OnePassDraws draws(scene, depthPass);
    m_batch.clear();
    for (const Caster& caster : casters) {
        if (!lightCamera->isVisible(caster.box))
            continue;
        for (size_t i = 0; i < caster.entity->getNumSubEntities(); ++i) {
            Ogre::SubEntity* sub = caster.entity->getSubEntity(i);
            if (!castsFromMainQueue(sub))
                continue;
            if (!m_batch.add(sub, caster.transform))
                draws.draw(sub);
            ++m_batches;
        }
    }
    if (!m_batch.empty()) {
        m_batch.upload();
        draws.draw(&m_batch);
    }
}

void CustomShadowRender::forget(const void* light)
{
    m_gathered.erase(light);
}
