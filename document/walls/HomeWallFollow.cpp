/*
 * Carries a wall's movement over to the walls linked with it. follow picks one of three handlers
 * from the directions of the two walls; the handler works out new ends for moveEnds, and if that
 * reports a change, propagateAt passes the movement on. One visited set travels through the
 * recursion, so propagateAt moves a wall at most once and a closed ring of walls comes to an end.
 * keepLength is settled at the entry points and handed down unchanged.
 */
#include "document/walls/HomeWall.h"

#include "document/environment/RenderSetting.h"
#include "document/walls/WallLink.h"

namespace {

// The coordinate along an axis (0 x, 1 y).
float& coord(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

float coord(const Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// Where the line through `point` along `axis` meets the centre line of `wall`, as the
// coordinate along that axis; the point's own coordinate when the lines do not meet.
float meetCentreLine(const HomeWall& wall, const Vector2& point, int axis)
{
    // The line is not cut off at the wall's ends, so t may lie outside 0 to 1. For a wall from (0,
    // 0) to (4, 2), point (1, 1) and axis 0, t is 1 / 2 and the result is 0 + 0.5 * 4 = 2.
    const int across = 1 - axis;
    const Vector2 d = wall.position2() - wall.position1();
    if (coord(d, across) == 0)
        return coord(point, axis);
    const float t = (coord(point, across) - coord(wall.position1(), across)) / coord(d, across);
    return coord(wall.position1(), axis) + t * coord(d, axis);
}

bool keepLengthSetting()
{
    return RenderSetting::instance()->fixedWallLengthInProcessLink();
}

} // namespace

void HomeWall::followJoint(WallVisitSet& visited, HomeWall* mover, const WallLink& record, bool force)
{
    follow(visited, mover, record, !force && keepLengthSetting());
}

void HomeWall::follow(WallVisitSet& visited, HomeWall* mover, const WallLink& record, bool keepLength)
{
    if (m_direction == Free)
        followAsFree(visited, mover, record, keepLength);
    else if (mover->getDirection() == m_direction)
        followCollinear(visited, mover, record, keepLength);
    else
        followAcross(visited, mover, record, keepLength);
}

void HomeWall::followAsFree(WallVisitSet& visited, HomeWall* mover, const WallLink& record, bool keepLength)
{
    // Only the linked end moves, so a free wall turns and stretches; keepLength is merely handed
    // on. With Body as the target neither end changes, moveEnds returns false and the chain stops
    // here.
    const int end = record.targetComponent();
    Vector2 joint = mover->getPosition(record.selfComponent());
    if (record.selfComponent() == Body) {
        // The end slides to the foot of the perpendicular on the mover's centre line; a
        // mover of length 0 has no line, and the end stays.
        joint = mover->getLength() > 0 ? mover->getSegment().projectPoint(getPosition(end)) : getPosition(end);
    }
    if (!moveEnds(end == Start ? joint : m_position1, end == End ? joint : m_position2))
        return;
    propagateAt(end, visited, false, keepLength);
}

void HomeWall::followCollinear(WallVisitSet& visited, HomeWall* mover, const WallLink& record, bool keepLength)
{
    const int along = m_direction == AlongX ? 0 : 1;
    const int across = 1 - along;
    const Vector2 joint = mover->getPosition(record.selfComponent());
    Vector2 ends[2] = {m_position1, m_position2};
    // Both ends take the mover's line even when only one is linked, or the wall would no longer be
    // parallel to its axis.
    coord(ends[0], across) = coord(ends[1], across) = coord(mover->position1(), across);
    const int end = record.targetComponent();
    if (end != Body) {
        Vector2& joined = ends[end];
        Vector2& far = ends[1 - end];
        // Signed, so it also holds for a wall running towards smaller coordinates: ends at 6 and 2
        // give -4, and moving the joined end to 7 puts the far one at 3.
        const float span = coord(far, along) - coord(joined, along);
        // An end resting on the body of a collinear wall stays where it lies on that line.
        if (record.selfComponent() != Body)
            coord(joined, along) = coord(joint, along);
        if (keepLength)
            coord(far, along) = coord(joined, along) + span;
    }
    if (!moveEnds(ends[0], ends[1]))
        return;
    propagateAt(Start, visited, false, keepLength);
    propagateAt(End, visited, false, keepLength);
    propagateAt(Body, visited, false, keepLength);
}

void HomeWall::followAcross(WallVisitSet& visited, HomeWall* mover, const WallLink& record, bool keepLength)
{
    const int along = m_direction == AlongX ? 0 : 1;
    const int across = 1 - along;
    const int end = record.targetComponent();
    const bool onBody = record.selfComponent() == Body;
    Vector2 joint = mover->getPosition(record.selfComponent());
    if (onBody && mover->getDirection() == Free && end != Body)
        coord(joint, along) = meetCentreLine(*mover, getPosition(end), along);

    const Vector2 old1 = m_position1;
    const Vector2 old2 = m_position2;
    Vector2 new1 = old1;
    Vector2 new2 = old2;
    // Set when the end away from the joint keeps its coordinate along the wall. That end can then
    // only have slid along a wall it butts against, so propagateAt may skip links to a Body there.
    bool far0Same = false;
    bool far1Same = false;
    const float span = coord(old2, along) - coord(old1, along);
    if (end == Start) {
        coord(new1, along) = coord(joint, along);
        if (keepLength)
            coord(new2, along) = coord(joint, along) + span;
        far1Same = coord(new2, along) == coord(old2, along);
    } else if (end == End) {
        coord(new2, along) = coord(joint, along);
        if (keepLength)
            coord(new1, along) = coord(joint, along) - span;
        far0Same = coord(new1, along) == coord(old1, along);
    }
    // On a mover's body the joint may slide, so the wall keeps its own line. Setting new1 is
    // enough, since moveEnds copies this coordinate to the second end.
    if (!onBody)
        coord(new1, across) = coord(joint, across);
    if (!moveEnds(new1, new2))
        return;

    // The body goes first: a wall linked both to the body and to an end follows by its body link,
    // as visited lets it through once.
    const bool moved = coord(m_position1, across) != coord(old1, across);
    if (moved)
        propagateAt(Body, visited, false, keepLength);
    if (end == Start || moved || keepLength)
        propagateAt(Start, visited, far0Same, keepLength);
    if (end == End || moved || keepLength)
        propagateAt(End, visited, far1Same, keepLength);
}

bool HomeWall::moveEnds(const Vector2& position1, Vector2 position2)
{
    if (m_direction == AlongX)
        position2.y = position1.y;
    else if (m_direction == AlongY)
        position2.x = position1.x;
    // The comparison is exact, and false tells the callers to stop the chain.
    if (position1 == m_position1 && position2 == m_position2)
        return false;
    m_position1 = position1;
    m_position2 = position2;
    geometryChanged.emit(this);
    return true;
}

void HomeWall::updateLinkedWallsAt(int component, WallVisitSet& visited, bool skipTJoints)
{
    propagateAt(component, visited, skipTJoints, keepLengthSetting());
}

void HomeWall::propagateAt(int component, WallVisitSet& visited, bool skipTJoints, bool keepLength)
{
    for (std::size_t i = 0; i < m_links.size(); ++i) {
        WallLink* link = m_links[i];
        // The component first: it lies in the record, the target one pointer further.
        if (link->selfComponent() != component)
            continue;
        HomeWall* target = link->target();
        if (!target || visited.contains(target))
            continue;
        if (skipTJoints && link->targetComponent() == Body)
            continue;
        // Marked before the call, as the recursion may reach the target again through other links.
        visited.insert(target);
        target->follow(visited, this, *link, keepLength);
    }
}

void HomeWall::updateLinkedWalls()
{
    const bool keepLength = keepLengthSetting();
    WallVisitSet visited{this};
    for (std::size_t i = 0; i < m_links.size(); ++i) {
        WallLink* link = m_links[i];
        HomeWall* target = link->target();
        if (!target || !visited.insert(target))
            continue;
        target->follow(visited, this, *link, keepLength);
    }
}

void HomeWall::snapLinkedWall(HomeWall* other)
{
    for (std::size_t i = 0; i < m_links.size(); ++i) {
        WallLink* link = m_links[i];
        if (link->target() != other)
            continue;
        // A fresh set for each link, so that several links to the same wall are all applied; this
        // wall is in it and stays put.
        WallVisitSet visited{this, other};
        other->follow(visited, this, *link, false);
    }
}
