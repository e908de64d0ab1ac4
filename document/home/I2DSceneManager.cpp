/*
 * Finds the entities under a point or in a box by scanning a contiguous member list. A map from
 * entity to list position spares adding and removing a search, so list and map must change
 * together. Each member's destroyed signal is connected while it is listed, which keeps ended
 * entities out of the scans.
 */
#include "document/home/I2DSceneManager.h"

#include "document/home/PlanExtent.h"

#include "foundation/HomeEntityBase.h"
#include "foundation/geometry/Box2d.h"

I2DSceneManager* I2DSceneManager::service()
{
    return dynamic_cast<I2DSceneManager*>(ServiceRegistry::instance()->getService(kServiceId));
}

I2DSceneManager::~I2DSceneManager()
{
    // Entities may outlive the manager, and their signals must not reach it afterwards.
    for (const Member& member : m_pickable)
        member.entity->destroyed.disconnect(this, &I2DSceneManager::onEntityDestroyed);
}

void I2DSceneManager::addEntity(HomeEntityBase* entity)
{
    // The size is the position the entity is about to take. A duplicate fails the insertion, so it
    // is not connected twice and keeps its order.
    if (!entity || !m_index.try_emplace(entity, m_pickable.size()).second)
        return;
    entity->destroyed.connect(this, &I2DSceneManager::onEntityDestroyed);
    m_pickable.push_back({entity, m_added++});
}

void I2DSceneManager::reserve(std::size_t count)
{
    m_pickable.reserve(m_pickable.size() + count);
    m_index.reserve(m_index.size() + count);
}

void I2DSceneManager::removeEntity(HomeEntityBase* entity)
{
    auto it = m_index.find(entity);
    if (it == m_index.end())
        return;
    entity->destroyed.disconnect(this, &I2DSceneManager::onEntityDestroyed);
    const std::size_t place = it->second;
    m_index.erase(it);
    // With A, B, C listed, removing A moves C to position 0 and leaves C, B. List position
    // therefore says nothing about the order of adding.
    if (place + 1 != m_pickable.size()) {
        m_pickable[place] = m_pickable.back();
        m_index[m_pickable[place].entity] = place;
    }
    m_pickable.pop_back();
}

void I2DSceneManager::onEntityDestroyed(DestroySender* sender)
{
    removeEntity(static_cast<HomeEntityBase*>(sender));
}

bool I2DSceneManager::isCandidate(const HomeEntityBase* entity, int mask)
{
    return entity->isVisible(false) && entity->isAlive() && (entity->selectionBit() & mask) != 0;
}

HomeEntityBase* I2DSceneManager::pick(const Vector2& point, int mask) const
{
    HomeEntityBase* best = nullptr;
    float bestZ = 0;
    std::uint64_t bestOrder = 0;
    for (const Member& member : m_pickable) {
        if (!isCandidate(member.entity, mask))
            continue;
        HomeEntityBase* hit = member.entity->hitTest(point);
        if (!hit)
            continue;
        const float z = hit->zValue();
        // The z value is the hit entity's, the order the member's. At equal z, order 8 beats order
        // 5 whichever is scanned first.
        if (!best || z > bestZ || (z == bestZ && member.order > bestOrder)) {
            best = hit;
            bestZ = z;
            bestOrder = member.order;
        }
    }
    return best;
}

void I2DSceneManager::pickInRect(std::list<HomeEntityBase*>& out, const Box2d& box, int mask) const
{
    for (const Member& member : m_pickable) {
        HomeEntityBase* entity = member.entity;
        if (!isCandidate(entity, mask))
            continue;
        const OrientedRect2d bounds = entity->bounds();
        if (hasPlanExtent(bounds) && bounds.intersects(box))
            out.push_back(entity);
    }
}
