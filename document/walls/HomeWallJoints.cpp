/*
 * Keeps the links between walls and derives from them which walls meet at a joint and where wall
 * faces start and stop. A link is a pair of records, one on each wall, and the methods that add or
 * remove a wall keep the two halves in step. collectJoints walks these records from wall to wall;
 * the size limit, the corner trims and the redraws all build on it. Each wall also watches its
 * partners' destroyed signal, so that no record outlives the wall it points to.
 */
#include "document/walls/HomeWall.h"

#include "document/walls/WallLink.h"
#include "foundation/RedrawBatch.h"

#include <algorithm>

namespace {

void redraw(const std::vector<HomeWall*>& walls)
{
    for (HomeWall* wall : walls)
        RedrawBatch::redraw(wall);
}

} // namespace

void HomeWall::linkWalls(HomeWall* a, int ca, HomeWall* b, int cb)
{
    a->m_links.push_back(new WallLink(ca, b, cb));
    a->watch(b);
    b->m_links.push_back(new WallLink(cb, a, ca));
    b->watch(a);
    for (const auto& [wall, component] : {std::pair(a, ca), std::pair(b, cb)}) {
        // Both records are in place by now, so the walk from either end crosses the new link and
        // reaches the partner's whole joint.
        if (component == Body)
            continue;
        std::vector<WallLink*> links;
        wall->collectJoints(component, links);
        for (WallLink* link : links)
            link->target()->geometryChanged.emit(link->target());
    }
}

bool HomeWall::canLink(HomeWall* a, int ca, HomeWall* b, int cb)
{
    // Both joints gathered with one visited set: a wall already at both counts once.
    WallVisitSet joined;
    std::vector<WallLink*> links;
    a->collectJoints(ca, links, &joined);
    // The set holds a and b themselves too, so the limit counts all walls of the joint to be, and
    // a joint of exactly kMostWallsAtJoint is still accepted.
    b->collectJoints(cb, links, &joined);
    return joined.size() <= kMostWallsAtJoint;
}

bool HomeWall::hasLinkTo(const HomeWall* other) const
{
    return std::any_of(m_links.begin(), m_links.end(), [other](WallLink* link) { return link->target() == other; });
}

bool HomeWall::hasLinkAt(int component, const HomeWall* other, int otherComponent) const
{
    return std::any_of(m_links.begin(), m_links.end(), [&](WallLink* link) {
        return link->selfComponent() == component && link->target() == other && link->targetComponent() == otherComponent;
    });
}

// Depth first through the links at one component, then on from the component reached on each
// target; reaching a Body goes on through all links on that body. The starting wall is never in
// out, and records without a target are left out, so callers may use target() unchecked. A record
// in out can belong to another wall than this one, but its targetComponent is where its target
// touches the joint.
void HomeWall::collectJoints(int component, std::vector<WallLink*>& out, WallVisitSet* visited)
{
    WallVisitSet own;
    if (!visited)
        visited = &own;
    visited->insert(this);
    for (std::size_t i = 0; i < m_links.size(); ++i) {
        WallLink* link = m_links[i];
        if (link->selfComponent() != component)
            continue;
        HomeWall* target = link->target();
        if (!target || visited->contains(target))
            continue;
        out.push_back(link);
        target->collectJoints(link->targetComponent(), out, visited);
    }
}

// The flags are 1 for a crossing wall on side a, 2 for one on side b and 8 for a wall running on
// in the same direction. Thickness and offset are written only for a side whose flag is set, and
// the last wall found on a side wins.
int HomeWall::getEndJoint(int component, float& tA, float& tB, float& oA, float& oB)
{
    std::vector<WallLink*> links;
    collectJoints(component, links);
    const Vector2 v = getDirectionFrom(component);
    const Vector2 p = v.perpendicular();
    int flags = 0;
    for (WallLink* link : links) {
        const HomeWall* other = link->target();
        const int otherDirection = other->getDirection();
        if (otherDirection != m_direction && otherDirection != Free) {
            const int end = link->targetComponent();
            if (end == Body)
                continue;
            const float s = p.dotProduct(other->getDirectionFrom(end));
            if (s < 0) {
                flags |= 1;
                tA = other->thickness();
                // An offset is relative to the wall's own run from Start to End, so its sign flips
                // with the end that touches the joint, and again between the two sides.
                oA = end == End ? -other->offset() : other->offset();
            } else {
                flags |= 2;
                tB = other->thickness();
                oB = end == End ? other->offset() : -other->offset();
            }
        } else if (otherDirection == m_direction && m_direction != Free) {
            flags |= 8;
        }
    }
    return flags;
}

