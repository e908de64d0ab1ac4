#include "scene3d/AreaGeometry.h"

#include "foundation/geometry/Triangulation.h"

namespace {

// Twice the signed area of the triangle seen from +z: positive when counter-clockwise.
float turn(const Vector2& a, const Vector2& b, const Vector2& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

bool buildAreaGeometry(const std::vector<Vector2>& corners, AreaGeometry& geometry)
{
    if (corners.size() < 3)
        return false;
    TriangleList triangles;
    if (!triangulatePolygon(corners, triangles))
        return false;
    // A floor must face up whatever order its corners were drawn in; a triangle seen
    // clockwise from above would face down and be culled.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (turn(corners[triangles[i]], corners[triangles[i + 1]], corners[triangles[i + 2]]) < 0)
            std::swap(triangles[i + 1], triangles[i + 2]);
    }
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
