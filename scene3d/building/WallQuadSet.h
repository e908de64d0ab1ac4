#pragma once

#include "scene3d/building/WallLayout.h"

#include <array>

class HousePlane;

// The quads of one stretch of a wall: a span between openings fills face0 and face1, an
// opening fills all eight (head quads, sill quads, lintel, sill top and the two jambs).
struct WallQuadSet
{
    std::array<HousePlane*, WallQuadSlotCount> planes{};
};
