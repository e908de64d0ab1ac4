#include "foundation/geometry/Triangulation.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_face_base_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2_algorithms.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A polygon that is not convex is cut by a constrained Delaunay triangulation of its corners
// with its edges as constraints, where cutting ear after ear grows with the square of the
// corners (CGAL's y-monotone partition, faster still, cut some outlines with level edges
// wrongly). The kernel's exact predicates keep a corner a float's hair off a straight edge on
// its side of it. The vertices know their corner; the faces whether they lie inside.
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using FaceInfo = CGAL::Triangulation_face_base_with_info_2<signed char, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceInfo>;
using Structure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// The outline is checked to be simple first: constraints that cross are a fault.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Structure, CGAL::No_constraint_intersection_tag>;

constexpr signed char kUnvisited = -1;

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

// Marks every face with how many constrained edges part it from the outside, modulo two: the
// faces reached across an odd number lie inside the polygon.
void markInside(Cdt& cdt)
{
    for (auto face = cdt.all_faces_begin(); face != cdt.all_faces_end(); ++face)
        face->info() = kUnvisited;
    std::vector<Cdt::Face_handle> border{cdt.infinite_face()};
    for (signed char inside = 0; !border.empty(); inside = static_cast<signed char>(1 - inside)) {
        std::vector<Cdt::Face_handle> across;
        while (!border.empty()) {
            const Cdt::Face_handle face = border.back();
            border.pop_back();
            if (face->info() != kUnvisited)
                continue;
            face->info() = inside;
            for (int i = 0; i < 3; ++i) {
                const Cdt::Face_handle next = face->neighbor(i);
                if (next->info() == kUnvisited)
                    (cdt.is_constrained({face, i}) ? across : border).push_back(next);
            }
        }
        border.swap(across);
    }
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

    std::vector<Point> outline;
    outline.reserve(n);
    for (const Vector2& corner : corners)
        outline.emplace_back(corner.x, corner.y);
    // Neither crossing nor touching itself, and so no two corners in one place.
    if (!CGAL::is_simple_2(outline.begin(), outline.end(), Kernel()))
        return false;
    // Each corner is found from the one before and joined to it at once: the walk and the edge
    // cross only what lies between neighbours. (Inserting the corners all at once, sorted along a
    // space-filling curve, made the edges of a star-shaped floor cross a number of triangles
    // that grows with the root of the corners.)
    Cdt cdt;
    const Cdt::Vertex_handle first = cdt.insert(outline[0]);
    first->info() = 0;
    Cdt::Vertex_handle previous = first;
    for (std::size_t i = 1; i < n; ++i) {
        const Cdt::Vertex_handle vertex = cdt.insert(outline[i], previous->face());
        vertex->info() = static_cast<std::uint32_t>(i);
        cdt.insert_constraint(previous, vertex);
        previous = vertex;
    }
    cdt.insert_constraint(previous, first);
    markInside(cdt);
    for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face) {
        if (face->info() == 1)
            append(triangles, face->vertex(0)->info(), face->vertex(1)->info(), face->vertex(2)->info());
    }
    return true;
}

void flipTriangleWinding(TriangleList& triangles)
{
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        std::swap(triangles[t + 1], triangles[t + 2]);
}
