#include "render/lights/CustomShadowRender.h"

#include "render/meshes/MeshFills.h"
#include "render/scene/DrawBudget.h"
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
#include <cstdint>
#include <cstring>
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

// What an entity's casters draw: which of its sub-entities cast (`parts` of them), the mesh
// and its last fill, and the buffers and ranges they draw from; 0 when none casts. A mesh
// filled anew in place keeps its entity, its box and its place.
std::size_t castingSignature(Ogre::Entity* entity, std::size_t& parts)
{
    std::size_t signature = 0;
    parts = 0;
    for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
        Ogre::SubEntity* sub = entity->getSubEntity(i);
        if (!castsFromMainQueue(sub))
            continue;
        ++parts;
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
    if (!parts)
        return 0;
    const Ogre::MeshPtr& mesh = entity->getMesh();
    mix(signature, std::size_t(mesh.get()));
    mix(signature, std::size_t(MeshFills::lastFilled(mesh.get())));
    return signature ? signature : 1;
}

void mixFloats(std::size_t& seed, const float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        mix(seed, bits);
    }
}

} // namespace

std::size_t CustomShadowRender::stateOf(const Caster& caster)
{
    std::size_t state = std::size_t(caster.entity);
    mix(state, caster.drawn);
    mixFloats(state, caster.box.getMinimum().ptr(), 3);
    mixFloats(state, caster.box.getMaximum().ptr(), 3);
    mixFloats(state, caster.transform[0], 12);
    return state;
}

CustomShadowRender::CustomShadowRender(float mapsPerDraw)
    : m_mapsPerDraw(mapsPerDraw)
{
}

void CustomShadowRender::castersOf(const std::vector<Ogre::Entity*>& entities, Casters& casters)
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
        if (!box.isFinite())
            continue;
        std::size_t parts = 0;
        const std::size_t drawn = castingSignature(entity, parts);
        if (!drawn)
            continue;
        Caster caster{entity, box, entity->_getParentNodeFullTransform(), drawn, parts, 0};
        caster.state = stateOf(caster);
        casters.push_back(caster);
    }
}

void CustomShadowRender::render(Ogre::RenderTarget* target, Ogre::Camera* lightCamera, Ogre::Pass* depthPass,
                                Ogre::SceneManager* scene, float clearValue)
{
    m_entities.clear();
    for (const auto& named : scene->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME))
        m_entities.push_back(static_cast<Ogre::Entity*>(named.second));
    castersOf(m_entities, m_scratch);
    const SunView view{target, lightCamera->getProjectionMatrixWithRSDepth() * lightCamera->getViewMatrix(),
                       clearValue};
    const bool sameView = m_sunDrawn && view == m_sunView;
    if (sameView && m_scratch == m_sunCasters)
        return;
    // While a design is built its casters only come, and the build's last frame would
    // otherwise draw the whole design into the map again (a second of a software rasterizer
    // for 37,000 walls): what the map holds stays, and the newcomers are drawn over it.
    const bool overWhatItHolds = sameView && onlyAdded(m_sunCasters, m_scratch, m_added);
    m_sunList.clear();
    for (const Caster& caster : overWhatItHolds ? m_added : m_scratch)
        m_sunList.push_back(&caster);
    drawCasters(m_sunList, target, lightCamera, depthPass, scene,
                overWhatItHolds ? std::nullopt : std::optional<float>(clearValue));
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
    m_entities.clear();
    for (const auto& named : scene->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME))
        m_entities.push_back(static_cast<Ogre::Entity*>(named.second));
    std::sort(m_entities.begin(), m_entities.end());
    // What each caster draws and where, worked out once for all the lights: thousands of
    // lights' maps each reaching across thousands of solids stacked where they shine.
    castersOf(m_entities, m_taken);
}

void CustomShadowRender::dropEntities()
{
    m_taken.clear();
}

bool CustomShadowRender::gather(const void* light, const Ogre::Sphere& reach)
{
    // The casters themselves stay in the taking: thousands of lights reaching across thousands
    // of casters stacked where they shine would each copy them all in every frame.
    Gathered& gathered = m_gathered[light];
    gathered.casters.clear();
    std::size_t state = 0;
    for (const Caster& caster : m_taken) {
        if (reach.intersects(caster.box)) {
            gathered.casters.push_back(&caster);
            mix(state, caster.state);
        }
    }
    mix(state, gathered.casters.size());
    const bool changed = state != gathered.state;
    gathered.state = state;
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

float CustomShadowRender::draw(const void* light, Ogre::RenderTarget* target, Ogre::Camera* lightCamera,
                               Ogre::Pass* depthPass, Ogre::SceneManager* scene, float clearValue)
{
    return drawCasters(m_gathered[light].casters, target, lightCamera, depthPass, scene, clearValue);
}

float CustomShadowRender::drawCasters(const CasterList& casters, Ogre::RenderTarget* target, Ogre::Camera* lightCamera,
                                     Ogre::Pass* depthPass, Ogre::SceneManager* scene,
                                     std::optional<float> clearValue)
{
    Ogre::RenderSystem* system = Ogre::Root::getSingleton().getRenderSystem();
    system->_setViewport(target->getViewport(0));
    if (clearValue)
        system->clearFrameBuffer(Ogre::FBT_COLOUR | Ogre::FBT_DEPTH,
                                 Ogre::ColourValue(*clearValue, *clearValue, *clearValue, *clearValue), 1.0f, 0);
    // Stacked casters would each cover the map once more: the nearest the light come first,
    // within the map's budget.
    const Ogre::Affine3& view = lightCamera->getViewMatrix();
    const Ogre::Matrix4 viewProjection = lightCamera->getProjectionMatrix() * view;
    m_seen.clear();
    m_draws.clear();
    for (const Caster* caster : casters) {
        if (!lightCamera->isVisible(caster->box))
            continue;
        m_seen.push_back(caster);
        m_draws.push_back({drawBudget::boxDepth(view, caster->box), drawBudget::boxShare(viewProjection, caster->box),
                           kLeastShare * float(caster->parts)});
    }
    const std::vector<bool> chosen = drawBudget::choose(m_draws, m_mapsPerDraw);
    OnePassDraws draws(scene, depthPass);
    m_batch.clear();
    float spent = kLookShare * float(casters.size());
    for (size_t seen = 0; seen < m_seen.size(); ++seen) {
        if (!chosen[seen])
            continue;
        spent += drawBudget::cost(m_draws[seen]);
        const Caster& caster = *m_seen[seen];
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
    return spent;
}

std::size_t CustomShadowRender::gathered(const void* light) const
{
    const auto found = m_gathered.find(light);
    return found == m_gathered.end() ? 0 : found->second.casters.size();
}

void CustomShadowRender::forget(const void* light)
{
    m_gathered.erase(light);
}
