#pragma once

#include "foundation/geometry/Box2d.h"

// A rectangle in its own frame: the local box, placed in the plan by a unit axis (the local
// x direction; local y is its perpendicular) and an origin. Plan bounds and hit tests of
// entities. The default is a zero box at the plan origin, not empty.
class OrientedRect2d
{
public:
    OrientedRect2d() : m_localBox(Vector2(0, 0), Vector2(0, 0)) {}
    // The axis is normalised.
    OrientedRect2d(const Box2d& localBox, const Vector2& axis, const Vector2& origin);

    const Box2d& localBox() const { return m_localBox; }
    const Vector2& axis() const { return m_axis; }
    const Vector2& origin() const { return m_origin; }
    Vector2 size() const { return m_localBox.size(); }
    Vector2 localCenter() const { return m_localBox.center(); }
    bool isEmpty() const { return m_empty; }
    void setEmpty(bool empty) { m_empty = empty; }

    // Grows the local box to include a local point.
    void extend(const Vector2& localPoint);
    Vector2 toLocal(const Vector2& planPoint) const;
    Vector2 toPlan(const Vector2& localPoint) const;
    // Plan positions of the local corners (min.x, min.y), (max.x, min.y), (min.x, max.y),
    // (max.x, max.y).
    void corners(Vector2& c0, Vector2& c1, Vector2& c2, Vector2& c3) const;
    // The plan box around the four corners, whatever the empty flag says.
    Box2d boundingBox() const;
    // Strictly inside; never for an empty rectangle.
    bool contains(const Vector2& p) const;
    // Strictly inside and within tolerance of one of the edges.
    bool isNearEdge(const Vector2& p, float tolerance) const;
    bool intersects(const Box2d& box) const;

private:
    Box2d m_localBox;
    Vector2 m_axis{1, 0};
    Vector2 m_origin;
    bool m_empty = false;
};
