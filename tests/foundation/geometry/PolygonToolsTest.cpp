/*
 * Tests the upright band built along a polyline and the checks that keep a hand-drawn outline from
 * crossing itself. The band tests cover vertex sharing, winding, normals and the limit of 16-bit
 * indices, with results appended to lists the caller owns. The outline tests cover the two moments
 * an outline changes: adding a point after the last corner, and moving a corner that already
 * exists.
 */
#include "foundation/geometry/PolygonSimplicity.h"
#include "foundation/geometry/PolylineBand.h"

#include <gtest/gtest.h>

namespace {

// Counter-clockwise from the origin; the indices and normals expected below depend on this order.
const std::vector<Vector2> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

} // namespace

TEST(BuildPolylineBand, VertexAndIndexCounts)
{
    // Each segment takes 6 indices, and an open line has one segment fewer than corners. A smooth
    // band has 2 vertices per corner, a flat one 4 per corner even when open: 3 corners give 12
    // vertices for two segments.
    const struct {
        const char* what;
        std::vector<Vector2> corners;
        bool smooth, open;
        size_t positions, normals, indices;
    } cases[] = {
        {"closed smooth square", kSquare, true, false, 8, 8, 24},
        {"closed square", kSquare, false, false, 16, 16, 24},
        {"open polyline", {{0, 0}, {1, 0}, {1, 1}}, false, true, 12, 12, 12},
        {"open smooth polyline", {{0, 0}, {1, 0}, {1, 1}}, true, true, 6, 6, 12},
    };
    for (const auto& c : cases) {
        std::vector<Ogre::Vector3> positions, normals;
        TriangleList triangles;
        ASSERT_TRUE(buildPolylineBand(c.corners, positions, normals, triangles, 3, c.smooth, c.open));
        EXPECT_EQ(positions.size(), c.positions) << c.what;
        EXPECT_EQ(normals.size(), c.normals) << c.what;
        EXPECT_EQ(triangles.size(), c.indices) << c.what;
        for (std::uint16_t index : triangles)
            EXPECT_LT(index, positions.size()) << c.what;
    }
}

TEST(BuildPolylineBand, SmoothBandSharesCornerVerticesAfterExistingOnes)
{
    // Five vertices are already there, so corner k has its bottom at index 5 + 2k and its top at 6
    // + 2k. Indices that ignored the existing ones would point into another surface.
    std::vector<Ogre::Vector3> positions(5, Ogre::Vector3::ZERO);
    std::vector<Ogre::Vector3> normals(5, Ogre::Vector3::ZERO);
    TriangleList triangles;
    ASSERT_TRUE(buildPolylineBand(kSquare, positions, normals, triangles, 3, true, false));
    EXPECT_EQ(positions[5], Ogre::Vector3(0, 0, 0));
    EXPECT_EQ(positions[6], Ogre::Vector3(0, 0, 3));
    EXPECT_EQ(positions[7], Ogre::Vector3(1, 0, 0));
    // At the first corner the left normals of the closing and first edge meet: (1, 1)/sqrt 2.
    EXPECT_TRUE(normals[5].positionEquals(Ogre::Vector3(1, 1, 0).normalisedCopy(), 1e-6f));
    // The first segment's quad, and the last one closing back on the first corner.
    EXPECT_EQ(TriangleList(triangles.begin(), triangles.begin() + 6), (TriangleList{5, 6, 7, 6, 8, 7}));
    // Corner 3 owns 11 and 12, and the quad returns to 5 and 6, since 13 and 14 do not exist.
    EXPECT_EQ(TriangleList(triangles.end() - 6, triangles.end()), (TriangleList{11, 12, 5, 12, 6, 5}));
}

