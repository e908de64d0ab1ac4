/*
 * Holds back what the visibility search would queue, then lets through what fits the budget.
 * preFindVisibleObjects empties the lists and starts the holding, renderableQueued records parts
 * and groups them by entity, and postFindVisibleObjects measures the entities' boxes, asks
 * drawBudget which to draw and fills the queue. m_solids, m_parts, the draws and the choices share
 * one index, which a held triangle part carries as its solid.
 */
#include "render/scene/SolidDrawBudget.h"

#include "render/scene/DrawBudget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreRenderQueueSortingGrouping.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreViewport.h>

namespace {

// The main queue's solids, and the forward queue's (glass, lit-up parts, reflections).
constexpr Ogre::uint8 kForwardQueue = 70;

bool isBudgetedQueue(Ogre::uint8 group)
{
    return group == Ogre::RENDER_QUEUE_MAIN || group == kForwardQueue;
}

// The entity a queued part draws, when it draws triangles: a line costs what its segments do,
// not what its box spans.
const Ogre::Entity* solidOf(Ogre::Renderable* renderable)
{
    auto* sub = dynamic_cast<Ogre::SubEntity*>(renderable);
    if (!sub)
        return nullptr;
    switch (sub->getSubMesh()->operationType) {
    case Ogre::RenderOperation::OT_TRIANGLE_LIST:
    case Ogre::RenderOperation::OT_TRIANGLE_STRIP:
    case Ogre::RenderOperation::OT_TRIANGLE_FAN:
        return sub->getParent();
    default:
        return nullptr;
    }
}

} // namespace

SolidDrawBudget::SolidDrawBudget(Ogre::SceneManager* scene)
    : m_scene(scene)
{
    m_scene->addListener(this);
    m_scene->getRenderQueue()->setRenderableListener(this);
}

SolidDrawBudget::~SolidDrawBudget()
{
    // Another listener may have taken the single place since; that one is left installed.
    if (m_scene->getRenderQueue()->getRenderableListener() == this)
        m_scene->getRenderQueue()->setRenderableListener(nullptr);
    m_scene->removeListener(this);
}

void SolidDrawBudget::preFindVisibleObjects(Ogre::SceneManager*, Ogre::SceneManager::IlluminationRenderStage,
                                            Ogre::Viewport*)
{
    m_queued.clear();
    m_solids.clear();
    m_parts.clear();
    m_finding = true;
}

bool SolidDrawBudget::renderableQueued(Ogre::Renderable* renderable, Ogre::uint8 group, Ogre::ushort priority,
                                       Ogre::Technique** technique, Ogre::RenderQueue*)
{
    // Outside the search, and for other queues, true lets the renderable in at once.
    if (!m_finding || !isBudgetedQueue(group))
        return true;
    std::size_t solid = kNoSolid;
    if (const Ogre::Entity* entity = solidOf(renderable)) {
        // An entity queues its parts together; one queued in two runs counts twice.
        if (m_solids.empty() || m_solids.back() != entity) {
            // Parts arriving as A, A, B give m_solids {A, B} and m_parts {2, 1}; A, B, A would
            // give three entries.
            m_solids.push_back(entity);
            m_parts.push_back(0);
        }
        solid = m_solids.size() - 1;
        ++m_parts[solid];
    }
    // Renderables that are not triangle solids are held as well, with kNoSolid, and enter later in
    // their original order among the others.
    m_queued.push_back({renderable, *technique, group, priority, solid});
    return false;
}

void SolidDrawBudget::postFindVisibleObjects(Ogre::SceneManager* scene, Ogre::SceneManager::IlluminationRenderStage,
                                             Ogre::Viewport* viewport)
{
    m_finding = false;
    const Ogre::Camera* camera = viewport ? viewport->getCamera() : nullptr;
    std::vector<bool> chosen(m_solids.size(), true);
    // Without a camera these figures stand: every solid is drawn and the views stay at 0.
    m_spent = {m_solids.size(), m_solids.size(), 0.0f};
    if (camera && !m_solids.empty()) {
        const Ogre::Affine3& view = camera->getViewMatrix();
        const Ogre::Matrix4 viewProjection = camera->getProjectionMatrix() * view;
        std::vector<drawBudget::Draw> draws;
        draws.reserve(m_solids.size());
        for (std::size_t i = 0; i < m_solids.size(); ++i) {
            // Brought up to date by the scene graph's update before the search.
            const Ogre::AxisAlignedBox& box = m_solids[i]->getWorldBoundingBox(false);
            // With kLeastShare at 1/512, an entity with four queued parts has a least share of
            // 4/512, about 0.008.
            draws.push_back({drawBudget::boxDepth(view, box), drawBudget::boxShare(viewProjection, box),
                             kLeastShare * float(m_parts[i])});
        }
        chosen = drawBudget::choose(draws, kViewsPerPicture);
        m_spent.drawn = 0;
        for (std::size_t i = 0; i < draws.size(); ++i) {
            if (chosen[i]) {
                ++m_spent.drawn;
                m_spent.views += drawBudget::cost(draws[i]);
            }
        }
    }
    Ogre::RenderQueue* queue = scene->getRenderQueue();
    for (const Queued& queued : m_queued) {
        // Adding through the group goes past RenderQueue::addRenderable, where the listener is
        // asked.
        if (queued.solid == kNoSolid || chosen[queued.solid])
            queue->getQueueGroup(queued.group)->addRenderable(queued.renderable, queued.technique, queued.priority);
    }
}
