#pragma once

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/walls/HomeWall.h"

#include <vector>

// A new area with one corner per position, in order; not in any document.
inline HomeArea* makeArea(const std::vector<Vector2>& corners)
{
    auto* area = new HomeArea;
    for (const Vector2& corner : corners) {
        auto* point = new HomeAreaPoint;
        point->setPositionSilently(corner);
        area->addPoint(point);
    }
    return area;
}

// A new wall from a to b of the given direction mode and thickness; not in any document.
inline HomeWall* makeWall(const Vector2& a, const Vector2& b, int direction = HomeWall::Free,
                          float thickness = 0.2f)
{
    auto* wall = new HomeWall;
    wall->setPosition1(a, true);
    wall->setPosition2(b);
    wall->setDirection(direction);
    wall->setThickness(thickness);
    return wall;
}

// Counts the emissions of an entity's geometryChanged.
struct GeometryCounter {
    int count = 0;
    void onChanged(HomeEntityBase*) { ++count; }
};
