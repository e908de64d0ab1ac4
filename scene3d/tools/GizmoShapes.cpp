/*
 * Builds the meshes of the 3D handles as plain vertex and index lists and wraps them in new
 * NativeMeshObjects. The mesh builders append to the lists they are given, so indices are always
 * counted from the vertices already there. Vertices are white throughout; the axis arrow alone
 * gets a colour here, set on its entity. Whoever receives a new object has to delete it.
 */
#include "scene3d/tools/GizmoShapes.h"

#include "foundation/geometry/PolylineBand.h"
#include "foundation/geometry/Triangulation.h"
#include "render/materials/EntityColour.h"
#include "render/meshes/TubeMeshGenerator.h"
#include "scene3d/scene/NativeMeshObject.h"

#include <OgreEntity.h>

namespace {
const uint32_t White = 0xFFFFFFFFu;

// Triangles come numbered from 0 for their own piece; first is where that piece starts in the
// shared vertex list. With first 7, triangle 0 1 2 becomes 7 8 9. Indices are 16 bits wide, so the
// sum must stay below 65536.
void appendOffset(std::vector<uint16_t>& indices, const TriangleList& triangles, size_t first)
{
    for (uint16_t i : triangles)
        indices.push_back(static_cast<uint16_t>(first + i));
}
} // namespace

Ogre::SceneNode* GizmoArrow(const Ogre::Vector3& axis, std::vector<NativeMeshObject*>* output, float shaftLength)
{
    std::vector<MeshBuildVertex> vertices;
    std::vector<uint16_t> indices;
    // Cone and shaft go into the same lists and form one mesh. The cone is shifted by the shaft's
    // length to sit on its end: with a shaft of 0.3 the tip ends at 0.5.
    TubeMeshGenerator(axis, 0.2f, 0.1f, 0.0f, 32, vertices, indices, true, false, axis * shaftLength);
    TubeMeshGenerator(axis, shaftLength, 0.03f, 0.03f, 8, vertices, indices, true, false, Ogre::Vector3::ZERO);
    setAllVertexColours(vertices, White);
    auto* object = new NativeMeshObject(vertices, indices);
    // The axis doubles as the colour, so X is red, Y green and Z blue. Callers wanting another
    // colour set it on the entity afterwards.
    setEntityColour(object->entity(), Ogre::ColourValue(axis.x, axis.y, axis.z, 1));
    if (output)
        output->push_back(object);
    return object->sceneNode();
}

void buildCubeHandleMesh(std::vector<MeshBuildVertex>& vertices, std::vector<uint16_t>& indices)
{
    using V = Ogre::Vector3;
    struct Face
    {
        V n, u, v;
    };
    // In each row u x v = n, which gives all six faces the same winding. Keep that when changing a
    // row, or its face will turn the other way.
    static const Face faces[] = {
        {V::UNIT_Z, V::UNIT_X, V::UNIT_Y},           {V::NEGATIVE_UNIT_Z, V::UNIT_X, V::NEGATIVE_UNIT_Y},
        {V::UNIT_Y, V::UNIT_X, V::NEGATIVE_UNIT_Z},  {V::NEGATIVE_UNIT_Y, V::UNIT_X, V::UNIT_Z},
        {V::UNIT_X, V::UNIT_Y, V::UNIT_Z},           {V::NEGATIVE_UNIT_X, V::UNIT_Y, V::NEGATIVE_UNIT_Z},
    };
    for (const Face& f : faces) {
        const auto b = static_cast<uint16_t>(vertices.size());
        // Neighbouring faces do not share corners, since each needs its own normal. Halving puts
        // the corners at 0.5 from the origin on each axis: n + u + v = (1, 1, 1) becomes (0.5,
        // 0.5, 0.5).
        for (const V& corner : {f.n + f.u + f.v, f.n + f.u - f.v, f.n - f.u - f.v, f.n - f.u + f.v})
            vertices.push_back({corner / 2, f.n, V::ZERO, White});
        indices.insert(indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)});
    }
}

NativeMeshObject* buildCubeHandle()
{
    std::vector<MeshBuildVertex> vertices;
    std::vector<uint16_t> indices;
    buildCubeHandleMesh(vertices, indices);
    return new NativeMeshObject(vertices, indices);
}

// Expects a and n to be unit vectors square to each other: b is their cross product and is not
// normalised, so anything else would skew or shrink the arrow.
void buildFlatArrowMesh(const Ogre::Vector3& a, const Ogre::Vector3& n, float h, float w, float s, float l,
                        float thickness, std::vector<MeshBuildVertex>& vertices, std::vector<uint16_t>& indices)
{
    const Ogre::Vector3 b = n.crossProduct(a);
    const std::vector<Vector2> outline = {{l + h, 0},  {l, -w / 2}, {l, -s / 2}, {0, -s / 2},
                                          {0, s / 2}, {l, s / 2},  {l, w / 2}};
    TriangleList triangles;
    std::vector<Ogre::Vector3> bandPoints, bandNormals;
    TriangleList band;
    // Both steps run before anything is appended, so a failure leaves the caller's lists as they
    // were.
    if (!triangulatePolygon(outline, triangles)
        || !buildPolylineBand(outline, bandPoints, bandNormals, band, 1.0f, false, false))
        return;
    auto inPlane = [&](float x, float y) { return a * x + b * y; };

    const size_t back = vertices.size();
    for (const Vector2& p : outline)
        vertices.push_back({inPlane(p.x, p.y) - n * (thickness / 2), -n, Ogre::Vector3::ZERO, White});
    appendOffset(indices, triangles, back);

    const size_t front = vertices.size();
    for (const Vector2& p : outline)
        vertices.push_back({inPlane(p.x, p.y) + n * (thickness / 2), n, Ogre::Vector3::ZERO, White});
    // The front repeats the back's triangles but faces the opposite way, so their winding is
    // reversed.
    TriangleList flipped = triangles;
    flipTriangleWinding(flipped);
    appendOffset(indices, flipped, front);

    // The side wall has its own vertices, because its normals lie in the arrow's plane while those
    // of the two faces stand along n.
    const size_t wall = vertices.size();
    flipTriangleWinding(band);
    for (size_t i = 0; i < bandPoints.size(); ++i) {
        const Ogre::Vector3& p = bandPoints[i];
        const Ogre::Vector3 normal = inPlane(bandNormals[i].x, bandNormals[i].y).normalisedCopy();
        // The band is built 1 high and scaled here: z 0 lands on the back face at -thickness / 2,
        // z 1 on the front at +thickness / 2.
        vertices.push_back({inPlane(p.x, p.y) + n * ((p.z - 0.5f) * thickness), normal, Ogre::Vector3::ZERO, White});
    }
    appendOffset(indices, band, wall);
}

NativeMeshObject* buildFlatArrow(const Ogre::Vector3& xAxis, const Ogre::Vector3& normal, float headLength,
                                 float headWidth, float shaftWidth, float shaftLength, float thickness)
{
    std::vector<MeshBuildVertex> vertices;
    std::vector<uint16_t> indices;
    buildFlatArrowMesh(xAxis, normal, headLength, headWidth, shaftWidth, shaftLength, thickness, vertices, indices);
    return new NativeMeshObject(vertices, indices);
}
