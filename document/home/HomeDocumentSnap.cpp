// Snapping of objects against wall faces and pillar sides while they are placed or moved.

#include "document/home/HomeDocument.h"

#include "document/contents/HomePillar.h"
#include "document/walls/HomeWall.h"

#include "foundation/HomeEntityBase.h"

namespace {

constexpr float kSnapDistance = 0.2f;

bool strictlyBetween(float low, float value, float high)
{
    return low < value && value < high;
}

// With the box beside the obstacle R along one axis (a = 0: x, 1: y), the shift along that
// axis that closes a gap of less than the snap distance.
void snapAlong(int a, const Box2d& r, const Box2d& box, Vector2& offset, bool& found)
{
    auto component = [a](const Vector2& v) { return a == 0 ? v.x : v.y; };
    float& shift = a == 0 ? offset.x : offset.y;
    const float before = component(r.min) - component(box.max);
    if (0 < before && before < kSnapDistance) {
        shift = before;
        found = true;
    }
    const float after = component(box.min) - component(r.max);
    if (0 < after && after < kSnapDistance) {
        shift = -after;
        found = true;
    }
}

// The box's sides across the axis overlap R's range there (a side strictly inside it).
bool overlapsAcross(int a, const Box2d& r, const Box2d& box)
{
    if (a == 0)
        return strictlyBetween(r.min.y, box.min.y, r.max.y) || strictlyBetween(r.min.y, box.max.y, r.max.y);
    return strictlyBetween(r.min.x, box.min.x, r.max.x) || strictlyBetween(r.min.x, box.max.x, r.max.x);
}

void snapBeside(int a, const Box2d& r, const Box2d& box, Vector2& offset, bool& found)
{
    if (overlapsAcross(a, r, box))
        snapAlong(a, r, box, offset, found);
}

} // namespace

bool HomeDocument::snapToWallsAndPillars(const Box2d& box, Vector2& offset) const
{
    offset = Vector2(0, 0);
    bool found = false;
    for (HomeEntityBase* entity : entities()) {
        if (auto* wall = dynamic_cast<HomeWall*>(entity)) {
            // A wall along y has its faces across x, one along x across y.
            if (wall->getDirection() == HomeWall::AlongY)
                snapBeside(0, wall->outline().boundingBox(), box, offset, found);
            else if (wall->getDirection() == HomeWall::AlongX)
                snapBeside(1, wall->outline().boundingBox(), box, offset, found);
        } else if (auto* pillar = dynamic_cast<HomePillar*>(entity)) {
            const Box2d r = pillar->bounds().boundingBox();
            snapBeside(0, r, box, offset, found);
            snapBeside(1, r, box, offset, found);
        }
    }
    return found;
}
