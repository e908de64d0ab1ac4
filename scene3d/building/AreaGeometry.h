#pragma once

#include "foundation/geometry/Vector2.h"
#include "render/meshes/MeshVertexLayout.h"

#include <cstdint>
#include <vector>

// The flat polygon mesh of a room's floor: vertices relative to the first corner, texture
// coordinates at the absolute plan positions (one unit a metre, so neighbouring floors run
// on and moving a corner does not slide the texture), triangles facing +z.
struct AreaGeometry
{
    // The first corner: where the mesh's origin stands in the plan.
    Vector2 origin;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// False (and geometry left as it is) for fewer than three corners or a polygon that cannot
// be cut into triangles. Corners may come in either order.
bool buildAreaGeometry(const std::vector<Vector2>& corners, AreaGeometry& geometry);
