#include "foundation/geometry/Triangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <utility>

namespace {

using Polygon = std::vector<Vector2>;

double signedArea(const Vector2& a, const Vector2& b, const Vector2& c)
{
    return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

double shoelaceArea(const Polygon& p)
{
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % p.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return 0.5 * sum;
}

// A triangulation of the polygon: n - 2 counter-clockwise triangles of positive area whose
// areas add up to the polygon's, each polygon edge used once in the polygon's
// counter-clockwise direction and every other edge once in each direction (no overlaps,
// no gaps).
void expectTriangulation(const Polygon& polygon, const TriangleList& triangles)
{
    const size_t n = polygon.size();
    ASSERT_EQ(triangles.size(), 3 * (n - 2));
    const bool ccw = shoelaceArea(polygon) > 0;
    double total = 0;
    std::map<std::pair<int, int>, int> edges;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const int i[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        for (int k : i)
            ASSERT_LT(k, static_cast<int>(n));
        const double area = signedArea(polygon[i[0]], polygon[i[1]], polygon[i[2]]);
        EXPECT_GT(area, 0) << "triangle " << t / 3 << ": " << i[0] << " " << i[1] << " " << i[2];
        total += area;
        for (int k = 0; k < 3; ++k)
            ++edges[{i[k], i[(k + 1) % 3]}];
    }
    const double expected = std::abs(shoelaceArea(polygon));
    EXPECT_NEAR(total, expected, 1e-4 * expected);
    for (const auto& [edge, count] : edges) {
        const auto [u, v] = edge;
        const bool forwardBoundary = ccw ? (u + 1) % int(n) == v : (v + 1) % int(n) == u;
        const bool backwardBoundary = ccw ? (v + 1) % int(n) == u : (u + 1) % int(n) == v;
        ASSERT_FALSE(backwardBoundary) << "edge " << u << "-" << v << " runs against the polygon";
        EXPECT_EQ(count, 1) << "edge " << u << "-" << v;
        if (!forwardBoundary) {
            EXPECT_EQ(edges.count({v, u}), 1u) << "diagonal " << u << "-" << v << " has no partner";
        }
    }
}

Polygon transformed(const Polygon& polygon, float degrees, const Vector2& shift)
{
    const Vector2 axis = Vector2::fromAngle(degrees);
    Polygon out;
    for (const Vector2& p : polygon)
        out.push_back(axis.fromLocal(p.x, p.y) + shift);
    return out;
}

Polygon reversed(Polygon polygon)
{
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

// Adds `count` corners spread along each edge, on the straight line between its ends.
Polygon withMidEdgeCorners(const Polygon& polygon, int count)
{
    Polygon out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        out.push_back(a);
        for (int k = 1; k <= count; ++k)
            out.push_back(a.lerp(b, float(k) / float(count + 1)));
    }
    return out;
}

// A zig-zag edge of teeth `depth` deep, closed by a straight bottom: every other corner reflex.
Polygon comb(int teeth, float depth)
{
    Polygon out;
    for (int i = 0; i <= 2 * teeth; ++i)
        out.push_back({0.01f * float(i), i % 2 ? depth : 0.0f});
    out.push_back({0.01f * float(2 * teeth), -1});
    out.push_back({0, -1});
    return out;
}

// `count` corners round a circle: each turns by less than a hundredth of a degree.
Polygon circle(int count, float radius)
{
    Polygon out;
    for (int i = 0; i < count; ++i)
        out.push_back(Vector2::fromAngle(360.0f * float(i) / float(count)) * radius);
    return out;
}

const Polygon kTRoom = {{0, 0}, {6, 0}, {6, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}};
const Polygon kZRoom = {{0, 0}, {6, 0}, {6, 2}, {4, 2}, {4, 4}, {-2, 4}, {-2, 2}, {0, 2}};

} // namespace

TEST(TriangulatePolygon, ConvexCounterClockwiseIsFannedFromTheFirstCorner)
{
    const Polygon hexagon = {{2, 0}, {1, 1.7f}, {-1, 1.7f}, {-2, 0}, {-1, -1.7f}, {1, -1.7f}};
    TriangleList triangles;
    ASSERT_TRUE(triangulatePolygon(transformed(hexagon, 90, {0, 0}), triangles));
    EXPECT_EQ(triangles, (TriangleList{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}));
}

TEST(TriangulatePolygon, ConvexClockwiseIsFannedFromTheLastCorner)
{
    const Polygon square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    TriangleList triangles;
    ASSERT_TRUE(triangulatePolygon(square, triangles));
    EXPECT_EQ(triangles, (TriangleList{3, 2, 1, 3, 1, 0}));
}

TEST(TriangulatePolygon, AppendsToTheGivenList)
{
    TriangleList triangles{7, 8, 9};
    ASSERT_TRUE(triangulatePolygon({{0, 0}, {1, 0}, {0, 1}}, triangles));
    EXPECT_EQ(triangles, (TriangleList{7, 8, 9, 0, 1, 2}));
}

TEST(TriangulatePolygon, Rooms)
{
    const struct {
        const char* what;
        Polygon polygon;
    } cases[] = {
        {"T", kTRoom},
        {"T clockwise", reversed(kTRoom)},
        {"Z", kZRoom},
        {"Z turned, corners mid-edge", transformed(withMidEdgeCorners(kZRoom, 1), 33, {12.5f, -7.25f})},
        {"Z turned, two corners per edge", transformed(withMidEdgeCorners(kZRoom, 2), 201, {-3, 40})},
        {"Z turned clockwise, corners mid-edge", reversed(transformed(withMidEdgeCorners(kZRoom, 1), 77, {1, 1}))},
        {"T turned, corners mid-edge", transformed(withMidEdgeCorners(kTRoom, 3), 12, {0, 0})},
        {"square with corners mid-edge", withMidEdgeCorners({{0, 0}, {3, 0}, {3, 3}, {0, 3}}, 2)},
        {"triangle with a corner mid-edge", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"U", {{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"comb", comb(500, 1)},
        {"comb turned clockwise", reversed(transformed(comb(500, 1), 90, {3, 3}))},
        {"circle of nearly straight corners", circle(40000, 10)},
        // Corners on one level and on one line: a sweep from the top down must still take
        // them in an order that keeps every diagonal inside.
        {"level edges, one continued by a corner", {{3, 4}, {2, 4}, {3, 0}, {0, 1}, {2, 3}, {1, 3}, {1, 6}, {5, 4}}},
        {"circle with a dent", [] {
             Polygon p = circle(4000, 10);
             p[1000] = p[1000] * 0.5f;
             return p;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TriangleList triangles;
        ASSERT_TRUE(triangulatePolygon(c.polygon, triangles));
        expectTriangulation(c.polygon, triangles);
    }
}

TEST(TriangulatePolygon, ThreeCornersAreOneTriangleEvenWhenNearlyFlat)
{
    const Polygon cases[] = {
        {{0, 0}, {1, 1e-4f}, {2, 0}},
        {{2, 0}, {1, 1e-4f}, {0, 0}},
        {{0, 0}, {1, -1e-6f}, {2, 0}},
        {{0, 0}, {1, 0}, {2, 0}},
    };
    for (const Polygon& polygon : cases) {
        TriangleList triangles;
        EXPECT_TRUE(triangulatePolygon(polygon, triangles));
        EXPECT_EQ(triangles.size(), 3u);
    }
}

TEST(TriangulatePolygon, OutlinesThatBoundNoPolygonGiveNothing)
{
    const float nan = std::nanf("");
    const struct {
        const char* what;
        Polygon polygon;
    } cases[] = {
        {"two corners", {{0, 0}, {1, 0}}},
        {"a figure of eight", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
        {"a comb whose last tooth crosses the first", [] {
             Polygon p = comb(50, 1);
             p.back() = {0.5f, 2};
             return p;
         }()},
        {"two rooms drawn in one stroke that meet at a corner", {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}}},
        {"all on one line", {{0, 0}, {1, 1}, {3, 3}, {2, 2}}},
        {"a corner not a number", {{0, 0}, {1, 0}, {nan, 1}, {0, 1}, {-1, 0.5f}}},
        {"a corner at infinity", {{0, 0}, {1, 0}, {1, INFINITY}, {0, 1}, {-1, 0.5f}}},
    };
    for (const auto& c : cases) {
        TriangleList triangles{7, 8, 9};
        EXPECT_FALSE(triangulatePolygon(c.polygon, triangles)) << c.what;
        EXPECT_EQ(triangles, (TriangleList{7, 8, 9})) << c.what;
    }
}

// Star-shaped polygons with random radii: many reflex corners, turned and moved, in both
// orientations, with and without extra corners on their straight edges.
TEST(TriangulatePolygon, RandomSimplePolygons)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> cornerCount(3, 40);
        std::uniform_real_distribution<float> radius(0.3f, 6.0f);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const int n = cornerCount(random);
        std::vector<float> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(360.0f * (float(i) + 0.1f + 0.8f * unit(random)) / float(n));
        Polygon star;
        for (float a : angles)
            star.push_back(Vector2::fromAngle(a) * radius(random));
        const int midEdge = seed % 3;
        Polygon polygon = transformed(withMidEdgeCorners(star, midEdge), 360 * unit(random),
                                      {20 * unit(random) - 10, 20 * unit(random) - 10});
        if (seed % 2)
            polygon = reversed(polygon);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << polygon.size() << " corners");
        TriangleList triangles;
        ASSERT_TRUE(triangulatePolygon(polygon, triangles));
        expectTriangulation(polygon, triangles);
    }
}

// Which corners make a simple polygon, told apart without the triangulation: no two edges meet
// but neighbours at their shared corner, exactly, on corners with integer coordinates.
bool isSimpleOnGrid(const Polygon& p)
{
    const auto side = [](const Vector2& a, const Vector2& b, const Vector2& c) {
        const double s = signedArea(a, b, c);
        return (s > 0) - (s < 0);
    };
    const auto within = [](const Vector2& a, const Vector2& b, const Vector2& c) {
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y
            && c.y <= std::max(a.y, b.y);
    };
    const auto meet = [&](const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
        const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
        return (s1 * s2 < 0 && s3 * s4 < 0) || (s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d))
            || (s3 == 0 && within(c, d, a)) || (s4 == 0 && within(c, d, b));
    };
    // Two edges that share a corner s overlap when their other ends u and v lie in line with it
    // on one side of it.
    const auto fold = [&](const Vector2& u, const Vector2& s, const Vector2& v) {
        return side(u, s, v) == 0 && (within(s, u, v) || within(s, v, u));
    };
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const Vector2 &a = p[i], &b = p[(i + 1) % n], &c = p[j], &d = p[(j + 1) % n];
            if (j == i + 1 ? fold(a, b, d) : i == 0 && j == n - 1 ? fold(b, a, c) : meet(a, b, c, d))
                return false;
        }
    }
    return true;
}

