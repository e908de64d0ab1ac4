#pragma once

#include "foundation/geometry/Vector2.h"

#include <vector>

// A working view of part of a polygon during triangulation: a list of indices into the
// shared corner list, running counter-clockwise. A sub-view is cut from its parent by
// positions in the parent's list; those are turned into corner indices once, when the
// sub-view is made, so that deep chains of splits do not have to be walked on every lookup.
// Corner coordinates are never copied.
class PolygonView
{
public:
    // The whole polygon, ordered counter-clockwise whatever the orientation of the input.
    static PolygonView root(const std::vector<Vector2>& corners);
    // The corners at the given positions of parent.
    PolygonView(const PolygonView& parent, const std::vector<int>& parentPositions);

    int size() const { return static_cast<int>(m_cornerIndices.size()); }
    int cornerIndex(int position) const { return m_cornerIndices[position]; }
    const Vector2& corner(int position) const { return (*m_corners)[m_cornerIndices[position]]; }

private:
    PolygonView(const std::vector<Vector2>& corners, std::vector<int> cornerIndices);

    const std::vector<Vector2>* m_corners;
    std::vector<int> m_cornerIndices;
};

// Whether the polygon runs clockwise, from the sums of its left and right turns.
bool isClockwise(const std::vector<Vector2>& corners);
