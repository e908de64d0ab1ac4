// What the design check reads from a mesh file's chunks, without the vertices and indices, is
// what the engine's reader makes of every file the mesh check lets through: as many sub-meshes,
// the bytes of its vertex and index buffers, and the indices (and vertices they reach) that a
// part draws. Counts that run past the file's bytes count nothing, whatever they claim.
#include "render/EngineFixture.h"
#include "render/MeshBytes.h"
#include "render/TestMeshes.h"

#include "document/home/MeshFileCounts.h"
#include "foundation/Files.h"
#include "render/meshes/MeshFileCheck.h"

#include <OgreDataStream.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshSerializer.h>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

// Gives the engine what it needs to hold mesh data without a renderer, and supplies both sides of
// the comparison: bytes from the engine's writer, and counts taken from the buffers its reader
// fills.
class MeshFileCountsTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // This manager keeps vertex and index buffers in ordinary memory, so meshes can be built
        // and read with no render system. It is made after the base set-up and before the first
        // mesh.
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
    }
    void TearDown() override
    {
        // The meshes hold buffers that belong to the manager, so they go first, then the manager,
        // then the engine: the reverse of SetUp.
        Ogre::MeshManager::getSingleton().removeAll();
        buffers.reset();
        EngineFixture::TearDown();
    }

    // The bytes the engine's own writer makes of the mesh.
    static QByteArray written(const Ogre::MeshPtr& mesh)
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("written.mesh").toStdString();
        Ogre::MeshSerializer().exportMesh(mesh.get(), path);
        // The bytes are read before the function returns, because the temporary directory deletes
        // the file when it goes out of scope.
        return readFileBytes(QString::fromStdString(path));
    }

    // What the engine's reader makes of the bytes, counted from its buffers.
    static MeshFileCounts readByEngine(const QByteArray& bytes, const std::string& name)
    {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
        // The stream takes a pointer to writable memory, and calling data() on this copy detaches
        // it from the caller's bytes. The copy keeps ownership, so the stream is told not to free
        // the memory, and it must live until the import is done.
        QByteArray copy = bytes;
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(copy.data(), size_t(copy.size()), false, true));
        Ogre::MeshSerializer().importMesh(stream, mesh.get());
        const auto vertexBytes = [](const Ogre::VertexData* data) {
            std::size_t sum = 0;
            for (const auto& binding : data->vertexBufferBinding->getBindings())
                sum += binding.second->getSizeInBytes();
            return sum;
        };
        MeshFileCounts counts;
        counts.subMeshes = mesh->getNumSubMeshes();
        // Shared vertices are added once here, however many sub-meshes use them; own geometry is
        // added per sub-mesh in the loop.
        if (mesh->sharedVertexData)
            counts.dataBytes += vertexBytes(mesh->sharedVertexData);
        for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
            const std::size_t indices = sub->indexData->indexCount;
            counts.dataBytes += sub->indexData->indexBuffer->getSizeInBytes();
            const Ogre::VertexData* geometry = sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
            if (!sub->useSharedVertices)
                counts.dataBytes += vertexBytes(geometry);
            // A part reaches no more vertices than it has indices, and no more than its geometry
            // holds, so the smaller number is added. Six indices over four vertices give 6 + 4 =
            // 10; over forty vertices they give 6 + 6 = 12.
            counts.drawn += indices + std::min(indices, geometry->vertexCount);
        }
        return counts;
    }

    // Held by pointer so that TearDown can destroy it before the engine; a plain member would
    // still be alive when the base class shuts down.
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
};

