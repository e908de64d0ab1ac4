#include "exchange/FbxModelConverter.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/storage/EmbedFile.h"
#include "exchange/FbxNodeName.h"
#include "exchange/GrowingDataStream.h"
#include "exchange/LoadFbxScene.h"
#include "exchange/VellConvertException.h"
#include "exchange/VertexWelder.h"
#include "exchange/fbx/FbxScene.h"
#include "foundation/Digest.h"
#include "foundation/Log.h"
#include "foundation/UniqueNames.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace {

const char kLoadFailure[] = "load fbx file fail";
const char kGroup[] = "General";
constexpr std::size_t kMaxVertices = 65535;

const QString kNotEditableMesh = QString::fromUtf8(" 节点的模型数据不是可编辑网格，请转化成可编辑网格再导入。");
const QString kNoUv = QString::fromUtf8(" 节点的模型数据缺少纹理坐标(UV)。");
const QString kNoTangent = QString::fromUtf8(" 节点的模型数据缺少切线。");
const QString kTooManyVertices = QString::fromUtf8(" 节点的模型的顶点数超过65535。");

// A file whose content contradicts itself (an index outside its array, a number no float
// holds) or that holds nothing to import.
class Damaged : public std::exception
{
public:
    explicit Damaged(const char* what) : m_what(what) {}
    const char* what() const noexcept override { return m_what; }

private:
    const char* m_what;
};

std::size_t checkedIndex(std::int64_t index, std::size_t count, const char* what)
{
    if (index < 0 || static_cast<std::uint64_t>(index) >= count)
        throw Damaged(what);
    return static_cast<std::size_t>(index);
}

std::int64_t indexEntry(const fbx::LayerElement& layer, std::size_t position, const char* what)
{
    if (!layer.index)
        throw Damaged(what);
    return (*layer.index)[checkedIndex(static_cast<std::int64_t>(position), layer.index->size(), what)];
}

// The floats of an array, checked once: every value must fit a float.
std::vector<float> floatsOf(const fbx::RealArray& values)
{
    std::vector<float> floats(values.size());
    // An infinite float (the values read were finite) has an exponent of all ones, which
    // carries into the sign bit when one is added to it.
    std::uint32_t carries = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        floats[i] = static_cast<float>(values[i]);
        std::uint32_t bits;
        std::memcpy(&bits, &floats[i], sizeof bits);
        carries |= (bits & 0x7f800000u) + 0x00800000u;
    }
    if (carries >> 31)
        throw Damaged("a number beyond the range of a float");
    return floats;
}

// A placement as the part list keeps it, in floats; a value that no float holds is damage,
// which would otherwise be saved with the model as an infinity.
Ogre::Vector3 placementOf(const std::array<double, 3>& values, double scale)
{
    Ogre::Vector3 placement;
    for (std::size_t i = 0; i < 3; ++i) {
        const double value = values[i] * scale;
        if (std::fabs(value) > std::numeric_limits<float>::max())
            throw Damaged("a placement beyond the range of a float");
        placement[i] = static_cast<float>(value);
    }
    return placement;
}

// Reads one layer element's entries, its mapping and reference resolved once per mesh.
// Mappings it does not read leave the value zero.
class LayerReader
{
public:
    LayerReader(const fbx::LayerElement* layer, std::size_t width, bool readsControlPoints, const char* what)
        : m_width(width), m_what(what)
    {
        if (!layer || (layer->reference != fbx::Direct && layer->reference != fbx::IndexToDirect))
            return;
        m_byCorner = layer->mapping == fbx::ByPolygonVertex;
        if (!m_byCorner && !(readsControlPoints && layer->mapping == fbx::ByControlPoint))
            return;
        m_indexed = layer->reference == fbx::IndexToDirect;
        m_index = layer->index;
        m_values = floatsOf(*layer->direct);
        m_entries = m_values.size() / width;
        m_active = true;
    }

    void read(std::size_t controlPoint, std::size_t corner, float* out) const
    {
        if (!m_active)
            return;
        const std::size_t position = m_byCorner ? corner : controlPoint;
        std::int64_t entry = static_cast<std::int64_t>(position);
        if (m_indexed) {
            if (!m_index || position >= m_index->size())
                throw Damaged(m_what);
            entry = (*m_index)[position];
        }
        const std::size_t at = checkedIndex(entry, m_entries, m_what);
        std::memcpy(out, m_values.data() + at * m_width, m_width * sizeof(float));
    }

private:
    std::size_t m_width;
    const char* m_what;
    bool m_active = false;
    bool m_byCorner = false;
    bool m_indexed = false;
    const fbx::IntegerArray* m_index = nullptr;
    std::vector<float> m_values;
    std::size_t m_entries = 0;
};

// Material index per polygon: entry k of the only material layer, unless that maps all-same.
std::int64_t materialOf(const fbx::Mesh& mesh, std::size_t polygon)
{
    const fbx::LayerElement* material = mesh.material();
    if (mesh.materialLayerCount() != 1 || material->mapping == fbx::AllSame)
        return 0;
    const std::int64_t index = indexEntry(*material, polygon, "a polygon without its material index");
    if (index < 0)
        throw Damaged("a negative material index");
    return index;
}

