#pragma once

#include "foundation/geometry/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Three 16-bit indices per triangle, into a corner or vertex list.
using TriangleList = std::vector<std::uint16_t>;

// The most corners a polygon may have: what 16-bit indices can name.
constexpr std::size_t kMostTriangulatedCorners = 65536;

// Appends the triangles of a simple polygon (either orientation, implicitly closed) to
// triangles; every triangle is counter-clockwise in the plan frame. Corners in the middle
// of a straight edge are allowed. False, and nothing appended, when the outline crosses or
// touches itself, when its corners are fewer than three, all on one line or not all finite, or
// when there are more corners than 16-bit indices can name.
bool triangulatePolygon(const std::vector<Vector2>& corners, TriangleList& triangles);

// Exchanges the second and third index of every triangle.
void flipTriangleWinding(TriangleList& triangles);
