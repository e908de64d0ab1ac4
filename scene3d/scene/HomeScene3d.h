#pragma once

#include "foundation/ServiceRegistry.h"
#include "foundation/Signal.h"
#include "foundation/SignalSaferGroup.h"
#include "foundation/SmallBlocks.h"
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

namespace Ogre {
class SceneNode;
}

// Puts the document into the 3D view: every entity that enters the document gets its 3D
// object at once, built only when the 3D view is shown and the engine has its window.
// Objects end themselves with their entities, except when their document clears: the
// service then ends them all at once.
//
// The objects that waited are built in creation order in slices, one per application tick,
// so that the event loop runs between them however large the design: the view shows what is
// built and draws again as more comes. An entity added while the view is ready is built at
// once, even during such a build.
class HomeScene3d : public IService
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
    // Ends the objects of the document's entities at once, before the entities end: followed
    // one by one, each wall's joints and openings would have it and its rooms rebuilt and
    // laid out anew as they went.
    void onDocumentClearing(HomeDocument* document);
    void onViewModeChanged(bool show3d, bool show2d);
    // Starts building the objects that wait: a first slice now, the rest on later ticks.
    void initialisePending();
    // Builds every object that waits, at once: for those that need the whole scene built.
    void finishBuilding();
    // Objects wait to be built while the view is ready for them.
    bool isBuilding() const { return isReady() && !m_pending.empty(); }
    void onObjectDestroyed(DestroySender* object);
    // The object the picked node belongs to, with its bounds; bounds untouched when none.
    // Objects answer only for nodes in their own subtree, so only the objects whose nodes lie
    // on the path from the node to the root are asked, the earliest created first.
    ObjectBase3d* findObjectByNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds);

    const std::deque<WeakRef<ObjectBase3d>>& pending() const { return m_pending; }
    const std::vector<ObjectBase3d*>& objects() const { return m_objects; }

    // A slice builds at least this many objects, and more until it has taken kSliceSeconds or
    // as long as the event loop took since the slice before (its frames with what is built so
    // far), but not longer than kLongestSliceSeconds: a design of a few hundred objects is
    // built at once, and building takes at least about half of the time until it is done.
    static constexpr std::size_t kSliceObjects = 256;
    static constexpr double kSliceSeconds = 0.1;
    static constexpr double kLongestSliceSeconds = 2.0;

private:
    bool isReady() const;
    void buildSlice();
    void postSlice();

    bool m_show3d = false;
    // The engine announced its render window (it does so once, when its own flag is set).
    bool m_engineReady = false;
    // Waiting objects in creation order.
    std::deque<WeakRef<ObjectBase3d>> m_pending;
    bool m_slicePosted = false;
    // When the last slice ended, on a monotonic clock in seconds; 0 before the first.
    double m_sliceEnded = 0;
    // A slice posted for a later tick runs only while the service lives.
    std::shared_ptr<char> m_lifetime = std::make_shared<char>();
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
    SignalSaferGroup m_connections;
};
