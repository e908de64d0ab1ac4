/*
 * Checks the gizmo mesh builders by reading the vertex and index lists they fill. The tube tests
 * cover counts, winding, reversed sides and the choice of reference axis; the cube, flat arrow and
 * colour packing tests follow. Winding is tested through one convention: ccwNormal gives the
 * counter-clockwise normal, so a face that is clockwise from outside has a negative dot product
 * with the outward direction.
 */
#include "foundation/geometry/Triangulation.h"
#include "render/meshes/MeshBuildVertex.h"
#include "render/meshes/TubeMeshGenerator.h"
#include "scene3d/tools/GizmoShapes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

using Ogre::Vector3;
using Vertices = std::vector<MeshBuildVertex>;
using Indices = std::vector<uint16_t>;

// The counter-clockwise normal of triangle t (right-handed): clockwise faces seen from
// outside have it pointing inwards.
Vector3 ccwNormal(const Vertices& v, const Indices& i, size_t t)
{
    const Vector3& a = v[i[3 * t]].position;
    // The result is not normalised: its length is twice the triangle's area, so a triangle of zero
    // area gives a zero vector with no usable sign.
    return (v[i[3 * t + 1]].position - a).crossProduct(v[i[3 * t + 2]].position - a);
}

Vector3 centroid(const Vertices& v, const Indices& i, size_t t)
{
    return (v[i[3 * t]].position + v[i[3 * t + 1]].position + v[i[3 * t + 2]].position) / 3;
}

struct TubeCase
{
    bool caps;
    float topRadius;
    int segments;
    size_t vertices;
    size_t triangles;
};

} // namespace

TEST(TubeMeshGeneratorTest, CountsForCapsConesAndNoSegments)
{
    // With caps, 8 segments give four rings of 8 plus two centres, 34 vertices, and 8 + 8 cap
    // triangles plus 16 for the sides, 32. A cone of 32 segments loses one cap: 97 vertices and 96
    // triangles.
    const TubeCase cases[] = {
        {true, 0.5f, 8, 4 * 8 + 2, 4 * 8},  // both caps: centre and rim each, side pairs
        {false, 0.5f, 8, 2 * 8, 2 * 8},     // open band
        {true, 0.0f, 32, 3 * 32 + 1, 3 * 32}, // cone: no top cap even with caps on
        {false, 0.0f, 5, 10, 10},
        {true, 0.5f, 0, 1, 0},               // only the top centre; never a triangle
        {false, 0.5f, -3, 0, 0},
    };
    for (const TubeCase& c : cases) {
        Vertices vertices;
        Indices indices;
        TubeMeshGenerator(Vector3::UNIT_Z, 1.0f, 0.5f, c.topRadius, c.segments, vertices, indices, c.caps, false,
                          Vector3::ZERO);
        EXPECT_EQ(vertices.size(), c.vertices) << c.segments << " caps " << c.caps << " top " << c.topRadius;
        EXPECT_EQ(indices.size(), 3 * c.triangles) << c.segments << " caps " << c.caps << " top " << c.topRadius;
        for (uint16_t index : indices)
            EXPECT_LT(index, vertices.size());
        for (const MeshBuildVertex& v : vertices)
            EXPECT_EQ(v.colour, 0xFFFF0000u);
    }
}

TEST(TubeMeshGeneratorTest, FacesAreClockwiseSeenFromOutside)
{
    // A cylinder and a cone along tilted axes, appended after existing vertices at an offset.
    for (const Vector3& axis : {Vector3(0, 0, 1), Vector3(1, 1, 0.3f).normalisedCopy(), Vector3(0, -1, 0)}) {
        for (float top : {0.4f, 0.0f}) {
            // Three vertices are already in the list, so the generator must start its indices at
            // 3; counted from 0 they would join faces to these unrelated entries.
            Vertices vertices(3);
            Indices indices;
            const Vector3 offset(2, -1, 0.5f);
            TubeMeshGenerator(axis, 2.0f, 0.4f, top, 12, vertices, indices, true, false, offset);
            // This point lies inside both convex solids, so the vector from it to a face's
            // centroid points out through that face.
            const Vector3 middle = offset + axis * 0.8f;
            for (size_t t = 0; t < indices.size() / 3; ++t)
                // A cone's side pairs each hold one triangle of zero area at the apex.
                if (ccwNormal(vertices, indices, t).length() > 1e-6f)
                    EXPECT_LT(ccwNormal(vertices, indices, t).dotProduct(centroid(vertices, indices, t) - middle), 0)
                    << "axis " << axis << " top " << top << " triangle " << t;
        }
    }
}

