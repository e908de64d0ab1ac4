#include "foundation/geometry/Triangulation.h"

#include "foundation/geometry/PolygonView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Turns this close to 0 or 360 degrees are straight: float rounding puts a corner in the
// middle of an edge a hair to either side of the line.
constexpr float kStraightTolerance = 0.01f;
// Distance in metres within which a corner counts as lying on a diagonal.
constexpr float kOnDiagonalTolerance = 1e-5f;

enum class Corner { Convex, Straight, Reflex };

Corner classify(const Vector2& prev, const Vector2& at, const Vector2& next)
{
    Vector2 u = at - prev;
    Vector2 v = next - at;
    u.normalise();
    v.normalise();
    const float turn = u.toLocal(v.x, v.y).angle();
    if (turn < kStraightTolerance || turn > 360 - kStraightTolerance)
        return Corner::Straight;
    return turn > 180 ? Corner::Reflex : Corner::Convex;
}

Corner classifyAt(const PolygonView& view, int i)
{
    const int m = view.size();
    return classify(view.corner(i == 0 ? m - 1 : i - 1), view.corner(i), view.corner((i + 1) % m));
}

// A view with the kind of each of its corners.
struct ClassifiedView
{
    PolygonView view;
    std::vector<Corner> kinds;
};

ClassifiedView classifyAll(PolygonView view)
{
    std::vector<Corner> kinds(view.size());
    for (int i = 0; i < view.size(); ++i)
        kinds[i] = classifyAt(view, i);
    return {std::move(view), std::move(kinds)};
}

void appendTriangle(const PolygonView& view, int a, int b, int c, TriangleList& triangles)
{
    triangles.push_back(static_cast<std::uint16_t>(view.cornerIndex(a)));
    triangles.push_back(static_cast<std::uint16_t>(view.cornerIndex(b)));
    triangles.push_back(static_cast<std::uint16_t>(view.cornerIndex(c)));
}

void fan(const PolygonView& view, int apex, TriangleList& triangles)
{
    const int m = view.size();
    for (int j = 0; j < m; ++j) {
        const int k = (j + 1) % m;
        if (apex != j && apex != k)
            appendTriangle(view, apex, j, k, triangles);
    }
}

// p strictly inside the triangle a, i, b.
bool strictlyInside(const Vector2& a, const Vector2& i, const Vector2& b, const Vector2& p)
{
    return crossProduct(b - a, p - a) * crossProduct(i - a, p - a) < 0
        && crossProduct(b - i, p - i) * crossProduct(a - i, p - i) < 0;
}

// The diagonal that an ear cuts off, set up once for testing every corner against it.
class Diagonal
{
public:
    Diagonal(const Vector2& a, const Vector2& b) : m_a(a), m_dir(b - a), m_length(m_dir.normalise()) {}

    bool touches(const Vector2& p) const
    {
        const float t = m_dir.dotProduct(p - m_a);
        return t >= -kOnDiagonalTolerance && t <= m_length + kOnDiagonalTolerance
            && std::abs(crossProduct(m_dir, p - m_a)) <= kOnDiagonalTolerance;
    }

private:
    Vector2 m_a;
    Vector2 m_dir;
    float m_length;
};

// Corner i (convex, between a and b) is an ear when cutting along a-b leaves two simple
// polygons: no corner lies inside the triangle or on the diagonal. Only reflex or straight
// corners can lie inside without one of them doing so too; any corner may touch the
// diagonal.
bool isEar(const PolygonView& view, const std::vector<Corner>& kinds, int a, int i, int b)
{
    const Vector2& pa = view.corner(a);
    const Vector2& pi = view.corner(i);
    const Vector2& pb = view.corner(b);
    const Diagonal diagonal(pa, pb);
    for (int k = 0; k < view.size(); ++k) {
        if (k == a || k == i || k == b)
            continue;
        const Vector2& pk = view.corner(k);
        if (diagonal.touches(pk) || (kinds[k] != Corner::Convex && strictlyInside(pa, pi, pb, pk)))
            return false;
    }
    return true;
}

std::vector<int> positionsFromTo(int from, int to, int m)
{
    std::vector<int> positions;
    for (int p = from;; p = (p + 1) % m) {
        positions.push_back(p);
        if (p == to)
            return positions;
    }
}

// The sub-view of the positions from..to (wrapping round) of parent. Only the two ends of the
// cut turn differently than in the parent; the other corners keep their kinds.
ClassifiedView cut(const ClassifiedView& parent, int from, int to)
{
    const std::vector<int> positions = positionsFromTo(from, to, parent.view.size());
    ClassifiedView sub{PolygonView(parent.view, positions), {}};
    sub.kinds.reserve(positions.size());
    for (int p : positions)
        sub.kinds.push_back(parent.kinds[p]);
    sub.kinds.front() = classifyAt(sub.view, 0);
    sub.kinds.back() = classifyAt(sub.view, sub.view.size() - 1);
    return sub;
}

// Triangulates view directly or splits it at its first ear into two views, which go to
// pending (the first one to be taken next). False when no ear was found.
bool triangulateView(const ClassifiedView& classified, TriangleList& triangles, std::vector<ClassifiedView>& pending)
{
    const PolygonView& view = classified.view;
    const std::vector<Corner>& kinds = classified.kinds;
    const int m = view.size();
    if (m == 3) {
        appendTriangle(view, 0, 1, 2, triangles);
        return true;
    }
    int reflexCount = 0;
    int firstReflex = -1;
    bool hasStraight = false;
    for (int i = 0; i < m; ++i) {
        if (kinds[i] == Corner::Reflex && reflexCount++ == 0)
            firstReflex = i;
        hasStraight = hasStraight || kinds[i] == Corner::Straight;
    }
    // A fan would lay flat triangles along the straight edge of a corner in the middle of
    // an edge; such views are cut ear by ear instead.
    if (!hasStraight && reflexCount == 0) {
        fan(view, 0, triangles);
        return true;
    }
    if (!hasStraight && reflexCount == 1) {
        fan(view, firstReflex, triangles);
        return true;
    }
    for (int i = 0; i < m; ++i) {
        if (kinds[i] != Corner::Convex)
            continue;
        const int a = i == 0 ? m - 1 : i - 1;
        const int b = (i + 1) % m;
        if (!isEar(view, kinds, a, i, b))
            continue;
        const int lo = std::min(a, b);
        const int hi = std::max(a, b);
        pending.push_back(cut(classified, hi, lo));
        pending.push_back(cut(classified, lo, hi));
        return true;
    }
    return false;
}

} // namespace

bool triangulatePolygon(const std::vector<Vector2>& corners, TriangleList& triangles)
{
    if (corners.size() < 3 || corners.size() > std::numeric_limits<std::uint16_t>::max() + size_t(1))
        return false;
    // Views wait on an explicit stack rather than the call stack: a polygon cut ear by ear
    // nests as deep as it has corners.
    std::vector<ClassifiedView> pending;
    pending.push_back(classifyAll(PolygonView::root(corners)));
    bool complete = true;
    while (!pending.empty()) {
        const ClassifiedView view = std::move(pending.back());
        pending.pop_back();
        complete = triangulateView(view, triangles, pending) && complete;
    }
    return complete;
}

void flipTriangleWinding(TriangleList& triangles)
{
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        std::swap(triangles[t + 1], triangles[t + 2]);
}
