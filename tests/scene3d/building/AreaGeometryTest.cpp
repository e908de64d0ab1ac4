/*
 * Checks how buildAreaGeometry turns a corner polygon into an indexed triangle mesh. Positions
 * come out relative to the first corner, while texture coordinates stay in plan units, so the two
 * differ by the origin. The triangles must face up for either corner order, and a refused call
 * must leave its output alone. The function is called directly, without an engine.
 */
#include "scene3d/building/AreaGeometry.h"

#include <gtest/gtest.h>

namespace {

// Twice the signed area of each triangle seen from +z.
std::vector<float> turns(const AreaGeometry& g)
{
    std::vector<float> out;
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const float* a = g.vertices[g.indices[i]].position;
        const float* b = g.vertices[g.indices[i + 1]].position;
        const float* c = g.vertices[g.indices[i + 2]].position;
        // For (0,0), (3,0), (3,4) this gives 3 * 4 - 0 * 3 = 12, positive because the turn is
        // counter-clockwise.
        out.push_back((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
    }
    return out;
}

TEST(AreaGeometryTest, ASquareRoomIsTwoTrianglesRelativeToItsFirstCorner)
{
    AreaGeometry g;
    ASSERT_TRUE(buildAreaGeometry({{1, 1}, {4, 1}, {4, 5}, {1, 5}}, g));
    EXPECT_EQ(g.origin, Vector2(1, 1));
    ASSERT_EQ(g.vertices.size(), 4u);
    const float expected[4][2] = {{0, 0}, {3, 0}, {3, 4}, {0, 4}};
    const float uv[4][2] = {{1, 1}, {4, 1}, {4, 5}, {1, 5}};
    for (int i = 0; i < 4; ++i) {
        const MeshVertex& v = g.vertices[i];
        EXPECT_EQ(v.position[0], expected[i][0]);
        EXPECT_EQ(v.position[1], expected[i][1]);
        EXPECT_EQ(v.position[2], 0);
        EXPECT_EQ(v.uv[0], uv[i][0]) << "texture at the absolute plan position";
        EXPECT_EQ(v.uv[1], uv[i][1]);
        EXPECT_EQ(v.normal[2], 1);
        EXPECT_EQ(v.tangent[0], 1);
    }
    EXPECT_EQ(g.indices.size(), 6u);
}

// Corners drawn clockwise must still give a floor facing up: a downward floor is culled.
TEST(AreaGeometryTest, TrianglesFaceUpWhateverTheCornerOrder)
{
    // One square counter-clockwise, the same square clockwise, then a clockwise L with an inward
    // corner at (2, 2).
    const std::vector<std::vector<Vector2>> polygons = {
        {{1, 1}, {4, 1}, {4, 5}, {1, 5}},
        {{1, 5}, {4, 5}, {4, 1}, {1, 1}},
        {{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}},
    };
    for (const auto& corners : polygons) {
        AreaGeometry g;
        ASSERT_TRUE(buildAreaGeometry(corners, g));
        // An empty index list would let the loop below pass without checking a triangle.
        ASSERT_FALSE(g.indices.empty());
        for (float t : turns(g))
            EXPECT_GT(t, 0);
    }
}

TEST(AreaGeometryTest, FewerThanThreeCornersLeaveTheGeometryAsItWas)
{
    AreaGeometry g;
    ASSERT_TRUE(buildAreaGeometry({{0, 0}, {1, 0}, {0, 1}}, g));
    // The corners start at (5, 5), so a call that wrote before checking the count would show in
    // the origin.
    EXPECT_FALSE(buildAreaGeometry({{5, 5}, {6, 5}}, g));
    EXPECT_FALSE(buildAreaGeometry({}, g));
    EXPECT_EQ(g.vertices.size(), 3u);
    EXPECT_EQ(g.origin, Vector2(0, 0));
}

} // namespace
