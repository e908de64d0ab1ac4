#include "foundation/geometry/PolygonSimplicity.h"

#include "foundation/geometry/Segment2d.h"

namespace {

// Segments are grown by this much at both ends before the crossing test, so that near
// misses at corners are refused too.
constexpr float kNearMiss = 0.07f;

Segment2d grown(const Vector2& p0, const Vector2& p1)
{
    Segment2d s(p0, p1);
    s.extend(kNearMiss);
    return s;
}

} // namespace

bool isPolylinePointValid(const std::vector<Vector2>& corners, const Vector2& point)
{
    const size_t n = corners.size();
    if (n < 2)
        return true;
    const Segment2d closing = grown(point, corners.front());
    const Segment2d added = grown(point, corners.back());
    // The first edge shares its start with the closing edge, the last its end with the
    // new edge: those pairs are not compared.
    for (size_t i = 0; i + 1 < n; ++i) {
        const Segment2d edge = grown(corners[i], corners[i + 1]);
        if ((i != 0 && edge.intersects(closing)) || (i != n - 2 && edge.intersects(added)))
            return false;
    }
    return true;
}

bool isPolygonCornerMoveValid(const std::vector<Vector2>& corners, int cornerIndex)
{
    const int n = static_cast<int>(corners.size());
    if (cornerIndex < 0 || cornerIndex >= n)
        return false;
    if (n < 4)
        return true;
    std::vector<Vector2> others;
    others.reserve(n - 1);
    for (int k = 1; k < n; ++k)
        others.push_back(corners[(cornerIndex + k) % n]);
    return isPolylinePointValid(others, corners[cornerIndex]);
}
