#pragma once

#include "foundation/ServiceRegistry.h"
#include "foundation/Signal.h"
#include "foundation/SignalSaferGroup.h"
#include "foundation/SmallBlocks.h"
#include "foundation/TickSlices.h"
#include "foundation/WeakRef.h"

#include <OgreAxisAlignedBox.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

class DestroySender;
class HomeDocument;
class HomeEntityBase;
class ObjectBase3d;
class ObjectMeshRemovals;

namespace Ogre {
class SceneNode;
}

// Puts the document into the 3D view: every entity that enters the document gets its 3D
// object, made and built once the engine has its window and the 3D view has shown; while the
// plan alone shows the entity waits. Objects end themselves with their entities, except when
// their document clears: the service then ends them all at once.
//
// The entities that waited, and those a load adds, get their objects in the order they came,
// a slice at a time across application ticks (TickSlices), so that the event loop runs
// between the slices however large the design: the view shows what is built and draws again
// as more comes, and a build goes on when the plan alone shows again. An entity added
// otherwise while the view is ready gets its object at once, even while such a build goes on.
class HomeScene3d : public IService, private TickSlices::Job
{
public:
    static constexpr const char* Identifier = "TeJnJyEaE/O=";

    // Lives for the whole run in the program; tests delete it before the engine and the
    // 2D view service it listens to.
    // Follows the 2D view service's view-mode signal (show 3D, show 2D).
    explicit HomeScene3d(Signal<void(bool, bool)>* viewModeChanged);
    ~HomeScene3d() override;

    void onDocumentChanged(HomeDocument* document);
    void onEntityAdded(HomeDocument* document, HomeEntityBase* entity);
    void onDocumentLoading(HomeDocument* document, bool loading);
    // Hands the document's teardown the ending of the objects of its entities, an object a
    // unit, before the entities end: followed one by one, each wall's joints and openings
    // would have it and its rooms rebuilt and laid out anew as they went.
    void onDocumentClearing(HomeDocument* document);
    void onViewModeChanged(bool show3d, bool show2d);
    // The engine has its window: starts building what waits, a first slice now, even when the
    // view was hidden again meanwhile.
    void onEngineReady();
    // Makes and builds every object that waits, at once: for what needs the whole scene.
    void finishBuilding();
    // A build of the entities that waited is under way.
    bool isBuilding() const { return isScheduled(); }
    // The entities still waiting for their objects (some may have ended meanwhile).
    std::size_t waiting() const { return m_waiting.size(); }
    void onObjectDestroyed(DestroySender* object);
    // The object the picked node belongs to, with its bounds; bounds untouched when none.
    // Objects answer only for nodes in their own subtree, so only the objects whose nodes lie
    // on the path from the node to the root are asked, the earliest created first.
    ObjectBase3d* findObjectByNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds);

    const std::vector<ObjectBase3d*>& objects() const { return m_objects; }

private:
    bool hasEngine() const;
    // The view shows and the engine has its window: new entities get their objects at once.
    bool isReady() const;
    // Makes and builds the object of the next entity that waits.
    bool doUnit() override;
    void make(HomeDocument* document, HomeEntityBase* entity);
    // Ends the latest object of a cleared document still standing; false when none is left.
    bool endNextObject();

    bool m_show3d = false;
    // The engine announced its render window (it does so once, when its own flag is set).
    bool m_engineReady = false;
    // A load is adding its entities: they wait, to be built after it.
    bool m_loading = false;
    struct Waiting
    {
        HomeDocument* document;
        WeakRef<HomeEntityBase> entity;
    };
    std::deque<Waiting> m_waiting;
    std::vector<ObjectBase3d*> m_objects;
    struct NodeOwner
    {
        std::uint64_t order;
        ObjectBase3d* object;
        HomeDocument* document;
    };
    // Each listed object by its own scene node, with its place in the creation order: a pick
    // walks up from the hit node instead of asking every object.
    std::unordered_map<const Ogre::SceneNode*, NodeOwner, std::hash<const Ogre::SceneNode*>,
                       std::equal_to<const Ogre::SceneNode*>,
                       SmallBlockAllocator<std::pair<const Ogre::SceneNode* const, NodeOwner>>>
        m_nodeOwners;
    std::uint64_t m_created = 0;
    // The objects of a cleared document still to end, the latest last, and the removal of
    // their meshes, held until the last has ended.
    std::vector<WeakRef<ObjectBase3d>> m_ending;
    std::unique_ptr<ObjectMeshRemovals> m_meshRemovals;
    // Expires with the service, for the teardown steps it handed over.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    SignalSaferGroup m_connections;
};
