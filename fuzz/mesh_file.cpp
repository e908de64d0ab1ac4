// The mesh check, and the engine's mesh reader and an entity on every mesh it passes: a mesh
// that passes must load without an engine exception, assertion or bad memory access.
#include "fuzz/FuzzEngine.h"
#include "render/meshes/MeshFileCheck.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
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
    if (!meshFileFault(bytes).empty())
        return 0;
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    Ogre::MeshPtr mesh = meshes.createManual("fuzz_mesh", Ogre::RGN_DEFAULT);
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<std::uint8_t*>(data), size, false, true));
    Ogre::SceneManager* scene = Ogre::Root::getSingleton().getSceneManagers().begin()->second;
    try {
        Ogre::MeshSerializer().importMesh(stream, mesh.get());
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
