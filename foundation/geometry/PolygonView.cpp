/*
 * Gives triangulation counter-clockwise lists of corner indices over coordinates that stay in the
 * caller's vector, which must outlive the views. The root settles the direction once; sub-views
 * keep it as long as their positions follow the parent's order.
 */
#include "foundation/geometry/PolygonView.h"

#include <numeric>

PolygonView PolygonView::root(const std::vector<Vector2>& corners)
{
    std::vector<int> indices(corners.size());
    if (isClockwise(corners))
        std::iota(indices.rbegin(), indices.rend(), 0);
    else
        std::iota(indices.begin(), indices.end(), 0);
    return PolygonView(corners, std::move(indices));
}

PolygonView::PolygonView(const std::vector<Vector2>& corners, std::vector<int> cornerIndices)
    : m_corners(&corners), m_cornerIndices(std::move(cornerIndices))
{
}

PolygonView::PolygonView(const PolygonView& parent, const std::vector<int>& parentPositions)
    : m_corners(parent.m_corners)
{
    m_cornerIndices.reserve(parentPositions.size());
    // With parent indices 3, 2, 1, 0, positions 0 and 2 store 3 and 1.
    for (int position : parentPositions)
        m_cornerIndices.push_back(parent.cornerIndex(position));
}

bool isClockwise(const std::vector<Vector2>& corners)
{
    const size_t n = corners.size();
    float leftTurns = 0;
    float rightTurns = 0;
    // The turn at the first corner is left out; for a simple polygon the comparison still
    // comes out the same.
    for (size_t i = 0; i + 1 < n; ++i) {
        Vector2 u = corners[i + 1] - corners[i];
        Vector2 v = corners[(i + 2) % n] - corners[i + 1];
        u.normalise();
        v.normalise();
        const float turn = u.toLocal(v.x, v.y).angle();
        // Angles above 180 are right turns: 270 counts as 90 to the right. A clockwise square sums
        // 270 right against 0 left over its three counted turns.
        if (turn > 180)
            rightTurns += 360 - turn;
        else
            leftTurns += turn;
    }
    return rightTurns > leftTurns;
}
