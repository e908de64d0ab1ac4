/*
 * Lends cube shadow maps to point lights, ranking the lights anew on each call of assign. A loan
 * is recorded on both sides, as the slot's owner and as the light's own shadowMap(); assign and
 * the destructor change both, while release clears only the slot. Slots are added on demand and
 * stay until the destructor, so a map taken from one light is lent to another instead of being
 * made again.
 */
#include "render/engine/PointShadowPool.h"

#include "foundation/UniqueNames.h"
#include "render/engine/PointLightShadow.h"
#include "render/engine/RenderEngine.h"
#include "render/lights/LightPassBudget.h"
#include "render/lights/PointLightShared.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLight.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <algorithm>

namespace {

// Far beyond any room: the largest half float, so an empty direction never shadows.
constexpr float NothingThere = 65504.0f;

struct Candidate {
    PointLightShadow* light;
    float weight;
};

} // namespace

PointShadowPool::PointShadowPool()
{
    m_unshadowed = Ogre::TextureManager::getSingleton().createManual(
        "pointlight_unshadowed" + nextUniqueName(), Ogre::RGN_INTERNAL, Ogre::TEX_TYPE_CUBE_MAP, 1, 1, 0,
        Ogre::PF_FLOAT16_R, Ogre::TU_STATIC_WRITE_ONLY);
    // The source pixel is a 32-bit float that the blit converts to the map's half format; 65504
    // still fits there and does not turn into infinity.
    float far = NothingThere;
    for (size_t face = 0; face < 6; ++face)
        m_unshadowed->getBuffer(face, 0)->blitFromMemory(Ogre::PixelBox(1, 1, 1, Ogre::PF_FLOAT32_R, &far));
}

PointShadowPool::~PointShadowPool()
{
    // Asks existing() because instance() would build a new engine if there were none.
    RenderEngine* engine = RenderEngine::existing();
    auto& textures = Ogre::TextureManager::getSingleton();
    for (Slot& slot : m_slots) {
        if (slot.owner)
            slot.owner->setShadowMap(Ogre::TexturePtr());
        if (engine)
            engine->pointLightShared().renderer.forget(slot.map.get());
        textures.remove(slot.map);
    }
    textures.remove(m_unshadowed);
}

Ogre::TexturePtr PointShadowPool::createMap()
{
    PointLightShared& shared = RenderEngine::instance()->pointLightShared();
    Ogre::TexturePtr map = Ogre::TextureManager::getSingleton().createManual(
        "pointlight_shadowmap" + nextUniqueName(), Ogre::RGN_INTERNAL, Ogre::TEX_TYPE_CUBE_MAP, MapSize, MapSize, 0,
        Ogre::PF_FLOAT16_R, Ogre::TU_RENDERTARGET);
    for (size_t face = 0; face < 6; ++face) {
        Ogre::RenderTarget* target = map->getBuffer(face, 0)->getRenderTarget();
        // Otherwise Ogre would redraw all six faces of each map in every renderOneFrame.
        target->setAutoUpdated(false);
        target->setDepthBufferPool(3);
        target->addViewport(shared.camera)->setClearEveryFrame(false);
    }
    return map;
}

void PointShadowPool::assign(const std::vector<PointLightShadow*>& lights, const Ogre::Camera* camera)
{
    // The weight is how large the light's reach looks from the camera; a camera inside it
    // weighs the light most.
    const Ogre::Vector3 eye = camera->getDerivedPosition();
    std::vector<Candidate> seen;
    for (PointLightShadow* record : lights) {
        const Ogre::Light* light = record->light();
        const Ogre::Vector3 position = light->getDerivedPosition();
        const float range = light->getAttenuationRange();
        // A hidden or unseen light is no candidate, so it loses its map in this call even when
        // slots are plentiful.
        if (!light->getVisible() || !camera->isVisible(Ogre::Sphere(position, range)))
            continue;
        seen.push_back({record, LightPassBudget::apparentReach(eye, position, range)});
    }
    // With 20 lights seen 16 are chosen, with 5 all 5.
    const size_t chosen = std::min(seen.size(), Capacity);
    // Equal weights keep the lights' order, so one frame chooses as the next.
    std::stable_sort(seen.begin(), seen.end(),
                     [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
    auto isChosen = [&seen, chosen](const PointLightShadow* record) {
        return std::any_of(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(chosen),
                           [record](const Candidate& c) { return c.light == record; });
    };
    // Taking back comes before lending: with 16 slots in use and one newcomer among the chosen,
    // the light it displaced frees its slot here, and the loop below finds that one instead of
    // making a 17th.
    for (Slot& slot : m_slots) {
        if (slot.owner && !isChosen(slot.owner)) {
            slot.owner->setShadowMap(Ogre::TexturePtr());
            slot.owner = nullptr;
        }
    }
    for (size_t i = 0; i < chosen; ++i) {
        PointLightShadow* record = seen[i].light;
        // Setting the same map again would count as a new loan and cost a redraw.
        if (record->shadowMap())
            continue;
        auto free = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return !slot.owner; });
        if (free == m_slots.end()) {
            m_slots.push_back({createMap(), nullptr});
            // push_back may move the slots, so the iterator is taken afresh.
            free = m_slots.end() - 1;
        }
        free->owner = record;
        record->setShadowMap(free->map);
    }
}

void PointShadowPool::release(const PointLightShadow* light)
{
    for (Slot& slot : m_slots) {
        if (slot.owner == light)
            slot.owner = nullptr;
    }
}