void HomeWall::getFaceSegment(int face, Vector2& start, Vector2& end)
{
    // Trims, measured from each end into the wall: a for the face on the right when facing
    // into the wall from that end, b for the other; negative trims run past the end.
    float trim[2][2] = {{0, 0}, {0, 0}}; // [end][0 = a, 1 = b]
    if (m_direction != Free) {
        for (int e = 0; e < 2; ++e) {
            float tA = 0, tB = 0, oA = 0, oB = 0;
            const int flags = getEndJoint(e, tA, tB, oA, oB);
            float& a = trim[e][0];
            float& b = trim[e][1];
            if (flags & 1) {
                // With a wall 0.2 thick and no offset on side a alone, a is 0.1 and b is -0.1,
                // which closes the outer corner. If a wall also runs straight on, b is 0 and the
                // two outer faces meet on the crossing wall's centre line.
                a = oA + tA / 2;
                if (!(flags & (2 | 8)))
                    b = oA - tA / 2;
                else if ((flags & 8) && !(flags & 2))
                    b = oA;
            }
            if (flags & 2) {
                b = oB + tB / 2;
                if (!(flags & (1 | 8)))
                    a = oB - tB / 2;
                else if ((flags & 8) && !(flags & 1))
                    a = oB;
            }
        }
    }
    const float length = getLength();
    // The result is in the wall's own frame: x runs from Start along the wall, y across it.
    const float yR = m_offset - m_thickness / 2;
    const float yL = m_offset + m_thickness / 2;
    const float a0 = trim[0][0], b0 = trim[0][1], a1 = trim[1][0], b1 = trim[1][1];
    switch (face) {
    case 0:
        start = Vector2(a0, yR);
        // Seen from End the sides are swapped, so this face takes b at that end and the opposite
        // face takes a.
        end = Vector2(length - b1, yR);
        break;
    case 1:
        start = Vector2(b0, yL);
        end = Vector2(length - a1, yL);
        break;
    case 2:
        start = Vector2(a0, yR);
        end = Vector2(b0, yL);
        break;
    case 3:
        start = Vector2(length - b1, yR);
        end = Vector2(length - a1, yL);
        break;
    default:
        break;
    }
}

std::vector<HomeWall*> HomeWall::wallsJoinedAtEnds()
{
    // The ends are gathered separately, so a wall met at both is listed twice.
    std::vector<HomeWall*> walls;
    for (int end = Start; end <= End; ++end) {
        std::vector<WallLink*> links;
        collectJoints(end, links);
        for (WallLink* link : links)
            walls.push_back(link->target());
    }
    return walls;
}

void HomeWall::unlinkFromNeighbours()
{
    const std::vector<HomeWall*> noted = wallsJoinedAtEnds();
    // Only the neighbours' halves go. This wall keeps its own records with their targets, from
    // which relinkToNeighbours builds the other halves again.
    for (WallLink* link : m_links) {
        if (HomeWall* target = link->target()) {
            for (WallLink* mirror : target->takeLinksTo(this))
                mirror->destroy();
        }
    }
    redraw(noted);
}

void HomeWall::relinkToNeighbours()
{
    for (WallLink* link : m_links) {
        HomeWall* target = link->target();
        // Walls deleted together come back in the order they went: a partner back before this
        // wall gave it its half again already.
        if (target && !target->hasLinkAt(link->targetComponent(), this, link->selfComponent())) {
            target->m_links.push_back(new WallLink(link->targetComponent(), this, link->selfComponent()));
            target->watch(this);
        }
    }
    redraw(wallsJoinedAtEnds());
    RedrawBatch::redraw(this);
}

std::vector<WallLink*> HomeWall::takeLinksTo(const HomeWall* other)
{
    std::vector<WallLink*> taken;
    // The stable partition keeps the remaining links in order, which matters because the first
    // link to a wall decides how it follows. The records taken are not destroyed here; that is
    // left to the caller.
    auto split = std::stable_partition(m_links.begin(), m_links.end(),
                                       [other](WallLink* link) { return link->target() != other; });
    taken.assign(split, m_links.end());
    m_links.erase(split, m_links.end());
    return taken;
}

void HomeWall::watch(HomeWall* other)
{
    // One connection per partner, however many links lead to it.
    if (other == this || std::find(m_watched.begin(), m_watched.end(), other) != m_watched.end())
        return;
    m_watched.push_back(other);
    other->destroyed.connect(this, &HomeWall::onJoinedWallDestroyed, 0.5f);
}

void HomeWall::unwatch(HomeWall* other)
{
    const auto it = std::find(m_watched.begin(), m_watched.end(), other);
    if (it == m_watched.end())
        return;
    m_watched.erase(it);
    other->destroyed.disconnect(this, &HomeWall::onJoinedWallDestroyed);
}

void HomeWall::onJoinedWallDestroyed(DestroySender* sender)
{
    auto* gone = static_cast<HomeWall*>(sender);
    // Taken out before any signal, so a listener that gathers the joint no longer meets the wall
    // that is going.
    const std::vector<WallLink*> removed = takeLinksTo(gone);
    for (WallLink* link : removed) {
        if (link->selfComponent() != Body)
            geometryChanged.emit(this);
        link->destroy();
    }
    unwatch(gone);
    gone->unwatch(this);
}
