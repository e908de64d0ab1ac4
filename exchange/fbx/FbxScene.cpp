/*
 * Turns a parsed document into root nodes with transforms and meshes. buildScene moves the
 * document into the scene first, because the meshes point at arrays inside it instead of copying
 * them. SceneBuilder then indexes objects by id, collects the connections, and only after that
 * fills the nodes, creating a mesh when a node first needs it. The helpers above it read layers
 * and transforms, and may convert an array in place within the document.
 */
#include "exchange/fbx/FbxScene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace fbx {

namespace {

const char kLayerUv[] = "LayerElementUV";
const char kLayerNormal[] = "LayerElementNormal";
const char kLayerTangent[] = "LayerElementTangent";
const char kLayerMaterial[] = "LayerElementMaterial";

MappingMode mappingOf(const Element& layer)
{
    const Element* element = layer.child("MappingInformationType");
    const Property* text = element ? element->stringAt(0) : nullptr;
    if (!text)
        return MappingNone;
    const std::string& mode = text->text;
    if (mode == "ByControlPoint" || mode == "ByVertice" || mode == "ByVertex")
        return ByControlPoint;
    if (mode == "ByPolygonVertex")
        return ByPolygonVertex;
    if (mode == "ByPolygon")
        return ByPolygon;
    if (mode == "ByEdge")
        return ByEdge;
    if (mode == "AllSame")
        return AllSame;
    return MappingNone;
}

ReferenceMode referenceOf(const Element& layer)
{
    const Element* element = layer.child("ReferenceInformationType");
    const Property* text = element ? element->stringAt(0) : nullptr;
    if (!text)
        return ReferenceUnknown;
    if (text->text == "Direct")
        return Direct;
    // Both spellings mean a lookup through the index array, so they share one value.
    if (text->text == "IndexToDirect" || text->text == "Index")
        return IndexToDirect;
    return ReferenceUnknown;
}

// The array of a child element as reals; integer arrays (as text files may hold) are
// converted in place.
const RealArray* realsOf(Element* element)
{
    Property* array = element ? element->array() : nullptr;
    if (!array)
        return nullptr;
    // The new type marks the array as converted, so a later call returns it as it is instead of
    // filling it again from the emptied integers.
    if (array->type != 'f' && array->type != 'd') {
        array->reals.assign(array->integers.begin(), array->integers.end());
        array->integers = {};
        array->type = 'd';
    }
    return &array->reals;
}

const IntegerArray* integersOf(Element* element)
{
    Property* array = element ? element->array() : nullptr;
    if (!array)
        return nullptr;
    if (array->type == 'f' || array->type == 'd') {
        array->integers.reserve(array->reals.size());
        for (double value : array->reals) {
            // Runs before the cast, which is undefined for values outside 64 bits. A fraction such
            // as 2.5 differs from its truncation, NaN is unequal even to itself, and infinity
            // fails the size test.
            if (value != std::trunc(value) || std::fabs(value) > 9.0e18)
                throw FormatError("index array \"" + element->name + "\" holds a number that is no index");
            array->integers.push_back(static_cast<std::int64_t>(value));
        }
        array->reals = {};
        array->type = 'l';
    }
    return &array->integers;
}

// Same first-match rule as Element::child, but writable, since realsOf and integersOf may convert
// the array they find.
Element* mutableChild(Element& parent, std::string_view name)
{
    for (Element& child : parent.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

// A layer without an integer as its first value counts as index 0.
std::int64_t layerIndex(const Element& layer)
{
    const Property* index = layer.integerAt(0);
    return index ? index->integer : 0;
}

// Element 0 of a kind: the one with the lowest index; without its data array it is absent.
LayerElement readLayer(Element& geometry, const char* kind, const char* dataName, const char* indexName)
{
    Element* lowest = nullptr;
    // The strict comparison lets the earlier layer win a tie: of the indexes 1, 0, 0 in file
    // order, the second layer is taken.
    for (Element& child : geometry.children)
        if (child.name == kind && (!lowest || layerIndex(child) < layerIndex(*lowest)))
            lowest = &child;
    LayerElement layer;
    if (!lowest)
        return layer;
    layer.direct = realsOf(mutableChild(*lowest, dataName));
    // The layer goes back with its defaults, and its null data pointer makes the mesh report none
    // of that kind. A layer with a higher index is not tried instead.
    if (!layer.direct)
        return layer;
    layer.mapping = mappingOf(*lowest);
    layer.reference = referenceOf(*lowest);
    layer.index = integersOf(mutableChild(*lowest, indexName));
    return layer;
}

// Reads "Lcl Translation" and its siblings from a "Properties70" element.
void readTransform(const Element* properties, Node& node)
{
    if (!properties)
        return;
    for (const Element& p : properties->children) {
        const Property* name = p.name == "P" ? p.stringAt(0) : nullptr;
        // The three components are values 4 to 6, so an entry needs at least seven values before
        // they can be read.
        if (!name || p.properties.size() < 7)
            continue;
        std::array<double, 3>* target = name->text == "Lcl Translation" ? &node.translation
                                        : name->text == "Lcl Rotation"  ? &node.rotation
                                        : name->text == "Lcl Scaling"   ? &node.scaling
                                                                        : nullptr;
        if (!target)
            continue;
        std::array<double, 3> value;
        bool numbers = true;
        for (std::size_t i = 0; i < 3; ++i) {
            const Property& component = p.properties[4 + i];
            numbers = numbers && (component.isInteger() || component.isReal());
            value[i] = component.toDouble();
        }
        if (numbers)
            *target = value;
    }
}

// The "Properties70" of the "FbxNode" template of "Model" objects, or null.
const Element* modelTemplate(const Document& document)
{
    const Element* definitions = document.root.child("Definitions");
    if (!definitions)
        return nullptr;
    for (const Element& type : definitions->children) {
        const Property* typeName = type.name == "ObjectType" ? type.stringAt(0) : nullptr;
        if (!typeName || typeName->text != "Model")
            continue;
        for (const Element& candidate : type.children) {
            const Property* templateName = candidate.name == "PropertyTemplate" ? candidate.stringAt(0) : nullptr;
            // The first matching template decides: if it has no "Properties70" the result is null,
            // which readTransform takes as nothing to apply.
            if (templateName && templateName->text == "FbxNode")
                return candidate.child("Properties70");
        }
    }
    return nullptr;
}

} // namespace

// Fills one scene in a single build() call. Its maps hold plain pointers into the scene's document
// and meshes, so the object and child lists of the document must not grow or shrink while it
// works.
class SceneBuilder
{
public:
    explicit SceneBuilder(Scene& scene) : m_scene(scene) {}

    void build()
    {
        Document& document = m_scene.m_document;
        if (Element* objects = mutableChild(document.root, "Objects"))
            for (Element& object : objects->children)
                if (const Property* id = object.integerAt(0))
                    m_objects.emplace(id->integer, &object);

        std::vector<std::int64_t> rootModels;
        std::unordered_set<std::int64_t> seen;
        if (const Element* connections = document.root.child("Connections")) {
            for (const Element& c : connections->children) {
                const Property* kind = c.name == "C" ? c.stringAt(0) : nullptr;
                const Property* child = c.integerAt(1);
                const Property* parent = c.integerAt(2);
                if (!kind || kind->text != "OO" || !child || !parent)
                    continue;
                // Recorded for every parent, not only the root, because meshOf later looks up a
                // model's attributes here. Nodes wait until this loop is done, since a model's
                // link to its geometry may come after its link to the root.
                m_children[parent->integer].push_back(child->integer);
                // Parent id 0 stands for the root. The set is asked last, so it holds only
                // accepted models, and a repeated connection does not give a second node.
                if (parent->integer == 0 && isObject(child->integer, "Model") && seen.insert(child->integer).second)
                    rootModels.push_back(child->integer);
            }
        }

        const Element* defaults = modelTemplate(document);
        for (std::int64_t id : rootModels) {
            const Element& model = *m_objects.at(id);
            Node& node = m_scene.m_rootChildren.emplace_back();
            node.id = id;
            if (const Property* name = model.stringAt(1))
                node.name = objectNamePart(name->text);
            // The template goes first so that the model's own values replace it. If the template
            // scales by 2, 2, 2 and the model stores only a translation, the node keeps the
            // scaling of 2, 2, 2.
            readTransform(defaults, node);
            readTransform(model.child("Properties70"), node);
            node.mesh = meshOf(id);
        }
    }

private:
    bool isObject(std::int64_t id, std::string_view kind) const
    {
        const auto found = m_objects.find(id);
        return found != m_objects.end() && found->second->name == kind;
    }

    // The mesh of a model whose first connected attribute is a mesh geometry, else null.
    const Mesh* meshOf(std::int64_t modelId)
    {
        const auto children = m_children.find(modelId);
        if (children == m_children.end())
            return nullptr;
        for (std::int64_t childId : children->second) {
            // Other connected objects, such as child models, are passed over. The first geometry
            // or node attribute settles the answer, even when a mesh geometry follows it.
            if (!isObject(childId, "Geometry") && !isObject(childId, "NodeAttribute"))
                continue;
            Element& attribute = *m_objects.at(childId);
            const Property* type = attribute.stringAt(2);
            if (attribute.name != "Geometry" || !type || type->text != "Mesh")
                return nullptr;
            return mesh(childId, attribute);
        }
        return nullptr;
    }

    const Mesh* mesh(std::int64_t id, Element& geometry)
    {
        // Models that share a geometry share one Mesh, so its arrays are converted and its
        // polygons split only once.
        const auto known = m_meshes.find(id);
        if (known != m_meshes.end())
            return known->second;
        auto mesh = std::make_unique<Mesh>();
        mesh->id = id;
        // Stand in for missing arrays, so that controlPoints and polygonVertices are never null
        // and the counts come out as 0. Being static, they outlive the meshes that point to them.
        static const RealArray noReals;
        static const IntegerArray noIntegers;
        const RealArray* points = realsOf(mutableChild(geometry, "Vertices"));
        const IntegerArray* corners = integersOf(mutableChild(geometry, "PolygonVertexIndex"));
        mesh->controlPoints = points ? points : &noReals;
        mesh->polygonVertices = corners ? corners : &noIntegers;
        for (std::size_t i = 0; i < mesh->polygonVertices->size(); ++i) {
            // A polygon starts at the first corner and after each negative one. The corners 0, 1,
            // 2, -4, 4, 5, -7 give starts 0 and 4, and the end 7 added below makes sizes 4 and 3.
            // The list is empty only at i = 0, so i - 1 never goes below zero.
            if (mesh->polygonStarts.empty() || (*mesh->polygonVertices)[i - 1] < 0)
                mesh->polygonStarts.push_back(i);
        }
        // The closing end lets polygonSize subtract neighbouring entries for the last polygon too,
        // even if its final corner is not negative.
        if (!mesh->polygonStarts.empty())
            mesh->polygonStarts.push_back(mesh->polygonVertices->size());
        mesh->m_uv = readLayer(geometry, kLayerUv, "UV", "UVIndex");
        mesh->m_normal = readLayer(geometry, kLayerNormal, "Normals", "NormalsIndex");
        mesh->m_tangent = readLayer(geometry, kLayerTangent, "Tangents", "TangentsIndex");
        // Unlike the other kinds, all material layers with an index array are kept. Their data
        // pointer stays null.
        std::vector<std::pair<std::int64_t, LayerElement>> materials;
        for (Element& layer : geometry.children) {
            if (layer.name != kLayerMaterial)
                continue;
            LayerElement material;
            material.index = integersOf(mutableChild(layer, "Materials"));
            if (!material.index)
                continue;
            material.mapping = mappingOf(layer);
            material.reference = referenceOf(layer);
            materials.emplace_back(layerIndex(layer), material);
        }
        // Puts the lowest index in front, where Mesh::material() takes it; layers with equal
        // indexes stay in file order.
        std::stable_sort(materials.begin(), materials.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : materials)
            mesh->m_materials.push_back(entry.second);
        // Taken before the move empties the unique_ptr. The mesh itself stays where it is when the
        // scene's list grows, so nodes and the cache can hold this pointer.
        const Mesh* result = mesh.get();
        m_meshes.emplace(id, result);
        m_scene.m_meshes.push_back(std::move(mesh));
        return result;
    }

    Scene& m_scene;
    std::unordered_map<std::int64_t, Element*> m_objects;
    // Parent id to child ids, in connection order, which meshOf relies on to find the first
    // attribute.
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> m_children;
    std::unordered_map<std::int64_t, const Mesh*> m_meshes;
};

void buildScene(Document document, Scene& scene)
{
    // Clears what an earlier build left, so that no old nodes or meshes remain beside the new
    // document.
    scene = Scene();
    scene.m_document = std::move(document);
    SceneBuilder(scene).build();
}

std::string objectNamePart(const std::string& stored)
{
    // The length is given because the separator begins with a zero byte, which would end a plain C
    // string. "Cube\0\1Model" gives "Cube". Testing this form first keeps a "::" within a binary
    // name.
    const std::size_t binarySeparator = stored.find(std::string("\0\1", 2));
    if (binarySeparator != std::string::npos)
        return stored.substr(0, binarySeparator);
    // The first "::" ends the class, so "Model::a::b" gives "a::b".
    const std::size_t textSeparator = stored.find("::");
    if (textSeparator != std::string::npos)
        return stored.substr(textSeparator + 2);
    return stored;
}

} // namespace fbx
