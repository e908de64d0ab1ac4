#pragma once

#include "exchange/fbx/FbxElement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fbx {

// How a layer element's entries map onto the mesh, by the FBX SDK's numbers.
enum MappingMode { MappingNone = 0, ByControlPoint = 1, ByPolygonVertex = 2, ByPolygon = 3, ByEdge = 4, AllSame = 5 };
// How entries are found: directly by position, or through the index array. Others: -1.
enum ReferenceMode { ReferenceUnknown = -1, Direct = 0, IndexToDirect = 2 };

// One layer element of a mesh (UV, normal, tangent or material): the data array (absent for
// materials, whose "Materials" array is the index array) and the index array.
struct LayerElement
{
    MappingMode mapping = MappingNone;
    ReferenceMode reference = ReferenceUnknown;
    const RealArray* direct = nullptr;
    const IntegerArray* index = nullptr;
};

// A "Geometry" object of class "Mesh". Its arrays live in the scene's document.
class Mesh
{
public:
    std::int64_t id = 0;
    // x, y, z per control point.
    const RealArray* controlPoints = nullptr;
    // Control-point indices corner by corner; the last corner of a polygon is stored as -1 - index.
    const IntegerArray* polygonVertices = nullptr;
    // Start of each polygon in polygonVertices, plus the end.
    std::vector<std::size_t> polygonStarts;

    // Element 0 of each kind; null when the mesh has none.
    const LayerElement* uv() const { return m_uv.direct ? &m_uv : nullptr; }
    const LayerElement* normal() const { return m_normal.direct ? &m_normal : nullptr; }
    const LayerElement* tangent() const { return m_tangent.direct ? &m_tangent : nullptr; }
    int materialLayerCount() const { return static_cast<int>(m_materials.size()); }
    const LayerElement* material() const { return m_materials.empty() ? nullptr : &m_materials.front(); }

    std::size_t polygonCount() const { return polygonStarts.empty() ? 0 : polygonStarts.size() - 1; }
    std::size_t polygonSize(std::size_t polygon) const { return polygonStarts[polygon + 1] - polygonStarts[polygon]; }
    // The control point of a corner, as stored (callers check it against the control points).
    std::int64_t polygonVertex(std::size_t polygon, std::size_t corner) const
    {
        const std::int64_t value = (*polygonVertices)[polygonStarts[polygon] + corner];
        return value < 0 ? -1 - value : value;
    }
    std::size_t controlPointCount() const { return controlPoints->size() / 3; }

private:
    friend class SceneBuilder;
    LayerElement m_uv, m_normal, m_tangent;
    std::vector<LayerElement> m_materials;
};

// A "Model" object below the root: its name (UTF-8, without the class), its local transform
// as stored, and its mesh when its node attribute is one.
struct Node
{
    std::int64_t id = 0;
    std::string name;
    std::array<double, 3> translation{0, 0, 0};
    std::array<double, 3> rotation{0, 0, 0};
    std::array<double, 3> scaling{1, 1, 1};
    const Mesh* mesh = nullptr;
};

// What an import needs of a file: the root's child nodes in connection order and their meshes.
class Scene
{
public:
    const std::vector<Node>& rootChildren() const { return m_rootChildren; }
    // Every mesh that a root child shows, each once, in the order first met.
    const std::vector<std::unique_ptr<Mesh>>& meshes() const { return m_meshes; }

private:
    friend class SceneBuilder;
    friend void buildScene(Document document, Scene& scene);
    Document m_document;
    std::vector<Node> m_rootChildren;
    std::vector<std::unique_ptr<Mesh>> m_meshes;
};

// Builds the scene of a document (which the scene keeps). Throws FormatError.
void buildScene(Document document, Scene& scene);

// The name part of an object name, "Name\0\1Class" (binary) or "Class::Name" (text).
std::string objectNamePart(const std::string& stored);

} // namespace fbx
