/*
 * Derives a dimension line from two measured points, a direction and an offset. updateWorldPoints
 * is the centre: it has placeEnd pull each anchored end onto its anchor, using the box from
 * anchorBox, then computes the two line points and emits geometryChanged. Anchor movement,
 * reference resolving and dragging all lead there, whereas the plain setters do not. The line
 * points are not fields, so bounds and position are current only after such an update.
 */
#include "document/contents/HomeRule.h"

#include "foundation/geometry/DesignRange.h"

#include <algorithm>

namespace {

// Half the width of the band around the dimension line in which the rule is picked.
constexpr float kPickHalfWidth = 0.25f;

} // namespace

HomeRule::HomeRule()
    : m_anchorEntity0([this](SignalSaferGroup& group, HomeEntityBase* anchor) {
        // A move of either anchor runs the full update, since the higher of the two ends decides
        // where the whole line lies.
        group.connect(anchor->geometryChanged, this, &HomeRule::onAnchorMoved, anchor);
    })
    , m_anchorEntity1([this](SignalSaferGroup& group, HomeEntityBase* anchor) {
        group.connect(anchor->geometryChanged, this, &HomeRule::onAnchorMoved, anchor);
    })
{
    setLayerId(100);
}

void HomeRule::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addVector2Field("worldPoint0", &HomeRule::m_worldPoint0, kMaxDesignMagnitude);
    d.addVector2Field("worldPoint1", &HomeRule::m_worldPoint1, kMaxDesignMagnitude);
    d.addFloatField("vPosition", &HomeRule::m_vPosition, kMaxDesignMagnitude);
    d.addVector2Field("direction", &HomeRule::m_direction);
    d.addEntityRefField("anchorEntity0", &HomeRule::m_anchorEntity0);
    d.addEntityRefField("anchorEntity1", &HomeRule::m_anchorEntity1);
    d.addIntField("anchorPoint0", &HomeRule::m_anchorPoint0);
    d.addIntField("anchorPoint1", &HomeRule::m_anchorPoint1);
}

void* HomeRule::queryInterface(int id)
{
    return id == MovableEntityId ? static_cast<IMovableEntity*>(this) : nullptr;
}

OrientedRect2d HomeRule::bounds() const
{
    const Vector2 along = m_linePoint1 - m_linePoint0;
    // The frame starts at the first line point with x along the line: a 3 m line gives a box from
    // (0, -0.25) to (3, 0.25).
    const Box2d local(Vector2(0, -kPickHalfWidth), Vector2(along.length(), kPickHalfWidth));
    return OrientedRect2d(local, along, m_linePoint0);
}

void HomeRule::resolveReferences(const SaveIdMap& saveIds)
{
    // The anchors must be found first, or the update would treat both ends as free.
    resolveRefFields(saveIds);
    updateWorldPoints();
}

void HomeRule::setAnchor0(HomeEntityBase* entity, int side)
{
    m_anchorEntity0.set(entity);
    m_anchorPoint0 = side;
}

void HomeRule::setAnchor1(HomeEntityBase* entity, int side)
{
    m_anchorEntity1.set(entity);
    m_anchorPoint1 = side;
}

void HomeRule::setWorldPoints(const Vector2& p0, const Vector2& p1)
{
    // For an end with a live anchor on side 0 or 1 this value lasts only until the next update.
    m_worldPoint0 = p0;
    m_worldPoint1 = p1;
}

bool HomeRule::anchorBox(const EntityRef& anchor, Box2d& local) const
{
    const HomeEntityBase* entity = anchor.get();
    if (!entity)
        return false;
    // An anchor may be turned against the rule, so all four corners count: a 2 m square at 45
    // degrees to a unit direction gives a box about 2.83 m wide.
    Vector2 corners[4];
    entity->selectionBounds().corners(corners[0], corners[1], corners[2], corners[3]);
    // The direction is used as it is, unit or not, for the way in and the way back alike.
    local = Box2d();
    for (const Vector2& corner : corners)
        local.merge(m_direction.toLocal(corner.x, corner.y));
    return true;
}

float HomeRule::placeEnd(const EntityRef& anchor, int side, Vector2& worldPoint) const
{
    Box2d b;
    if (!anchorBox(anchor, b))
        return m_direction.toLocal(worldPoint.x, worldPoint.y).y;
    const Vector2 c0 = m_direction.fromLocal(b.min.x, b.min.y);
    const Vector2 c1 = m_direction.fromLocal(b.max.x, b.min.y);
    const Vector2 c2 = m_direction.fromLocal(b.min.x, b.max.y);
    const Vector2 c3 = m_direction.fromLocal(b.max.x, b.max.y);
    // With a local box from (2, 1) to (4, 3), side 1 gives local (2, 2), side 0 gives (4, 2), and
    // the result is 3. Another side value leaves the point alone, yet the anchor's top still
    // counts.
    if (side == 1)
        worldPoint = (c0 + c2) * 0.5f;
    else if (side == 0)
        worldPoint = (c1 + c3) * 0.5f;
    return b.max.y;
}

void HomeRule::updateWorldPoints()
{
    // An anchor that follows this rule (the rule itself, or a rule anchored to it, as a
    // damaged file may have it) would call back in here from the emission below.
    if (m_updating)
        return;
    m_updating = true;
    const float top0 = placeEnd(m_anchorEntity0, m_anchorPoint0, m_worldPoint0);
    const float top1 = placeEnd(m_anchorEntity1, m_anchorPoint1, m_worldPoint1);
    // Both line points get the same local y, which keeps the line parallel to the direction: tops
    // of 3 and 1 with an offset of 1 put it at 4.
    const float base = std::max(top0, top1);
    const Vector2 l0 = m_direction.toLocal(m_worldPoint0.x, m_worldPoint0.y);
    const Vector2 l1 = m_direction.toLocal(m_worldPoint1.x, m_worldPoint1.y);
    m_linePoint0 = m_direction.fromLocal(l0.x, base + m_vPosition);
    m_linePoint1 = m_direction.fromLocal(l1.x, base + m_vPosition);
    geometryChanged.emit(this);
    m_updating = false;
}

Vector2 HomeRule::position()
{
    return (m_linePoint0 + m_linePoint1) * 0.5f;
}

bool HomeRule::setPosition(const Vector2& position)
{
    // The base offset as the ends stand now; placeEnd only reads through these copies.
    Vector2 end0 = m_worldPoint0;
    Vector2 end1 = m_worldPoint1;
    const float base = std::max(placeEnd(m_anchorEntity0, m_anchorPoint0, end0),
                                placeEnd(m_anchorEntity1, m_anchorPoint1, end1));
    // Inverts the sum in updateWorldPoints: with a base of 3, a drop at local y 5 stores 2, and
    // one below the base stores a negative offset. The part of the move along the direction is
    // ignored.
    m_vPosition = m_direction.toLocal(position.x, position.y).y - base;
    updateWorldPoints();
    return true;
}