// Whether every polygon from `first` on is a triangle.
bool allTriangles(const fbx::Mesh& mesh, std::size_t first)
{
    for (std::size_t polygon = first; polygon < mesh.polygonCount(); ++polygon)
        if (mesh.polygonSize(polygon) != 3)
            return false;
    return true;
}

// Welds the mesh's corners into vertices and lists them per material. Returns the reason
// the mesh is refused (a text starting with a blank), or empty. Throws Damaged.
QString convertVertices(const fbx::Mesh& mesh, std::vector<MeshVertex>& vertices,
                        FbxModelConverter::IndexLists& indexLists)
{
    const std::vector<float> points = floatsOf(*mesh.controlPoints);
    const std::size_t pointCount = mesh.controlPointCount();
    const LayerReader uv(mesh.uv(), 2, true, "a texture coordinate index outside its array");
    const LayerReader normal(mesh.normal(), 3, false, "a normal index outside its array");
    const LayerReader tangent(mesh.tangent(), 3, false, "a tangent index outside its array");
    // Room for a vertex per control point, as smooth meshes have, up to the most a mesh may have.
    vertices.reserve(std::min(pointCount, kMaxVertices + 1));
    VertexWelder welder(vertices, pointCount);
    // Most corners of a control point repeat its vertex: comparing with the last one made
    // there spares the hash lookup. Equal vertices have one index either way.
    constexpr std::uint32_t kNone = ~0u;
    std::vector<std::uint32_t> lastVertexOfPoint(pointCount, kNone);
    std::size_t corner = 0;
    std::int64_t listMaterial = 0;
    std::vector<std::uint32_t>* indices = nullptr;
    for (std::size_t polygon = 0; polygon < mesh.polygonCount(); ++polygon) {
        if (mesh.polygonSize(polygon) != 3)
            return kNotEditableMesh;
        const std::int64_t material = materialOf(mesh, polygon);
        if (!indices || material != listMaterial) {
            indices = &indexLists[material];
            listMaterial = material;
        }
        for (std::size_t j = 0; j < 3; ++j, ++corner) {
            const std::size_t v = checkedIndex(mesh.polygonVertex(polygon, j), pointCount, "a control point index outside its array");
            MeshVertex vertex{};
            std::memcpy(vertex.position, points.data() + v * 3, sizeof vertex.position);
            if (!mesh.uv())
                return kNoUv;
            uv.read(v, corner, vertex.uv);
            normal.read(v, corner, vertex.normal);
            if (!mesh.tangent())
                return kNoTangent;
            tangent.read(v, corner, vertex.tangent);
            std::uint32_t& last = lastVertexOfPoint[v];
            if (last == kNone || !sameVertex(vertices[last], vertex))
                last = welder.indexOf(vertex);
            indices->push_back(last);
        }
        // Past the limit the mesh is refused: the vertices of the rest would only cost memory.
        if (vertices.size() > kMaxVertices)
            return allTriangles(mesh, polygon + 1) ? kTooManyVertices : kNotEditableMesh;
    }
    return QString();
}

// Removes a mesh from the engine when it goes out of scope, whichever way that happens.
class EngineMeshRemoval
{
public:
    explicit EngineMeshRemoval(std::string name) : m_name(std::move(name)) {}
    ~EngineMeshRemoval()
    {
        if (!m_name.empty())
            Ogre::MeshManager::getSingleton().remove(m_name, kGroup);
    }
    void keep() { m_name.clear(); }

private:
    std::string m_name;
};

} // namespace

FbxModelConverter::FbxModelConverter() = default;

FbxModelConverter::~FbxModelConverter() = default;

