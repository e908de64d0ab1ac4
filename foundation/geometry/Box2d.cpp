#include "foundation/geometry/Box2d.h"

#include <algorithm>

void Box2d::corners(Vector2& c0, Vector2& c1, Vector2& c2, Vector2& c3) const
{
    c0 = min;
    c1 = {max.x, min.y};
    c2 = {min.x, max.y};
    c3 = max;
}

bool Box2d::contains(const Vector2& p) const
{
    return min.x < p.x && p.x < max.x && min.y < p.y && p.y < max.y;
}

void Box2d::merge(const Vector2& p)
{
    if (isEmpty()) {
        min = max = p;
        return;
    }
    min.set(std::min(min.x, p.x), std::min(min.y, p.y));
    max.set(std::max(max.x, p.x), std::max(max.y, p.y));
}

void Box2d::merge(const Box2d& box)
{
    // The default empty box has corners (2, 2) and (-2, -2): merging them would invent
    // a 4 x 4 box out of nothing.
    if (box.isEmpty())
        return;
    merge(box.min);
    merge(box.max);
}

Box2d& Box2d::operator+=(const Vector2& v)
{
    min += v;
    max += v;
    return *this;
}
