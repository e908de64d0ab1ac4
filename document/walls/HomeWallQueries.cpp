/*
 * Answers questions about a wall's place without changing any wall: where its faces lie, whether a
 * point hits it, and how far it or its ends may be dragged. Positions are stored in plan units and
 * multiplied by 70 where scene units are needed. The drag queries gather the joints with
 * collectJoints and look at the directions of the walls found there. Output parameters are often
 * written only on success, so callers have to check the returned mode or flags first.
 */
#include "document/walls/HomeWall.h"

#include "document/walls/WallLink.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kScenePerMetre = 70.0f;
// Scene units within which a point lies on a wall end.
constexpr float kEndHitDistance = 10.0f;

float coord(const Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// Narrows [low, high] to its overlap with the span of the two values.
void intersectRange(float& low, float& high, float a, float b)
{
    low = std::max(low, std::min(a, b));
    high = std::min(high, std::max(a, b));
}

} // namespace

float HomeWall::bodyCentreAcross() const
{
    // The offset points to the left of the run from position1 to position2, so its sign depends on
    // the way the wall runs. From (0, 2) to (5, 2) with offset 0.1 the centre is at y 2.1, and
    // with the ends swapped at 1.9.
    if (m_direction == AlongY)
        return m_position2.y > m_position1.y ? m_position1.x - m_offset : m_position1.x + m_offset;
    return m_position2.x > m_position1.x ? m_position1.y + m_offset : m_position1.y - m_offset;
}

float HomeWall::getUpperFaceY() const
{
    return bodyCentreAcross() + m_thickness / 2;
}

float HomeWall::getLowerFaceY() const
{
    return bodyCentreAcross() - m_thickness / 2;
}

float HomeWall::getLeftFaceX() const
{
    return bodyCentreAcross() - m_thickness / 2;
}

float HomeWall::getRightFaceX() const
{
    return bodyCentreAcross() + m_thickness / 2;
}

void HomeWall::getSceneRect(Vector2& min, Vector2& max) const
{
    // A free wall leaves min and max untouched, so hitTestSceneRect rules it out beforehand.
    if (m_direction == Free)
        return;
    const int along = m_direction == AlongX ? 0 : 1;
    const float low = std::min(coord(m_position1, along), coord(m_position2, along)) * kScenePerMetre;
    const float high = std::max(coord(m_position1, along), coord(m_position2, along)) * kScenePerMetre;
    const float centre = coord(m_position1, 1 - along) * kScenePerMetre;
    const float half = m_thickness * kScenePerMetre / 2;
    if (along == 0) {
        // For ends (1, 2) and (3, 2) and thickness 0.2, low is 70, high 210, centre 140 and half
        // 7, which gives (70, 127) to (210, 152).
        min = Vector2(low, centre - half - 6);
        max = Vector2(high, centre + half + 5);
    } else {
        min = Vector2(centre - half - 6, low);
        max = Vector2(centre + half + 5, high);
    }
}

bool HomeWall::hitTestSceneRect(const Vector2& scenePoint) const
{
    if (m_direction == Free)
        return false;
    Box2d rect;
    getSceneRect(rect.min, rect.max);
    return rect.contains(scenePoint);
}

int HomeWall::hitTestEnd(const Vector2& point) const
{
    // Takes plan units, unlike hitTestSceneRect. The reach is 10 / 70, about 0.14 units, and on a
    // very short wall where both ends are in reach Start wins.
    if ((point - m_position1).length() * kScenePerMetre < kEndHitDistance)
        return Start;
    if ((point - m_position2).length() * kScenePerMetre < kEndHitDistance)
        return End;
    return kNoEnd;
}

int HomeWall::getEndDragMode(const Vector2& point, int& component)
{
    const int end = hitTestEnd(point);
    if (end == kNoEnd)
        return 0;
    // Written as soon as an end is hit, even if the mode turns out to be 0 below.
    component = end;
    if (m_direction == AlongX)
        return 2;
    if (m_direction == AlongY)
        return 3;
    // The end of a free wall may move only along the walls it is joined to: 2 along x, 3 along y,
    // 4 anywhere. With walls of both directions at the joint it is held fast.
    std::vector<WallLink*> links;
    collectJoints(end, links);
    const auto joinedAlong = [&links](int direction) {
        return std::any_of(links.begin(), links.end(),
                           [direction](WallLink* link) { return link->target()->getDirection() == direction; });
    };
    const bool hasX = joinedAlong(AlongX);
    const bool hasY = joinedAlong(AlongY);
    if (hasX && hasY)
        return 0;
    if (hasY)
        return 3;
    if (hasX)
        return 2;
    return 4;
}

