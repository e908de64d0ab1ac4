/*
 * Walks the corners once, appending bottom and top vertices with their normals and joining each
 * corner to the next by two triangles. The index arithmetic relies on every corner adding the same
 * number of vertices, and base shifts it past those already in the arrays.
 */
#include "foundation/geometry/PolylineBand.h"

#include <limits>

namespace {

Vector2 unit(const Vector2& v)
{
    Vector2 u = v;
    u.normalise();
    return u;
}

Ogre::Vector3 flat(const Vector2& v, float z)
{
    return {v.x, v.y, z};
}

} // namespace

bool buildPolylineBand(const std::vector<Vector2>& corners, std::vector<Ogre::Vector3>& positions,
                       std::vector<Ogre::Vector3>& normals, TriangleList& triangles, float height, bool smooth,
                       bool open)
{
    const size_t n = corners.size();
    const size_t base = positions.size();
    const size_t verticesPerCorner = smooth ? 2 : 4;
    // Index 65535 is the highest, so 65536 vertices fit: 32768 smooth corners or 16384 flat ones
    // when starting from empty arrays.
    if (base + n * verticesPerCorner > std::numeric_limits<std::uint16_t>::max() + size_t(1))
        return false;
    for (size_t f = 0; f < n; ++f) {
        const size_t prev = (f + n - 1) % n;
        const size_t next = (f + 1) % n;
        const Vector2& p = corners[f];
        Vector2 a = unit((p - corners[prev]).perpendicular());
        Vector2 b = unit((corners[next] - p).perpendicular());
        const bool last = f + 1 == n;
        // At the ends of an open line prev and next wrap around to a segment that is not drawn, so
        // the real neighbour's normal replaces it.
        if (open && f == 0)
            a = b;
        if (open && last)
            b = a;
        positions.push_back(flat(p, 0));
        positions.push_back(flat(p, height));
        size_t o, c, d;
        if (smooth) {
            const Vector2 mean = unit(a + b);
            normals.insert(normals.end(), 2, flat(mean, 0));
            o = 2 * f;
            c = 2 * next;
            d = 2 * next + 1;
        } else {
            positions.push_back(flat(corners[next], 0));
            positions.push_back(flat(corners[next], height));
            normals.insert(normals.end(), 4, flat(b, 0));
            o = 4 * f;
            c = o + 2;
            d = o + 3;
        }
        // Skipped only after the vertices are added, because in a smooth band the previous segment
        // ends on them.
        if (open && last)
            continue;
        // For a segment along +x both triangles run counter-clockwise seen from +y, the side the
        // normals point to.
        for (size_t v : {o, o + 1, c, o + 1, d, c})
            triangles.push_back(static_cast<std::uint16_t>(base + v));
    }
    return true;
}