TEST(TubeMeshGeneratorTest, ReversedSidesFaceInwards)
{
    Vertices vertices;
    Indices indices;
    TubeMeshGenerator(Vector3::UNIT_X, 0.1f, 1.0f, 1.0f, 16, vertices, indices, false, true, Vector3::ZERO);
    for (size_t t = 0; t < indices.size() / 3; ++t) {
        Vector3 radial = centroid(vertices, indices, t);
        // Without the part along the axis, the centroid becomes the direction from the axis to the
        // face.
        radial.x = 0;
        EXPECT_GT(ccwNormal(vertices, indices, t).dotProduct(radial), 0) << t;
    }
}

TEST(TubeMeshGeneratorTest, NearVerticalAxesTakeXAsReference)
{
    struct Case
    {
        Vector3 axis;
        Vector3 firstRingDirection; // reference x axis, normalised
    };
    // The x and y part of this axis has length 0.14, which still counts as near vertical, while
    // 0.29 below does not. A reference almost parallel to the axis would give a cross product near
    // zero and an unreliable ring direction.
    const Vector3 steep = Vector3(0.1f, 0.1f, 1).normalisedCopy();
    const Vector3 flat = Vector3(0.3f, 0, 1).normalisedCopy(); // (x, y) length 0.29: Z reference
    const Case cases[] = {
        {Vector3::UNIT_Z, Vector3::UNIT_X.crossProduct(Vector3::UNIT_Z)},
        {steep, Vector3::UNIT_X.crossProduct(steep).normalisedCopy()},
        {flat, Vector3::UNIT_Z.crossProduct(flat).normalisedCopy()},
        {Vector3::UNIT_X, Vector3::UNIT_Y},
    };
    for (const Case& c : cases) {
        Vertices vertices;
        Indices indices;
        TubeMeshGenerator(c.axis, 1.0f, 2.0f, 2.0f, 4, vertices, indices, false, false, Vector3::ZERO);
        EXPECT_LT(vertices[0].position.distance(c.firstRingDirection * 2.0f), 1e-5f) << c.axis;
        // The ring runs clockwise seen from the axis tip.
        const Vector3 turn = vertices[0].position.crossProduct(vertices[2].position);
        // The dot product with the axis drops any difference in height between the two points. A
        // clockwise quarter turn at radius 2 gives about -4.
        EXPECT_LT(turn.dotProduct(c.axis), 0) << c.axis;
    }
}

TEST(CubeHandleTest, UnitCubeWoundClockwiseFromOutside)
{
    Vertices vertices;
    Indices indices;
    buildCubeHandleMesh(vertices, indices);
    // Each of the 6 faces has 4 vertices of its own, since corners shared between faces could not
    // carry separate normals; two triangles per face make 36 indices.
    ASSERT_EQ(vertices.size(), 24u);
    ASSERT_EQ(indices.size(), 36u);
    for (const MeshBuildVertex& v : vertices) {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(std::abs(v.position[axis]), 0.5f);
        // A value of 0.5 means the normal points out of the face on which the corner lies; an
        // inward normal would give -0.5.
        EXPECT_FLOAT_EQ(v.position.dotProduct(v.normal), 0.5f);
        EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    }
    for (size_t t = 0; t < 12; ++t) {
        const Vector3 n = ccwNormal(vertices, indices, t);
        EXPECT_LT(n.dotProduct(vertices[indices[3 * t]].normal), 0) << t;
    }
}