QByteArray FbxModelConverter::importFile(const QString& path, std::vector<MeshFile>& meshFiles)
{
    std::printf("\n\nFile: %s\n\n", path.toLocal8Bit().constData());
    fbx::Scene scene;
    if (!loadFbxScene(path, scene))
        throw VellConvertException(kLoadFailure);

    std::vector<MeshFile> files;
    std::vector<FbxObjectEntity*> parts;
    std::vector<std::size_t> partFiles;
    std::unordered_map<const fbx::Mesh*, std::size_t> fileOf;
    std::unordered_map<const fbx::Mesh*, QString> refusals;
    try {
        for (const fbx::Node& node : scene.rootChildren()) {
            // A mesh without polygons has nothing to show and nothing to refuse.
            if (!node.mesh || node.mesh->polygonCount() == 0)
                continue;
            const std::string name = sanitizeFbxNodeName(node.name);
            const QString warningName = QString::fromStdString(name);
            // A refused mesh is refused again, with a warning per node, without converting it twice.
            const auto refused = refusals.find(node.mesh);
            if (refused != refusals.end()) {
                warnings << warningName + refused->second;
                continue;
            }
            if (fileOf.find(node.mesh) == fileOf.end()) {
                std::printf("%s\n", name.c_str());
                std::vector<MeshVertex> vertices;
                IndexLists indexLists;
                const QString refusal = convertVertices(*node.mesh, vertices, indexLists);
                if (!refusal.isEmpty()) {
                    warnings << warningName + refusal;
                    refusals.emplace(node.mesh, refusal);
                    continue;
                }
                const Ogre::MeshPtr mesh = buildEngineMesh(*node.mesh, vertices, indexLists, name);
                EngineMeshRemoval removal(mesh->getName());
                files.emplace_back(QString(), meshBytes(mesh));
                fileOf.emplace(node.mesh, files.size() - 1);
            }
            auto* part = new FbxObjectEntity;
            parts.push_back(part);
            partFiles.push_back(fileOf.at(node.mesh));
            part->setPlacement(placementOf(node.translation, 0.001), placementOf(node.rotation, 1),
                               placementOf(node.scaling, 1));
            part->setObjectName(QString::fromUtf8(node.name.data(), static_cast<int>(node.name.size())));
        }
        if (parts.empty() && warnings.isEmpty())
            throw Damaged("no mesh below the root");
    } catch (const std::exception& error) {
        destroyParts(parts);
        writeLog("fbx import: %s: %s", path.toUtf8().constData(), error.what());
        throw VellConvertException(kLoadFailure);
    }
    // Each file is named by the MD5 of its bytes, which takes as long as all the rest of the
    // conversion when digested one file after the other.
    std::vector<const QByteArray*> bytes;
    for (const MeshFile& file : files)
        bytes.push_back(&file.second);
    const std::vector<QByteArray> digests = md5Each(bytes);
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i].first = embedFileNameOfDigest(digests[i], QString::fromLatin1(kMeshExtension));
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i]->setRefMesh(files[partFiles[i]].first);
    const QByteArray partList = partListBytes(parts);
    destroyParts(parts);
    meshFiles.insert(meshFiles.end(), files.begin(), files.end());
    return partList;
}

Ogre::MeshPtr FbxModelConverter::buildEngineMesh(const fbx::Mesh&, const std::vector<MeshVertex>& vertices,
                                                 const IndexLists& indexLists, const std::string&)
{
    // A name of its own per mesh: a mesh left behind by a failure never blocks the next one.
    const std::string name = "fbxmesh_" + nextUniqueName();
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, kGroup);
    EngineMeshRemoval removal(name);

    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    mesh->sharedVertexData = OGRE_NEW Ogre::VertexData();
    mesh->sharedVertexData->vertexCount = vertices.size();
    declareMeshVertex(*mesh->sharedVertexData->vertexDeclaration);
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer =
        buffers.createVertexBuffer(kMeshVertexSize, vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    mesh->sharedVertexData->vertexBufferBinding->setBinding(0, vertexBuffer);

    Ogre::AxisAlignedBox bounds;
    Ogre::HardwareBufferLockGuard lock(vertexBuffer, Ogre::HardwareBuffer::HBL_DISCARD);
    MeshVertex* written = static_cast<MeshVertex*>(lock.pData);
    for (MeshVertex vertex : vertices) {
        Ogre::Vector3 position(vertex.position);
        position *= 0.001f; // millimetres to metres
        Ogre::Vector3 normal(vertex.normal);
        Ogre::Vector3 tangent(vertex.tangent);
        normal.normalise();
        tangent.normalise();
        std::copy(position.ptr(), position.ptr() + 3, vertex.position);
        std::copy(normal.ptr(), normal.ptr() + 3, vertex.normal);
        std::copy(tangent.ptr(), tangent.ptr() + 3, vertex.tangent);
        bounds.merge(position);
        *written++ = vertex;
    }
    lock.unlock();

    for (const auto& list : indexLists) {
        if (list.second.empty())
            continue;
        std::vector<std::uint16_t> indices(list.second.begin(), list.second.end());
        Ogre::SubMesh* subMesh = mesh->createSubMesh();
        subMesh->useSharedVertices = true;
        Ogre::HardwareIndexBufferSharedPtr indexBuffer = buffers.createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
        indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), indices.data(), true);
        subMesh->indexData->indexBuffer = indexBuffer;
        subMesh->indexData->indexCount = indices.size();
        subMesh->indexData->indexStart = 0;
    }
    mesh->_setBounds(bounds, true);
    mesh->load();
    removal.keep();
    return mesh;
}

QByteArray FbxModelConverter::meshBytes(const Ogre::MeshPtr& mesh)
{
    // Room for the vertices and indices, so the stream need not grow while they are written.
    std::size_t size = 4096;
    if (mesh->sharedVertexData)
        size += mesh->sharedVertexData->vertexCount * kMeshVertexSize;
    for (const Ogre::SubMesh* subMesh : mesh->getSubMeshes())
        size += subMesh->indexData->indexCount * sizeof(std::uint16_t) + 256;
    auto stream = std::make_shared<GrowingDataStream>(size);
    Ogre::MeshSerializer().exportMesh(mesh.get(), stream, Ogre::Serializer::ENDIAN_NATIVE);
    return stream->bytes();
}
