#pragma once

#include "foundation/ServiceRegistry.h"
#include "foundation/SmallBlocks.h"

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

class Box2d;
class DestroySender;
class HomeEntityBase;
class Vector2;

// The entities that can be found with the mouse in the plan. Picking works on the entities'
// own geometry (hit test and bounds), never on plan items. Members are not owned; a member
// leaves the set when it is destroyed or removed.
//
// It lives beside the document rather than with the plan editor because the document and
// its walls fill it; the plan editor only queries it.
class I2DSceneManager : public IService {
public:
    static constexpr const char* kServiceId = "TwMOIwrWlcn=";
    // The registered service, or null before start-up has registered one.
    static I2DSceneManager* service();

    I2DSceneManager() = default;
    ~I2DSceneManager() override;
    I2DSceneManager(const I2DSceneManager&) = delete;
    I2DSceneManager& operator=(const I2DSceneManager&) = delete;

    // Makes the entity pickable until it is destroyed; an entity already in the set is left
    // as it is.
    void addEntity(HomeEntityBase* entity);
    // An entity not in the set changes nothing.
    void removeEntity(HomeEntityBase* entity);
    bool contains(HomeEntityBase* entity) const { return m_index.count(entity) != 0; }
    // Room for count more members, so that adding a whole design grows the set once.
    void reserve(std::size_t count);

    // The top-most (highest z value) entity that a visible, alive member whose selection bit
    // meets mask answers to a hit test at the point; null when there is none. Of equal z
    // values the member added last wins, as its item is drawn above.
    HomeEntityBase* pick(const Vector2& point, int mask) const;
    // Appends every visible, alive member whose selection bit meets mask and whose bounds
    // overlap the box; out is not emptied first.
    void pickInRect(std::list<HomeEntityBase*>& out, const Box2d& box, int mask) const;

private:
    void onEntityDestroyed(DestroySender* sender);
    // Flags first, geometry last: the hover calls pick on every mouse move.
    static bool isCandidate(const HomeEntityBase* entity, int mask);

    struct Member {
        HomeEntityBase* entity;
        std::uint64_t order; // of adding
    };
    // Kept contiguous for the scans; a removed member's place takes the last one.
    std::vector<Member> m_pickable;
    std::unordered_map<HomeEntityBase*, std::size_t, std::hash<HomeEntityBase*>, std::equal_to<HomeEntityBase*>,
                       SmallBlockAllocator<std::pair<HomeEntityBase* const, std::size_t>>>
        m_index;
    std::uint64_t m_added = 0;
};