TEST(FlatArrowTest, FacesFollowTheTriangulationAndWallsFaceOutwards)
{
    const Vector3 a = Vector3::UNIT_Y;
    const Vector3 n = Vector3::UNIT_X;
    const float thickness = 0.05f;
    Vertices vertices;
    Indices indices;
    buildFlatArrowMesh(a, n, 0.15f, 0.1f, 0.05f, 0.2f, thickness, vertices, indices);

    // Corners as (along a, along b): the tip is at shaft 0.2 + head 0.15 = 0.35, and the
    // half-widths are 0.1 / 2 = 0.05 for the head and 0.05 / 2 = 0.025 for the shaft.
    const std::vector<Vector2> outline = {{0.35f, 0},    {0.2f, -0.05f}, {0.2f, -0.025f}, {0, -0.025f},
                                          {0, 0.025f}, {0.2f, 0.025f}, {0.2f, 0.05f}};
    TriangleList triangles;
    ASSERT_TRUE(triangulatePolygon(outline, triangles));
    ASSERT_EQ(vertices.size(), 7u + 7u + 7u * 4u);
    ASSERT_EQ(indices.size(), 2 * triangles.size() + 7u * 6u);

    // The back face keeps the triangulation's order, the front reverses it.
    const Indices back(indices.begin(), indices.begin() + triangles.size());
    EXPECT_EQ(back, Indices(triangles.begin(), triangles.end()));
    TriangleList flipped = triangles;
    flipTriangleWinding(flipped);
    for (size_t k = 0; k < flipped.size(); ++k)
        EXPECT_EQ(indices[triangles.size() + k], flipped[k] + 7);

    const Vector3 b = n.crossProduct(a);
    for (size_t k = 0; k < 7; ++k) {
        EXPECT_LT(vertices[k].position.distance(a * outline[k].x + b * outline[k].y - n * (thickness / 2)), 1e-6f);
        EXPECT_EQ(vertices[k].normal, -n);
        EXPECT_EQ(vertices[7 + k].normal, n);
    }
    // Every face, walls included, is clockwise seen from outside.
    for (size_t t = 0; t < indices.size() / 3; ++t) {
        const Vector3 outward = vertices[indices[3 * t]].normal;
        EXPECT_LT(ccwNormal(vertices, indices, t).dotProduct(outward), 0) << t;
    }
    // From 14 on come the wall vertices: their normals lie in the arrow's plane and they sit on
    // the back or front face, 0.025 from the middle.
    for (size_t k = 14; k < vertices.size(); ++k) {
        EXPECT_NEAR(vertices[k].normal.dotProduct(n), 0, 1e-6f);
        EXPECT_NEAR(std::abs(vertices[k].position.dotProduct(n)), thickness / 2, 1e-6f);
    }
}

TEST(MeshBuildVertexTest, ColourIsPackedBlueGreenRedAlpha)
{
    EXPECT_EQ(offsetof(MeshBuildVertex, colour), 36u);
    struct Case
    {
        float r, g, b, a;
        uint32_t packed;
    };
    // Channels scale by 255: 0.6 gives 153, which is 0x99.
    const Case cases[] = {
        {1, 0, 0, 1, 0xFFFF0000u},
        {0, 1, 0, 1, 0xFF00FF00u},
        {0, 0, 1, 0.5f, 0x7F0000FFu},  // 127.5 truncates
        {0, 0.6f, 1, 1, 0xFF0099FFu},
        {2, -1, 0, 0, 0x00FF0000u},    // clamped
    };
    for (const Case& c : cases) {
        const uint32_t packed = packGizmoColour(c.r, c.g, c.b, c.a);
        EXPECT_EQ(packed, c.packed) << c.r << " " << c.g << " " << c.b << " " << c.a;
        MeshBuildVertex vertex;
        vertex.colour = packed;
        unsigned char bytes[4];
        // Reading the bytes in memory order ties the packed value to a little-endian layout, with
        // the low byte first.
        std::memcpy(bytes, reinterpret_cast<const char*>(&vertex) + 36, 4);
        EXPECT_EQ(bytes[0], packed & 0xFF);      // blue first in memory
        EXPECT_EQ(bytes[3], packed >> 24);       // alpha last
    }
}
