#include "foundation/geometry/Triangulation.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Partition_traits_2.h>
#include <CGAL/Polygon_2_algorithms.h>
#include <CGAL/partition_2.h>
#include <CGAL/property_map.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <utility>

namespace {

// A polygon that is not convex is cut into y-monotone pieces by a sweep (CGAL's partition, n log n)
// and each piece into triangles in one pass along its two chains: the whole grows as n log n
// whatever the shape, where cutting ear after ear grows with the square of the corners. The
// kernel's exact predicates keep a corner a float's hair off a straight edge on its side of it.
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using PartitionTraits = CGAL::Partition_traits_2<Kernel, CGAL::Pointer_property_map<Point>::type>;
using Piece = PartitionTraits::Polygon_2;

double cross(const Vector2& o, const Vector2& a, const Vector2& b)
{
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

void append(TriangleList& triangles, std::size_t a, std::size_t b, std::size_t c)
{
    triangles.push_back(static_cast<std::uint16_t>(a));
    triangles.push_back(static_cast<std::uint16_t>(b));
    triangles.push_back(static_cast<std::uint16_t>(c));
}

// Most rooms are convex: they are fanned from one corner. -1 / 1: strictly convex, clockwise /
// counter-clockwise (every corner turns the same way, and all of them once round); 0: any
// other polygon.
int strictlyConvexOrientation(const std::vector<Vector2>& corners)
{
    const std::size_t n = corners.size();
    int orientation = 0;
    double turning = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2& a = corners[i];
        const Vector2& b = corners[(i + 1) % n];
        const Vector2& c = corners[(i + 2) % n];
        const double turn = cross(a, b, c);
        const int sign = turn > 0 ? 1 : turn < 0 ? -1 : 0;
        if (sign == 0 || (orientation != 0 && sign != orientation))
            return 0;
        orientation = sign;
        turning += std::atan2(turn, (double(b.x) - a.x) * (double(c.x) - b.x) + (double(b.y) - a.y) * (double(c.y) - b.y));
    }
    // A star drawn in one stroke turns the same way at every corner too, but twice round or more.
    constexpr double kPi = 3.14159265358979323846;
    return std::abs(std::abs(turning) - 2 * kPi) < kPi ? orientation : 0;
}

void fan(std::size_t n, int orientation, TriangleList& triangles)
{
    if (orientation > 0) {
        for (std::size_t i = 1; i + 1 < n; ++i)
            append(triangles, 0, i, i + 1);
    } else {
        for (std::size_t i = n - 2; i >= 1; --i)
            append(triangles, n - 1, i, i - 1);
    }
}

// The sweep's order: higher first, and of two at one height the one further right.
bool sweepsBefore(const Point& a, const Point& b)
{
    return a.y() > b.y() || (a.y() == b.y() && a.x() > b.x());
}

// Appends the triangles of a y-monotone piece (counter-clockwise, at least three corners): the
// corners taken from the top down, each joined to the chain of those not yet cut off.
void triangulateMonotone(const Piece& piece, const std::vector<Point>& points, TriangleList& triangles)
{
    const std::vector<std::size_t> ring(piece.vertices_begin(), piece.vertices_end());
    const std::size_t m = ring.size();
    const auto at = [&](std::size_t corner) -> const Point& { return points[corner]; };
    const auto emit = [&](std::size_t a, std::size_t b, std::size_t c) {
        if (CGAL::orientation(at(a), at(b), at(c)) == CGAL::CLOCKWISE)
            std::swap(b, c);
        append(triangles, a, b, c);
    };
    std::size_t top = 0;
    std::size_t bottom = 0;
    for (std::size_t i = 1; i < m; ++i) {
        if (sweepsBefore(at(ring[i]), at(ring[top])))
            top = i;
        if (sweepsBefore(at(ring[bottom]), at(ring[i])))
            bottom = i;
    }
    // Counter-clockwise from the top runs the left chain down to the bottom.
    struct Corner {
        std::size_t index;
        bool left;
    };
    std::vector<Corner> left;
    std::vector<Corner> right;
    for (std::size_t i = top; i != bottom; i = (i + 1) % m)
        left.push_back({ring[i], true});
    for (std::size_t i = bottom; i != top; i = (i + 1) % m)
        right.push_back({ring[i], false});
    std::reverse(right.begin(), right.end());
    std::vector<Corner> sorted;
    sorted.reserve(m);
    std::merge(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(sorted),
               [&](const Corner& a, const Corner& b) { return sweepsBefore(at(a.index), at(b.index)); });

    std::vector<Corner> chain{sorted[0], sorted[1]};
    for (std::size_t j = 2; j + 1 < m; ++j) {
        const Corner corner = sorted[j];
        if (corner.left != chain.back().left) {
            for (std::size_t k = 0; k + 1 < chain.size(); ++k)
                emit(corner.index, chain[k].index, chain[k + 1].index);
            const Corner last = chain.back();
            chain = {last, corner};
            continue;
        }
        Corner last = chain.back();
        chain.pop_back();
        // Cut off what lies inside: the chain turns towards the piece's inside at `last`.
        while (!chain.empty()) {
            const Point& before = at(chain.back().index);
            const bool inside = corner.left ? CGAL::left_turn(before, at(last.index), at(corner.index))
                                            : CGAL::left_turn(at(corner.index), at(last.index), before);
            if (!inside)
                break;
            emit(corner.index, last.index, chain.back().index);
            last = chain.back();
            chain.pop_back();
        }
        chain.push_back(last);
        chain.push_back(corner);
    }
    const Corner lowest = sorted[m - 1];
    for (std::size_t k = 0; k + 1 < chain.size(); ++k)
        emit(lowest.index, chain[k].index, chain[k + 1].index);
}

} // namespace

bool triangulatePolygon(const std::vector<Vector2>& corners, TriangleList& triangles)
{
    const std::size_t n = corners.size();
    if (n < 3 || n > kMostTriangulatedCorners)
        return false;
    for (const Vector2& corner : corners) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
            return false;
    }
    if (n == 3) {
        if (cross(corners[0], corners[1], corners[2]) < 0)
            append(triangles, 0, 2, 1);
        else
            append(triangles, 0, 1, 2);
        return true;
    }
    if (const int orientation = strictlyConvexOrientation(corners)) {
        fan(n, orientation, triangles);
        return true;
    }

    std::vector<Point> points;
    points.reserve(n);
    for (const Vector2& corner : corners)
        points.emplace_back(corner.x, corner.y);
    // The sweep needs an outline that neither crosses nor touches itself.
    if (!CGAL::is_simple_2(points.begin(), points.end(), Kernel()))
        return false;
    std::vector<std::size_t> ring(n);
    for (std::size_t i = 0; i < n; ++i)
        ring[i] = i;
    const CGAL::Orientation orientation = CGAL::orientation_2(points.begin(), points.end(), Kernel());
    if (orientation == CGAL::COLLINEAR)
        return false;
    if (orientation == CGAL::CLOCKWISE)
        std::reverse(ring.begin(), ring.end());
    std::list<Piece> pieces;
    CGAL::y_monotone_partition_2(ring.begin(), ring.end(), std::back_inserter(pieces),
                                 PartitionTraits(CGAL::make_property_map(points)));
    const std::size_t before = triangles.size();
    for (const Piece& piece : pieces) {
        if (piece.size() >= 3)
            triangulateMonotone(piece, points, triangles);
    }
    return triangles.size() > before;
}

void flipTriangleWinding(TriangleList& triangles)
{
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        std::swap(triangles[t + 1], triangles[t + 2]);
}
