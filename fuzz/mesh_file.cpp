// The mesh check, and the engine's mesh reader and an entity on every mesh it passes: a mesh
// that passes must load without an engine exception, assertion or bad memory access. The
// design check's counts of every file must be read within its bytes, and those of a mesh
// that passes must be the engine's: as many sub-meshes and as many bytes of vertices and
// indices.
#include "document/home/MeshFileCounts.h"
#include "fuzz/FuzzEngine.h"
#include "render/meshes/MeshFileCheck.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzEngine(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const MeshFileCounts counts = countMeshFile(bytes);
    if (!meshFileFault(bytes).empty())
        return 0;
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    Ogre::MeshPtr mesh = meshes.createManual("fuzz_mesh", Ogre::RGN_DEFAULT);
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<std::uint8_t*>(data), size, false, true));
    Ogre::SceneManager* scene = Ogre::Root::getSingleton().getSceneManagers().begin()->second;
    try {
        Ogre::MeshSerializer().importMesh(stream, mesh.get());
        std::size_t dataBytes = 0;
        const auto vertexBytes = [&dataBytes](const Ogre::VertexData* geometry) {
            for (const auto& binding : geometry->vertexBufferBinding->getBindings())
                dataBytes += binding.second->getSizeInBytes();
        };
        if (mesh->sharedVertexData)
            vertexBytes(mesh->sharedVertexData);
        for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
            dataBytes += sub->indexData->indexBuffer->getSizeInBytes();
            if (!sub->useSharedVertices)
                vertexBytes(sub->vertexData);
        }
        if (counts.subMeshes != mesh->getNumSubMeshes() || counts.dataBytes != dataBytes) {
            std::fprintf(stderr, "the design check counted %zu sub-meshes and %zu bytes, the engine read %zu and %zu\n",
                         counts.subMeshes, counts.dataBytes, std::size_t(mesh->getNumSubMeshes()), dataBytes);
            std::abort();
        }
        Ogre::Entity* entity = scene->createEntity(mesh);
        entity->getBoundingBox();
        scene->destroyEntity(entity);
    } catch (const Ogre::Exception& e) {
        std::fprintf(stderr, "a mesh that passed the check failed in the engine: %s\n", e.what());
        std::abort();
    }
    meshes.remove(mesh);
    return 0;
}
