#pragma once

#include "foundation/geometry/Vector2.h"

#include <vector>

// Whether adding point to an open polyline being drawn (corners in drawing order) keeps the
// polygon it closes free of self-intersections. Edges that come within 0.07 m of meeting
// at their ends count as crossing.
bool isPolylinePointValid(const std::vector<Vector2>& corners, const Vector2& point);

// Whether the polygon is free of self-intersections at the given corner, with that corner
// at its current position.
bool isPolygonCornerMoveValid(const std::vector<Vector2>& corners, int cornerIndex);
