#include "render/lights/CustomShadowRender.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTarget.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneQuery.h>
#include <OgreSubEntity.h>
#include <OgreViewport.h>

#include <algorithm>

namespace {

// Only the solids of the main queue cast: the sky, lines, glass and gizmos do not.
bool castsFromMainQueue(const Ogre::SubEntity* sub)
{
    const Ogre::uint8 queue =
        sub->isRenderQueueGroupSet() ? sub->getRenderQueueGroup() : sub->getParent()->getRenderQueueGroup();
    return sub->isVisible() && queue == Ogre::RENDER_QUEUE_MAIN;
}

// The entities that may cast into the target: with a reach, those the octree finds within it,
// in a fixed order (a design of thousands of lamps has thousands of entities, and each of a
// point light's six faces would otherwise look at every one); without, every entity.
std::vector<Ogre::Entity*> candidates(Ogre::SceneManager* scene, const Ogre::Sphere* reach)
{
    std::vector<Ogre::Entity*> entities;
    if (!reach) {
        for (const auto& named : scene->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME))
            entities.push_back(static_cast<Ogre::Entity*>(named.second));
        return entities;
    }
    Ogre::SphereSceneQuery* query = scene->createSphereQuery(*reach, 0xFFFFFFFF);
    query->setQueryTypeMask(Ogre::SceneManager::ENTITY_TYPE_MASK);
    for (Ogre::MovableObject* found : query->execute().movables) {
        if (auto* entity = dynamic_cast<Ogre::Entity*>(found))
            entities.push_back(entity);
    }
    scene->destroyQuery(query);
    std::sort(entities.begin(), entities.end());
    return entities;
}

} // namespace

bool CustomShadowRender::render(Ogre::RenderTarget* target, Ogre::Camera* lightCamera, Ogre::Pass* depthPass,
                                Ogre::SceneManager* scene, float clearValue, bool force, const Ogre::Sphere* reach)
{
    std::vector<Caster> casters;
    std::vector<Ogre::SubEntity*> parts;
    for (Ogre::Entity* entity : candidates(scene, reach)) {
        if (!entity->isInScene() || !entity->isVisible() || !entity->getCastShadows())
            continue;
        // An infinite box (the sky) or an empty one has no place in a depth map.
        const Ogre::AxisAlignedBox& box = entity->getWorldBoundingBox(true);
        if (!box.isFinite() || (reach && !reach->intersects(box)) || !lightCamera->isVisible(box))
            continue;
        const size_t before = parts.size();
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            Ogre::SubEntity* sub = entity->getSubEntity(i);
            if (castsFromMainQueue(sub))
                parts.push_back(sub);
        }
        if (parts.size() > before)
            casters.push_back({entity, box, entity->_getParentNodeFullTransform()});
    }

    auto last = m_lastCasters.find(target);
    if (!force && last != m_lastCasters.end() && last->second == casters)
        return false;
    m_lastCasters[target] = std::move(casters);

    Ogre::RenderSystem* system = Ogre::Root::getSingleton().getRenderSystem();
    system->_setViewport(target->getViewport(0));
    system->clearFrameBuffer(Ogre::FBT_COLOUR | Ogre::FBT_DEPTH,
                             Ogre::ColourValue(clearValue, clearValue, clearValue, clearValue), 1.0f, 0);
    for (Ogre::SubEntity* sub : parts) {
        // The pass's constants may have changed since the scene manager last bound it.
        scene->_markGpuParamsDirty(Ogre::GPV_ALL);
        scene->_injectRenderWithPass(depthPass, sub, false);
    }
    m_batches += parts.size();
    return true;
}

void CustomShadowRender::forget(Ogre::RenderTarget* target)
{
    m_lastCasters.erase(target);
}
