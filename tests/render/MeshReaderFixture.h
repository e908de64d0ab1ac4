#pragma once

#include "render/EngineFixture.h"

#include <OgreDataStream.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <QByteArray>
#include <memory>
#include <string>

// The engine's mesh manager and reader on system-memory buffers.
class MeshReaderFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
    }
    void TearDown() override
    {
        Ogre::MeshManager::getSingleton().removeAll();
        buffers.reset();
        EngineFixture::TearDown();
    }

    // What the engine's reader makes of the bytes, as a mesh of that name.
    static Ogre::MeshPtr importByEngine(const QByteArray& bytes, const std::string& name)
    {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
        QByteArray copy = bytes;
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(copy.data(), size_t(copy.size()), false, true));
        Ogre::MeshSerializer().importMesh(stream, mesh.get());
        // Loaded, so that removing it frees what the reader made: the engine unloads only a
        // mesh it knows as loaded.
        mesh->load();
        return mesh;
    }

    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
};
