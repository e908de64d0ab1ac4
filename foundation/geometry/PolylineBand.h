#pragma once

#include "foundation/geometry/Triangulation.h"
#include "foundation/geometry/Vector2.h"

#include <OgreVector.h>

#include <vector>

// Appends a vertical band of the given height standing on the corner line: two triangles
// per segment, all around the polygon (open false) or up to the last corner (open true).
// Smooth bands share one vertex pair per corner with the mean of the neighbouring segment
// normals; otherwise every segment has its own four vertices with the segment's normal.
// Normals point to the left of the direction of travel. False, and nothing appended, when
// the vertices would not all be reachable by 16-bit indices.
bool buildPolylineBand(const std::vector<Vector2>& corners, std::vector<Ogre::Vector3>& positions,
                       std::vector<Ogre::Vector3>& normals, TriangleList& triangles, float height, bool smooth,
                       bool open);
