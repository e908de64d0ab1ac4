/*
 * Answers hit and overlap questions about a turned rectangle by converting between its own frame
 * and the plan. Point tests bring the point into the local frame, where the box is axis-aligned;
 * bounds and the overlap test take the corners out to the plan instead. The empty flag is kept
 * apart from the box's extents, and extending the box leaves it unchanged.
 */
#include "foundation/geometry/OrientedRect2d.h"

#include "foundation/geometry/Segment2d.h"

#include <algorithm>
#include <array>

namespace {

// The four edges c0->c1, c1->c3, c3->c2, c2->c0 of corners given in corner order.
std::array<Segment2d, 4> edgesOf(const Vector2& c0, const Vector2& c1, const Vector2& c2, const Vector2& c3)
{
    // Corner order is not a walk around the outline: joining c1 to c2 and c3 to c0 would give the
    // two diagonals.
    return {Segment2d(c0, c1), Segment2d(c1, c3), Segment2d(c3, c2), Segment2d(c2, c0)};
}

} // namespace

OrientedRect2d::OrientedRect2d(const Box2d& localBox, const Vector2& axis, const Vector2& origin)
    : m_localBox(localBox), m_axis(axis), m_origin(origin)
{
    m_axis.normalise();
}

void OrientedRect2d::extend(const Vector2& localPoint)
{
    // Plain minima and maxima, without the fresh start Box2d::merge gives an empty box: the
    // default rectangle extended by (3, -1) spans (0, -1) to (3, 0).
    Box2d& b = m_localBox;
    b.min.set(std::min(b.min.x, localPoint.x), std::min(b.min.y, localPoint.y));
    b.max.set(std::max(b.max.x, localPoint.x), std::max(b.max.y, localPoint.y));
}

Vector2 OrientedRect2d::toLocal(const Vector2& planPoint) const
{
    const Vector2 d = planPoint - m_origin;
    return m_axis.toLocal(d.x, d.y);
}

Vector2 OrientedRect2d::toPlan(const Vector2& localPoint) const
{
    return m_origin + m_axis.fromLocal(localPoint.x, localPoint.y);
}

void OrientedRect2d::corners(Vector2& c0, Vector2& c1, Vector2& c2, Vector2& c3) const
{
    m_localBox.corners(c0, c1, c2, c3);
    c0 = toPlan(c0);
    c1 = toPlan(c1);
    c2 = toPlan(c2);
    c3 = toPlan(c3);
}

Box2d OrientedRect2d::boundingBox() const
{
    Vector2 c[4];
    corners(c[0], c[1], c[2], c[3]);
    // Starts empty, so the first merge makes it the first corner alone and the plan origin is not
    // drawn in.
    Box2d box;
    for (const Vector2& p : c)
        box.merge(p);
    return box;
}

bool OrientedRect2d::contains(const Vector2& p) const
{
    return !m_empty && m_localBox.contains(toLocal(p));
}

bool OrientedRect2d::isNearEdge(const Vector2& p, float tolerance) const
{
    const Vector2 l = toLocal(p);
    if (!m_localBox.contains(l))
        return false;
    const Box2d& b = m_localBox;
    return l.x <= b.min.x + tolerance || l.x >= b.max.x - tolerance || l.y <= b.min.y + tolerance
        || l.y >= b.max.y - tolerance;
}

bool OrientedRect2d::intersects(const Box2d& box) const
{
    if (m_empty)
        return false;
    Vector2 r[4];
    corners(r[0], r[1], r[2], r[3]);
    Vector2 b[4];
    box.corners(b[0], b[1], b[2], b[3]);
    // Also catches one shape lying wholly inside the other, where no edges cross. These tests are
    // strict, so shapes that merely touch are left to the edge test, which counts touching as
    // crossing.
    for (int i = 0; i < 4; ++i) {
        if (box.contains(r[i]) || contains(b[i]))
            return true;
    }
    // No corner inside the other: they overlap only when their edges cross (a plus sign).
    for (const Segment2d& re : edgesOf(r[0], r[1], r[2], r[3])) {
        for (const Segment2d& be : edgesOf(b[0], b[1], b[2], b[3])) {
            if (re.intersects(be))
                return true;
        }
    }
    return false;
}
