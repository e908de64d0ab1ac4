#pragma once

#include "foundation/geometry/Vector2.h"

// Axis-aligned plan box. Empty exactly when min.x > max.x (min.y and max.y are not
// consulted); the default box is empty.
class Box2d
{
public:
    Vector2 min{2, 2};
    Vector2 max{-2, -2};

    Box2d() = default;
    Box2d(const Vector2& min_, const Vector2& max_) : min(min_), max(max_) {}

    bool isEmpty() const { return min.x > max.x; }
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    // (min.x, min.y), (max.x, min.y), (min.x, max.y), (max.x, max.y).
    void corners(Vector2& c0, Vector2& c1, Vector2& c2, Vector2& c3) const;
    // Strictly inside: points on the border are outside.
    bool contains(const Vector2& p) const;

    // An empty box becomes the single point p.
    void merge(const Vector2& p);
    void merge(float x, float y) { merge(Vector2(x, y)); }
    // Merging an empty box changes nothing.
    void merge(const Box2d& box);

    Box2d operator*(float s) const { return {min * s, max * s}; }
    Box2d operator+(const Vector2& v) const { return {min + v, max + v}; }
    Box2d& operator+=(const Vector2& v);
};
