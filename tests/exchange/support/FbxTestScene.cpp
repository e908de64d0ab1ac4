/*
 * Builds FBX object trees from plain vertex, layer and transform data, and generates the standard
 * meshes for the tests. The add methods turn their arguments into nodes at once and return an id,
 * which callers pass on as attribute or parent of a later model. Ids and connections collect in
 * the scene until nodes() arranges them as Definitions, Objects and Connections. The free
 * functions below only fill MeshData and know nothing of a scene.
 */
#include "exchange/support/FbxTestScene.h"

namespace fbxw {

namespace {

// The two names select the arrays of one kind of layer, such as "UV" and "UVIndex". Each array is
// optional: withData = false drops the data array, and an empty index drops the index array,
// whatever the reference mode says. That way a test can describe incomplete layers too.
Node layerNode(const char* kind, const Layer& layer, const char* dataName, const char* indexName)
{
    Node n = node(kind, {I(layer.layerIndex)},
                  {node("Version", {I(101)}), node("Name", {S("")}), node("MappingInformationType", {S(layer.mapping)}),
                   node("ReferenceInformationType", {S(layer.reference)})});
    if (layer.withData)
        n.add(node(dataName, {doubles(layer.direct)}));
    if (!layer.index.empty())
        n.add(node(indexName, {ints(layer.index)}));
    return n;
}

Node propertyNode(const char* name, const Vec3& value)
{
    return node("P", {S(name), S(name), S(""), S("A"), D(value[0]), D(value[1]), D(value[2])});
}

// An unset member writes no entry at all, which differs from writing zeros: only a missing entry
// leaves room for the template's value.
Node properties(const Transform& transform)
{
    Node p = node("Properties70");
    if (transform.translation)
        p.add(propertyNode("Lcl Translation", *transform.translation));
    if (transform.rotation)
        p.add(propertyNode("Lcl Rotation", *transform.rotation));
    if (transform.scaling)
        p.add(propertyNode("Lcl Scaling", *transform.scaling));
    return p;
}

} // namespace

// The geometry is stored unconnected; it joins the scene when its id is passed to addModel or
// connect.
std::int64_t TestScene::addMesh(const MeshData& mesh)
{
    // One counter serves meshes, attributes and models, so ids are unique across kinds and never
    // 0, which stands for the root.
    const std::int64_t id = m_nextId++;
    Node geometry = node("Geometry", {L(id), objectName("", "Geometry"), S("Mesh")});
    geometry.add(node("Vertices", {doubles(mesh.vertices)}));
    geometry.add(node("PolygonVertexIndex", {ints(mesh.polygons)}));
    geometry.add(node("GeometryVersion", {I(124)}));
    // Layer 0 lists every layer element as a pair of type and index. It is filled alongside the
    // elements and added after them. Two UV layers with layerIndex 0 and 1 give two entries of
    // type LayerElementUV, told apart by TypedIndex.
    Node layer0 = node("Layer", {I(0)}, {node("Version", {I(100)})});
    auto listLayer = [&](const char* type, int index) {
        layer0.add(node("LayerElement", {}, {node("Type", {S(type)}), node("TypedIndex", {I(index)})}));
    };
    for (const Layer& l : mesh.normals) {
        geometry.add(layerNode("LayerElementNormal", l, "Normals", "NormalsIndex"));
        listLayer("LayerElementNormal", l.layerIndex);
    }
    for (const Layer& l : mesh.tangents) {
        geometry.add(layerNode("LayerElementTangent", l, "Tangents", "TangentsIndex"));
        listLayer("LayerElementTangent", l.layerIndex);
    }
    for (const Layer& l : mesh.uvs) {
        geometry.add(layerNode("LayerElementUV", l, "UV", "UVIndex"));
        listLayer("LayerElementUV", l.layerIndex);
    }
    for (const MaterialLayer& m : mesh.materials) {
        geometry.add(node("LayerElementMaterial", {I(m.layerIndex)},
                          {node("Version", {I(101)}), node("Name", {S("")}), node("MappingInformationType", {S(m.mapping)}),
                           node("ReferenceInformationType", {S("IndexToDirect")}), node("Materials", {ints(m.indices)})}));
        listLayer("LayerElementMaterial", m.layerIndex);
    }
    geometry.add(std::move(layer0));
    m_objects.push_back(std::move(geometry));
    return id;
}

std::int64_t TestScene::addAttribute(const std::string& klass)
{
    const std::int64_t id = m_nextId++;
    m_objects.push_back(node("NodeAttribute", {L(id), objectName("", "NodeAttribute"), S(klass)},
                             {node("TypeFlags", {S(klass)})}));
    return id;
}

// Passing the same attribute to several models makes them share one geometry, since each call only
// adds another connection to it. The class is "Mesh" for any non-zero attribute, also for one made
// by addAttribute.
std::int64_t TestScene::addModel(const std::string& name, std::int64_t attribute, const Transform& transform,
                                 std::int64_t parent)
{
    const std::int64_t id = m_nextId++;
    m_objects.push_back(node("Model", {L(id), objectName(name, "Model"), S(attribute ? "Mesh" : "Null")},
                             {node("Version", {I(232)}), properties(transform)}));
    connect(id, parent);
    if (attribute)
        connect(attribute, id);
    return id;
}

void TestScene::connect(std::int64_t child, std::int64_t parent)
{
    m_connections.emplace_back(child, parent);
}

// Copies the collected objects and leaves the scene as it was, so one scene can be written in
// several formats, or extended and written again.
std::vector<Node> TestScene::nodes() const
{
    std::vector<Node> result;
    Node definitions = node("Definitions", {}, {node("Version", {I(100)})});
    if (m_template) {
        definitions.add(node("ObjectType", {S("Model")},
                             {node("Count", {I(1)}), node("PropertyTemplate", {S("FbxNode")}, {properties(*m_template)})}));
    }
    result.push_back(std::move(definitions));
    result.push_back(node("Objects", {}, m_objects));
    Node connections = node("Connections");
    // "OO" links object to object, with the child before the parent.
    for (const auto& c : m_connections)
        connections.add(node("C", {S("OO"), L(c.first), L(c.second)}));
    result.push_back(std::move(connections));
    return result;
}

// The negative last index marks where a polygon ends, and -1 - index keeps index 0
// distinguishable. {0, 2, 3} becomes 0, 2, -4, and a last index of 0 becomes -1. An empty polygon
// adds nothing.
std::vector<std::int64_t> polygonIndices(const std::vector<std::vector<std::int64_t>>& polygons)
{
    std::vector<std::int64_t> out;
    for (const auto& polygon : polygons)
        for (std::size_t i = 0; i < polygon.size(); ++i)
            out.push_back(i + 1 == polygon.size() ? -1 - polygon[i] : polygon[i]);
    return out;
}

MeshData cubeMesh()
{
    MeshData mesh;
    // The bits of the corner number choose the sides: 1 for x, 2 for y, 4 for z. Corner 5 has bits
    // 1 and 4, so it lies at (50, -50, 50).
    for (int i = 0; i < 8; ++i) {
        mesh.vertices.push_back(i & 1 ? 50 : -50);
        mesh.vertices.push_back(i & 2 ? 50 : -50);
        mesh.vertices.push_back(i & 4 ? 50 : -50);
    }
    // Each face as four corners, counter-clockwise seen from outside, with its normal and tangent.
    struct Face
    {
        std::int64_t corners[4];
        Vec3 normal, tangent;
    };
    const Face faces[6] = {{{0, 2, 3, 1}, {0, 0, -1}, {1, 0, 0}}, {{4, 5, 7, 6}, {0, 0, 1}, {1, 0, 0}},
                           {{0, 1, 5, 4}, {0, -1, 0}, {1, 0, 0}}, {{2, 6, 7, 3}, {0, 1, 0}, {-1, 0, 0}},
                           {{0, 4, 6, 2}, {-1, 0, 0}, {0, 1, 0}}, {{1, 3, 7, 5}, {1, 0, 0}, {0, -1, 0}}};
    Layer normals, tangents, uvs;
    uvs.reference = "IndexToDirect";
    // Four UV pairs serve all faces; the index array picks one for each polygon vertex.
    uvs.direct = {0, 0, 1, 0, 1, 1, 0, 1};
    std::vector<std::vector<std::int64_t>> polygons;
    for (const Face& face : faces) {
        // Splits a face along the diagonal from its first to its third corner, keeping the
        // winding. The first face, 0 2 3 1, gives the triangles 0 2 3 and 0 3 1.
        const int order[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& triangle : order) {
            polygons.push_back({face.corners[triangle[0]], face.corners[triangle[1]], face.corners[triangle[2]]});
            // Runs once per polygon vertex, in the order of the polygons, because the layers are
            // mapped by polygon vertex. The 36 passes give 108 normal components and 36 UV
            // indices.
            for (int corner : triangle) {
                normals.direct.insert(normals.direct.end(), face.normal.begin(), face.normal.end());
                tangents.direct.insert(tangents.direct.end(), face.tangent.begin(), face.tangent.end());
                uvs.index.push_back(corner);
            }
        }
    }
    mesh.polygons = polygonIndices(polygons);
    mesh.normals = {normals};
    mesh.tangents = {tangents};
    mesh.uvs = {uvs};
    return mesh;
}

MeshData triangles(std::size_t count)
{
    MeshData mesh;
    Layer normals, tangents, uvs;
    std::vector<std::vector<std::int64_t>> polygons;
    for (std::size_t t = 0; t < count; ++t) {
        // Lays the triangles out in rows of 1000, 10 units apart, so that none overlap. Triangle
        // 1234 starts at x = 2340, y = 10. The row number needs the integer division before the
        // scaling.
        const double x = static_cast<double>(t % 1000) * 10;
        const double y = static_cast<double>(t / 1000) * 10;
        mesh.vertices.insert(mesh.vertices.end(), {x, y, 0, x + 10, y, 0, x, y + 10, 0});
        // No control points are shared: triangle 1234 uses 3702, 3703 and 3704, stored as 3702,
        // 3703, -3705.
        const auto base = static_cast<std::int64_t>(3 * t);
        polygons.push_back({base, base + 1, base + 2});
        for (int corner = 0; corner < 3; ++corner) {
            normals.direct.insert(normals.direct.end(), {0, 0, 1});
            tangents.direct.insert(tangents.direct.end(), {1, 0, 0});
            uvs.direct.insert(uvs.direct.end(), {corner == 1 ? 1.0 : 0.0, corner == 2 ? 1.0 : 0.0});
        }
    }
    mesh.polygons = polygonIndices(polygons);
    mesh.normals = {normals};
    mesh.tangents = {tangents};
    mesh.uvs = {uvs};
    return mesh;
}

MeshData triangleMesh(double shift)
{
    MeshData mesh = triangles(1);
    // Stepping by three touches only the x values; a shift of 5 turns 0, 10, 0 into 5, 15, 5.
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 3)
        mesh.vertices[i] += shift;
    return mesh;
}

} // namespace fbxw
