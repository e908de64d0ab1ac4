#pragma once

#include "exchange/support/FbxTestWriter.h"

#include <array>
#include <optional>

// Scenes for the FBX tests: geometry, models, attributes and their connections, made into the
// node tree that FbxTestWriter writes in each encoding.
namespace fbxw {

using Vec3 = std::array<double, 3>;

struct Layer
{
    std::string mapping = "ByPolygonVertex";
    std::string reference = "Direct";
    std::vector<double> direct;
    std::vector<std::int64_t> index;
    bool withData = true;
    int layerIndex = 0;
};

struct MaterialLayer
{
    std::string mapping = "ByPolygon";
    std::vector<std::int64_t> indices;
    int layerIndex = 0;
};

struct MeshData
{
    std::vector<double> vertices;
    // Control-point indices, the last of each polygon stored as -1 - index.
    std::vector<std::int64_t> polygons;
    std::vector<Layer> uvs, normals, tangents;
    std::vector<MaterialLayer> materials;
};

struct Transform
{
    std::optional<Vec3> translation, rotation, scaling;
};

class TestScene
{
public:
    std::int64_t addMesh(const MeshData& mesh);
    // A NodeAttribute object ("Camera", "Light", "Null", ...).
    std::int64_t addAttribute(const std::string& klass);
    // A model with its attribute (0: none) under a parent (0: the root).
    std::int64_t addModel(const std::string& name, std::int64_t attribute, const Transform& transform = {},
                          std::int64_t parent = 0);
    void connect(std::int64_t child, std::int64_t parent);
    // Values of the "FbxNode" template that models without their own take.
    void setModelTemplate(const Transform& transform) { m_template = transform; }

    std::vector<Node> nodes() const;
    QByteArray file(Format format) const { return write(nodes(), format); }

private:
    std::int64_t m_nextId = 1000;
    std::vector<Node> m_objects;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_connections;
    std::optional<Transform> m_template;
};

// Polygons of any sizes as FBX stores them.
std::vector<std::int64_t> polygonIndices(const std::vector<std::vector<std::int64_t>>& polygons);

// A cube of side 100 around the origin: 12 triangles, normals and tangents per face (by
// polygon vertex, direct), UVs by polygon vertex through an index array.
MeshData cubeMesh();
// One triangle with UV, normal and tangent layers, offset by `shift`.
MeshData triangleMesh(double shift = 0);
// `count` separate triangles (3 control points each), all layers present.
MeshData triangles(std::size_t count);

} // namespace fbxw