TEST(BuildPolylineBand, SegmentsOfAFlatBandHaveTheirOwnNormals)
{
    std::vector<Ogre::Vector3> positions, normals;
    TriangleList triangles;
    ASSERT_TRUE(buildPolylineBand({{0, 0}, {2, 0}, {2, 2}}, positions, normals, triangles, 1, false, true));
    // The first segment runs along +X, so its left normal is +Y. The second runs along +Y and
    // faces -X; the corner between them is not averaged.
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(normals[v], Ogre::Vector3(0, 1, 0));
    for (int v = 4; v < 8; ++v)
        EXPECT_EQ(normals[v], Ogre::Vector3(-1, 0, 0));
    EXPECT_EQ(positions[6], Ogre::Vector3(2, 2, 0));
}

TEST(BuildPolylineBand, RefusesBandsBeyondSixteenBitIndices)
{
    // The smooth square needs 8 more vertices, 65538 in all, so its last index would be 65537,
    // above the 16-bit maximum of 65535. The refusal must come before anything is appended.
    std::vector<Ogre::Vector3> positions(65530, Ogre::Vector3::ZERO);
    std::vector<Ogre::Vector3> normals;
    TriangleList triangles;
    EXPECT_FALSE(buildPolylineBand(kSquare, positions, normals, triangles, 1, true, false));
    EXPECT_EQ(positions.size(), 65530u);
    EXPECT_TRUE(normals.empty());
    EXPECT_TRUE(triangles.empty());
}

TEST(IsPolylinePointValid, Cases)
{
    // The corners are those placed so far and the point is the next one. Two edges are at stake:
    // from the last corner to the point, and from the point back to the first corner. From (6, 2)
    // the closing edge cuts the side x = 4 at y = 1.33.
    const std::vector<Vector2> corner = {{0, 0}, {4, 0}, {4, 4}};
    const std::vector<Vector2> tRoom = {{0, 0}, {6, 0}, {6, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
    const struct {
        const char* what;
        std::vector<Vector2> corners;
        Vector2 point;
        bool expected;
    } cases[] = {
        {"closing a square", corner, {0, 4}, true},
        {"closing edge crosses an edge", corner, {6, 2}, false},
        {"new edge crosses an edge", {{0, 0}, {4, 0}, {4, 4}, {2, 4}}, {2, -1}, false},
        // The new edge stops 0.05 short of the first edge: closer than 0.07 counts as crossing.
        {"new edge stops just short of an edge", {{0, 0}, {4, 0}, {4, 4}, {2, 4}}, {2, 0.05f}, false},
        {"new edge stops well short of an edge", {{0, 0}, {4, 0}, {4, 4}, {2, 4}}, {2, 0.2f}, true},
        {"fewer than two corners", {{0, 0}}, {1, 1}, true},
        // Its new edge lies on the line of the edge (6, 2)-(4, 2), well apart from it.
        {"T-shaped room closed in line with an edge", tRoom, {0, 2}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPolylinePointValid(c.corners, c.point), c.expected) << c.what;
}

TEST(IsPolygonCornerMoveValid, Cases)
{
    // The list already holds the moved corner, and the index says which one it is. In this
    // triangle every pair of edges shares a corner, so none can cross.
    EXPECT_TRUE(isPolygonCornerMoveValid({{0, 0}, {1, 0}, {5, 5}}, 2));
    EXPECT_TRUE(isPolygonCornerMoveValid(kSquare, 2));
    // Corner 2 of the square dragged past the opposite edge.
    EXPECT_FALSE(isPolygonCornerMoveValid({{0, 0}, {1, 0}, {-1, 0.5f}, {0, 1}}, 2));
    // A bow tie: the edges at corner 3 cross the edge from corner 1 to corner 2.
    EXPECT_FALSE(isPolygonCornerMoveValid({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 3));
    // A concave quadrilateral is fine.
    EXPECT_TRUE(isPolygonCornerMoveValid({{0, 0}, {1, 0}, {-0.5f, 2}, {0, 1}}, 2));
    // Valid indices end at 3 here, and one past them is refused.
    EXPECT_FALSE(isPolygonCornerMoveValid(kSquare, 4));
}
