#pragma once

#include "foundation/geometry/Vector2.h"

// A plan segment from p0 to p1. "dir" below is the unit vector from p0 to p1.
class Segment2d
{
public:
    Vector2 p0;
    Vector2 p1;

    Segment2d() = default;
    Segment2d(const Vector2& p0_, const Vector2& p1_) : p0(p0_), p1(p1_) {}

    float length() const { return (p1 - p0).length(); }
    Vector2 direction() const;
    // Grows the segment by d at both ends.
    void extend(float d);
    Vector2 pointAtDistance(float d) const;
    // Signed distance from p0 of the foot of p on the segment's (unbounded) line.
    float projectDistance(const Vector2& p) const;
    // The foot of p on the unbounded line.
    Vector2 projectPoint(const Vector2& p) const;
    // True when the foot of p lies on the segment and p is closer than tolerance to it.
    bool isPointNear(const Vector2& p, float tolerance) const;
    // Crossing or touching. Collinear segments intersect only when they overlap or touch.
    bool intersects(const Segment2d& other) const;
};
