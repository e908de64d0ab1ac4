#include "scene3d/scene/HomeScene3d.h"

#include "document/home/HomeDocument.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Log.h"
#include "render/engine/RenderEngine.h"
#include "render/meshes/ObjectMeshes.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreSceneNode.h>

#include <algorithm>
#include <chrono>

namespace {
// After the slots of the default priority on the same signal.
constexpr float LatePriority = 0.6f;
} // namespace

HomeScene3d::HomeScene3d(Signal<void(bool, bool)>* viewModeChanged)
{
    m_connections.connect(documentChanged, this, &HomeScene3d::onDocumentChanged, nullptr, 0.5f);
    if (viewModeChanged)
        m_connections.connect(*viewModeChanged, this, &HomeScene3d::onViewModeChanged, nullptr, LatePriority);
    m_connections.connect(RenderEngine::instance()->initialised, this, &HomeScene3d::initialisePending, nullptr,
                          LatePriority);
}

HomeScene3d::~HomeScene3d() = default;

void HomeScene3d::onDocumentChanged(HomeDocument* document)
{
    m_connections.connect(document->entityAdded, this, &HomeScene3d::onEntityAdded, document, 0.5f);
    m_connections.connect(document->clearing, this, &HomeScene3d::onDocumentClearing, document, 0.5f);
}

bool HomeScene3d::isReady() const
{
    return m_show3d && (m_engineReady || RenderEngine::instance()->isInitialised());
}

void HomeScene3d::onEntityAdded(HomeDocument* document, HomeEntityBase* entity)
{
    ObjectBase3d* object = ObjectBase3d::create(entity);
    if (!object)
        return;
    if (isReady())
        object->initialise();
    else
        m_pending.emplace_back(object);
    m_objects.push_back(object);
    m_nodeOwners[object->sceneNode()] = {m_created++, object, document};
    m_connections.connect(object->destroyed, this, &HomeScene3d::onObjectDestroyed, object, 0.5f);
}

void HomeScene3d::onViewModeChanged(bool show3d, bool)
{
    m_show3d = show3d;
    if (isReady())
        initialisePending();
}

void HomeScene3d::initialisePending()
{
    m_engineReady = true;
    if (!m_slicePosted)
        buildSlice();
}

void HomeScene3d::finishBuilding()
{
    while (isBuilding())
        buildSlice();
}

void HomeScene3d::buildSlice()
{
    using Clock = std::chrono::steady_clock;
    const auto seconds = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
    const double start = seconds();
    const double budget = m_sliceEnded == 0
        ? kSliceSeconds
        : std::clamp(start - m_sliceEnded, kSliceSeconds, kLongestSliceSeconds);
    // Each missing model would otherwise be a line of log of its own.
    LogSummary summary("3D build");
    std::size_t built = 0;
    // An object built here may add entities: their objects are built at once.
    while (!m_pending.empty() && (built < kSliceObjects || seconds() - start < budget)) {
        const WeakRef<ObjectBase3d> object = m_pending.front();
        m_pending.pop_front();
        if (object) {
            object->initialise();
            ++built;
        }
    }
    m_sliceEnded = m_pending.empty() ? 0 : seconds();
    postSlice();
}

void HomeScene3d::postSlice()
{
    if (m_slicePosted || !isBuilding())
        return;
    m_slicePosted = true;
    DeferredCallQueue::post([this, alive = std::weak_ptr<char>(m_lifetime)] {
        if (alive.expired())
            return;
        m_slicePosted = false;
        // Hidden again or the engine gone meanwhile: the rest waits for the next show.
        if (isReady())
            buildSlice();
    });
}

void HomeScene3d::onDocumentClearing(HomeDocument* document)
{
    std::vector<ObjectBase3d*> ending;
    std::vector<ObjectBase3d*> kept;
    for (ObjectBase3d* object : m_objects) {
        auto owner = m_nodeOwners.find(object->sceneNode());
        const bool ends = owner != m_nodeOwners.end() && owner->second.document == document;
        (ends ? ending : kept).push_back(object);
        if (ends)
            m_nodeOwners.erase(owner);
    }
    // Out of the list first, so that each leaves without a search through it; the latest
    // first, as an object hung below another's node is made after it. Their meshes leave the
    // engine together afterwards, in the order the engine finds them fastest.
    m_objects.swap(kept);
    {
        ObjectMeshRemovals meshes;
        for (auto object = ending.rbegin(); object != ending.rend(); ++object)
            (*object)->destroy();
    }
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [](const WeakRef<ObjectBase3d>& object) { return !object; }),
                    m_pending.end());
}

void HomeScene3d::onObjectDestroyed(DestroySender* object)
{
    auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return;
    // The node may be gone already; its address is only a key here.
    auto owner = m_nodeOwners.find((*found)->sceneNode());
    if (owner != m_nodeOwners.end() && owner->second.object == *found)
        m_nodeOwners.erase(owner);
    m_objects.erase(found);
}

ObjectBase3d* HomeScene3d::findObjectByNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds)
{
    // Nested objects put several owners on the path; they are asked in creation order.
    std::vector<NodeOwner> owners;
    for (const Ogre::SceneNode* at = node; at; at = at->getParentSceneNode()) {
        auto owner = m_nodeOwners.find(at);
        if (owner != m_nodeOwners.end())
            owners.push_back(owner->second);
    }
    std::sort(owners.begin(), owners.end(), [](const NodeOwner& a, const NodeOwner& b) { return a.order < b.order; });
    for (const NodeOwner& owner : owners) {
        Ogre::AxisAlignedBox box;
        if (ObjectBase3d* hit = owner.object->pick(node, box)) {
            bounds = box;
            return hit;
        }
    }
    return nullptr;
}
