#include "scene3d/building/AreaGeometry.h"

#include "foundation/geometry/Triangulation.h"

bool buildAreaGeometry(const std::vector<Vector2>& corners, AreaGeometry& geometry)
{
    if (corners.size() < 3)
        return false;
    // The triangulation winds every triangle counter-clockwise in the plan, so the floor
    // faces up (and is not culled) whatever order its corners were drawn in.
    TriangleList triangles;
    if (!triangulatePolygon(corners, triangles))
        return false;
    const Vector2 first = corners.front();
    geometry.origin = first;
    geometry.vertices.clear();
    for (const Vector2& p : corners) {
        MeshVertex v{};
        v.position[0] = p.x - first.x;
        v.position[1] = p.y - first.y;
        v.position[2] = 0;
        v.normal[2] = 1;
        v.uv[0] = p.x;
        v.uv[1] = p.y;
        v.tangent[0] = 1;
        geometry.vertices.push_back(v);
    }
    geometry.indices.assign(triangles.begin(), triangles.end());
    return true;
}
