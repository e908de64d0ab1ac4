#include "scene3d/scene/HomeScene3d.h"

#include "document/home/HomeDocument.h"
#include "foundation/HomeEntityBase.h"
#include "render/engine/RenderEngine.h"
#include "render/meshes/ObjectMeshes.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreSceneNode.h>

#include <algorithm>

namespace {
// After the slots of the default priority on the same signal.
constexpr float LatePriority = 0.6f;
} // namespace

HomeScene3d::HomeScene3d(Signal<void(bool, bool)>* viewModeChanged) : TickSlices::Job("3D build")
{
    m_connections.connect(documentChanged, this, &HomeScene3d::onDocumentChanged, nullptr, 0.5f);
    if (viewModeChanged)
        m_connections.connect(*viewModeChanged, this, &HomeScene3d::onViewModeChanged, nullptr, LatePriority);
    m_connections.connect(RenderEngine::instance()->initialised, this, &HomeScene3d::onEngineReady, nullptr,
                          LatePriority);
}

HomeScene3d::~HomeScene3d()
{
    while (endNextObject()) {
    }
}

void HomeScene3d::onDocumentChanged(HomeDocument* document)
{
    m_connections.connect(document->entityAdded, this, &HomeScene3d::onEntityAdded, document, 0.5f);
    m_connections.connect(document->loading, this, &HomeScene3d::onDocumentLoading, document, 0.5f);
    m_connections.connect(document->clearing, this, &HomeScene3d::onDocumentClearing, document, 0.5f);
}

bool HomeScene3d::hasEngine() const
{
    return m_engineReady || RenderEngine::instance()->isInitialised();
}

bool HomeScene3d::isReady() const
{
    return m_show3d && hasEngine();
}

void HomeScene3d::onEntityAdded(HomeDocument* document, HomeEntityBase* entity)
{
    if (isReady() && !m_loading)
        make(document, entity);
    else
        m_waiting.push_back({document, entity});
}

void HomeScene3d::onDocumentLoading(HomeDocument*, bool loading)
{
    m_loading = loading;
    if (!loading && isReady())
        start();
}

void HomeScene3d::make(HomeDocument* document, HomeEntityBase* entity)
{
    ObjectBase3d* object = ObjectBase3d::create(entity);
    if (!object)
        return;
    m_objects.push_back(object);
    m_nodeOwners[object->sceneNode()] = {m_created++, object, document};
    m_connections.connect(object->destroyed, this, &HomeScene3d::onObjectDestroyed, object, 0.5f);
    object->initialise();
}

void HomeScene3d::onViewModeChanged(bool show3d, bool)
{
    m_show3d = show3d;
    if (isReady() && !m_loading)
        start();
}

void HomeScene3d::onEngineReady()
{
    m_engineReady = true;
    // Even when the view was hidden again meanwhile.
    if (!m_loading)
        start();
}

void HomeScene3d::finishBuilding()
{
    if (hasEngine())
        finish();
}

bool HomeScene3d::doUnit()
{
    // A build goes on while the plan alone shows; with the engine gone the rest waits.
    while (hasEngine() && !m_waiting.empty()) {
        const Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (HomeEntityBase* entity = next.entity.get()) {
            make(next.document, entity);
            return true;
        }
    }
    return false;
}

void HomeScene3d::onDocumentClearing(HomeDocument* document)
{
    std::vector<WeakRef<ObjectBase3d>> ending;
    std::vector<ObjectBase3d*> kept;
    for (ObjectBase3d* object : m_objects) {
        auto owner = m_nodeOwners.find(object->sceneNode());
        const bool ends = owner != m_nodeOwners.end() && owner->second.document == document;
        if (ends) {
            ending.emplace_back(object);
            m_nodeOwners.erase(owner);
        } else {
            kept.push_back(object);
        }
    }
    // Out of the list first, so that each leaves without a search through it; the latest
    // first, as an object hung below another's node is made after it. Their meshes leave the
    // engine together once the last has ended, in the order the engine finds them fastest.
    m_objects.swap(kept);
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [document](const Waiting& w) { return w.document == document || !w.entity; }),
                    m_waiting.end());
    m_ending.insert(m_ending.end(), ending.begin(), ending.end());
    if (!m_meshRemovals)
        m_meshRemovals = std::make_unique<ObjectMeshRemovals>();
    std::weak_ptr<bool> alive = m_alive;
    document->takeDownFirst([this, alive] { return !alive.expired() && endNextObject(); });
}

bool HomeScene3d::endNextObject()
{
    while (!m_ending.empty()) {
        const WeakRef<ObjectBase3d> object = std::move(m_ending.back());
        m_ending.pop_back();
        if (object) {
            object->destroy();
            return true;
        }
    }
    m_meshRemovals.reset();
    return false;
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