Box2d HomeWall::getTJointBounds(int component) const
{
    const float m = std::numeric_limits<float>::max();
    // Starts without limits and is narrowed by each wall whose body this one butts against; free
    // walls set no limit. Spans that do not overlap leave min above max: 0 to 4 and 5 to 9 give 5
    // and 4.
    Box2d box(Vector2(-m, -m), Vector2(m, m));
    for (WallLink* link : m_links) {
        const HomeWall* other = link->target();
        if (!other || link->targetComponent() != Body)
            continue;
        if (component != kNoEnd && link->selfComponent() != component)
            continue;
        if (other->getDirection() == AlongX)
            intersectRange(box.min.x, box.max.x, other->position1().x, other->position2().x);
        else if (other->getDirection() == AlongY)
            intersectRange(box.min.y, box.max.y, other->position1().y, other->position2().y);
    }
    return box;
}

void HomeWall::getDragRange(int axis, float& low, float& high, bool& hasLow, bool& hasHigh)
{
    // The neighbours run along the axis of the drag; the walls beyond them run like this one.
    const int neighbourDirection = axis == 0 ? AlongX : AlongY;
    const int beyondDirection = axis == 0 ? AlongY : AlongX;
    const float origin = coord(m_position1, axis);
    const float infinity = std::numeric_limits<float>::infinity();
    // Infinity marks both candidates as not found, the low one too; isfinite tests for it at the
    // end.
    float candidateLow = infinity;
    float candidateHigh = infinity;
    hasLow = hasHigh = false;

    std::vector<WallLink*> links;
    collectJoints(Start, links);
    collectJoints(End, links);
    for (WallLink* link : links) {
        HomeWall* neighbour = link->target();
        if (neighbour->getDirection() != neighbourDirection || link->targetComponent() == Body)
            continue;
        // The neighbour's far end is only the fallback. If a wall stands beyond it, the limit is
        // that wall's near face: dragging from x 3 towards a wall 0.2 thick at x 8, without
        // offset, gives 7.9 instead of 8.
        const float farEnd = coord(neighbour->getOppositeEnd(link->targetComponent()), axis);
        (farEnd > origin ? candidateHigh : candidateLow) = farEnd;

        std::vector<WallLink*> beyond;
        neighbour->collectJoints(1 - link->targetComponent(), beyond);
        for (WallLink* next : beyond) {
            const HomeWall* wall = next->target();
            if (wall->getDirection() != beyondDirection)
                continue;
            if (coord(wall->position1(), axis) > origin) {
                if (!hasHigh) {
                    hasHigh = true;
                    high = axis == 0 ? wall->getLeftFaceX() : wall->getLowerFaceY();
                }
            } else if (!hasLow) {
                hasLow = true;
                low = axis == 0 ? wall->getRightFaceX() : wall->getUpperFaceY();
            }
        }
    }
    // Without a wall or a neighbour on this side the flag stays false and low is not written.
    if (!hasLow && std::isfinite(candidateLow)) {
        hasLow = true;
        low = candidateLow;
    }
    if (!hasHigh && std::isfinite(candidateHigh)) {
        hasHigh = true;
        high = candidateHigh;
    }
}

void HomeWall::getDragRangeX(float& left, float& right, bool& hasLeft, bool& hasRight)
{
    getDragRange(0, left, right, hasLeft, hasRight);
}

void HomeWall::getDragRangeY(float& lower, float& upper, bool& hasLower, bool& hasUpper)
{
    getDragRange(1, lower, upper, hasLower, hasUpper);
}

void HomeWall::findCollinearEnd(int component, int axis, bool& found, float& value)
{
    found = false;
    std::vector<WallLink*> links;
    collectJoints(component, links);
    for (WallLink* link : links) {
        const HomeWall* other = link->target();
        if (other->getDirection() != m_direction)
            continue;
        // No break here, so with several matches the last one counts; without a match value keeps
        // what the caller put in.
        found = true;
        value = coord(other->getOppositeEnd(link->targetComponent()), axis);
    }
}

void HomeWall::findCollinearEndX(int component, bool& found, float& x)
{
    findCollinearEnd(component, 0, found, x);
}

void HomeWall::findCollinearEndY(int component, bool& found, float& y)
{
    findCollinearEnd(component, 1, found, y);
}