// Two sub-meshes, each with a geometry of its own (positions and texture coordinates) and
// 32-bit indices: the second has more vertices than its indices reach.
Ogre::MeshPtr makeOwnGeometryMesh(const std::string& name)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    // Six indices against 4 and then 40 vertices make each side of the minimum in readByEngine
    // count once. The mesh comes to 80 + 800 vertex bytes and 2 * 24 index bytes, 928 in all, with
    // 10 + 12 = 22 drawn.
    for (std::size_t vertices : {4u, 40u}) {
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = false;
        sub->vertexData = new Ogre::VertexData;
        sub->vertexData->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        sub->vertexData->vertexDeclaration->addElement(0, 12, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
        sub->vertexData->vertexCount = vertices;
        // Five floats per vertex, three for the position and two for the texture coordinates,
        // match the 20-byte vertex size and the offset of 12 above.
        const std::vector<float> zeros(vertices * 5, 0.0f);
        // The last argument asks for a shadow copy, which lets the writer read back a buffer
        // created as write-only.
        auto vertexBuffer = buffers.createVertexBuffer(20, vertices, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        vertexBuffer->writeData(0, zeros.size() * sizeof(float), zeros.data(), true);
        sub->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);
        const std::vector<std::uint32_t> indices = {0, 1, 2, 1, 3, 2};
        sub->indexData->indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT, indices.size(),
                                                                Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        sub->indexData->indexBuffer->writeData(0, indices.size() * 4, indices.data(), true);
        sub->indexData->indexCount = indices.size();
        sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    }
    // The engine does not work out the bounds of a mesh built by hand, and the mesh check refuses
    // a file without bounds.
    mesh->_setBounds(Ogre::AxisAlignedBox(0, 0, 0, 1, 1, 1));
    mesh->load();
    return mesh;
}

bool sameCounts(const MeshFileCounts& a, const MeshFileCounts& b)
{
    return a.subMeshes == b.subMeshes && a.dataBytes == b.dataBytes && a.drawn == b.drawn;
}

std::string shown(const MeshFileCounts& c)
{
    return std::to_string(c.subMeshes) + " sub-meshes, " + std::to_string(c.dataBytes) + " bytes, "
           + std::to_string(c.drawn) + " drawn";
}

} // namespace

TEST_F(MeshFileCountsTest, WhatTheCheckLetsThroughIsCountedAsTheEngineReadsIt)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } meshes[] = {
        {"the engine's writer, shared geometry", written(makeTwoPartCube("cube", Ogre::RGN_DEFAULT, true))},
        {"the engine's writer, geometry of each sub-mesh's own", written(makeOwnGeometryMesh("own"))},
        {"written field by field", MeshBytes::of(MeshPlan())},
    };
    int read = 0;
    for (const auto& mesh : meshes) {
        SCOPED_TRACE(mesh.what);
        // The counts are promised to match for files that pass the check, so a fault ends the test
        // before anything is compared.
        ASSERT_EQ(meshFileFault(mesh.bytes), "");
        const MeshFileCounts counts = countMeshFile(mesh.bytes);
        // The manager keeps the meshes until TearDown, so each one read needs a name of its own.
        const MeshFileCounts engine = readByEngine(mesh.bytes, "read" + std::to_string(read++));
        // Without this, two sides that both counted nothing would agree and pass.
        EXPECT_GT(counts.drawn, 0u);
        EXPECT_TRUE(sameCounts(counts, engine)) << shown(counts) << " against the engine's " << shown(engine);
    }
}

TEST(MeshFileCounts, CountsThatRunPastTheBytesCountNothing)
{
    const struct {
        const char* what;
        std::function<void(MeshPlan&)> change;
    } cases[] = {
        {"more vertices declared than written", [](MeshPlan& p) { p.declaredVertices = 100000; }},
        {"more indices declared than written", [](MeshPlan& p) { p.declaredIndices = 600; }},
        {"a sub-mesh with neither shared nor own vertices", [](MeshPlan& p) { p.sharedFlag = 0; }},
        {"a mesh chunk running past the file", [](MeshPlan& p) { p.meshLengthChange = 100; }},
        {"a mesh chunk shorter than its content", [](MeshPlan& p) { p.meshLengthChange = -4; }},
        {"bytes after the mesh", [](MeshPlan& p) { p.trailing = QByteArray("\x00\x30", 2); }},
    };
    for (const auto& c : cases) {
        MeshPlan plan;
        c.change(plan);
        // The empty braces stand for counts of zero. One bad number voids the whole result: with
        // 600 indices declared, the vertices, which are sound, are not counted either.
        EXPECT_TRUE(sameCounts(countMeshFile(MeshBytes::of(plan)), {})) << c.what;
    }
    const QByteArray sound = MeshBytes::of(MeshPlan());
    // Shows that the whole file does count something; otherwise the loop below would also pass for
    // a function that counts nothing at all.
    ASSERT_FALSE(sameCounts(countMeshFile(sound), {}));
    for (int size = 0; size < sound.size(); ++size)
        EXPECT_TRUE(sameCounts(countMeshFile(sound.left(size)), {})) << size << " bytes";
}