// Corners on a coarse grid, the crossings undone one by one: outlines full of level edges,
// corners in line and corners that touch edges, as drawn rooms have. Each is cut into triangles
// exactly when it is simple.
TEST(TriangulatePolygon, RandomOutlinesOnACoarseGrid)
{
    int simple = 0;
    for (unsigned seed = 1; seed <= 5000; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> at(0, seed % 4 ? 6 : 20);
        const size_t n = 4 + seed % 40;
        Polygon polygon;
        for (size_t i = 0; i < n; ++i)
            polygon.push_back({float(at(random)), float(at(random))});
        for (bool crossed = true; crossed;) {
            crossed = false;
            for (size_t i = 0; i < n && !crossed; ++i) {
                for (size_t j = i + 2; j < n && !crossed; ++j) {
                    const Vector2 &a = polygon[i], &b = polygon[i + 1], &c = polygon[j], &d = polygon[(j + 1) % n];
                    if (!(i == 0 && j == n - 1) && signedArea(a, b, c) * signedArea(a, b, d) < 0
                        && signedArea(c, d, a) * signedArea(c, d, b) < 0) {
                        std::reverse(polygon.begin() + i + 1, polygon.begin() + j + 1);
                        crossed = true;
                    }
                }
            }
        }
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        TriangleList triangles;
        const bool cut = triangulatePolygon(polygon, triangles);
        ASSERT_EQ(cut, isSimpleOnGrid(polygon));
        if (cut) {
            ++simple;
            expectTriangulation(polygon, triangles);
        } else {
            EXPECT_TRUE(triangles.empty());
        }
    }
    EXPECT_GT(simple, 300);
}

// Rooms drawn at any angle: corners in the middle of a straight edge come out a hair to
// either side of the line once turned, and must still count as straight.
TEST(TriangulatePolygon, RoomsTurnedAtRandomAngles)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 200; ++round) {
        const Polygon& room = round % 2 ? kZRoom : kTRoom;
        Polygon polygon = transformed(withMidEdgeCorners(room, 1 + round % 3), 360 * unit(random),
                                      {100 * unit(random) - 50, 100 * unit(random) - 50});
        if (round % 4 >= 2)
            polygon = reversed(polygon);
        SCOPED_TRACE(::testing::Message() << "round " << round);
        TriangleList triangles;
        ASSERT_TRUE(triangulatePolygon(polygon, triangles));
        expectTriangulation(polygon, triangles);
    }
}

TEST(FlipTriangleWinding, SwapsSecondAndThirdIndex)
{
    TriangleList triangles{0, 1, 2, 0, 2, 3};
    flipTriangleWinding(triangles);
    EXPECT_EQ(triangles, (TriangleList{0, 2, 1, 0, 3, 2}));
}
