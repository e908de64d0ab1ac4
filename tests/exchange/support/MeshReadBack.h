/*
 * Loads serialised mesh bytes into a temporary engine mesh and copies its vertices and indices
 * into plain vectors. The constructor does all the reading, and the destructor takes the mesh out
 * of the manager again. An object must therefore live while the engine runs, that is, end before
 * the fixture's TearDown.
 */
#pragma once

#include "render/meshes/MeshVertexLayout.h"

#include <OgreDataStream.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSubMesh.h>
#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

// A ".mesh" file read back the way the engine reads it, for checking what the import wrote.
struct MeshReadBack
{
    Ogre::MeshPtr mesh;
    std::vector<MeshVertex> vertices;
    std::vector<std::vector<std::uint16_t>> subMeshIndices;

    explicit MeshReadBack(const QByteArray& bytes)
    {
        // Manual meshes need unique names, so the counter runs on across all objects.
        static int count = 0;
        mesh = Ogre::MeshManager::getSingleton().createManual("readback_" + std::to_string(count++), "General");
        // The stream neither frees nor writes the bytes, which makes the const_cast harmless.
        auto stream = std::make_shared<Ogre::MemoryDataStream>(const_cast<char*>(bytes.constData()),
                                                               static_cast<size_t>(bytes.size()), false, true);
        Ogre::MeshSerializer().importMesh(stream, mesh.get());
        mesh->load(); // marks it loaded, so that its removal frees its sub-meshes
        if (mesh->sharedVertexData) {
            vertices.resize(mesh->sharedVertexData->vertexCount);
            // Expects buffer 0 to hold whole MeshVertex records; without shared vertex data the
            // vector stays empty.
            mesh->sharedVertexData->vertexBufferBinding->getBuffer(0)->readData(0, vertices.size() * sizeof(MeshVertex),
                                                                               vertices.data());
        }
        for (const Ogre::SubMesh* subMesh : mesh->getSubMeshes()) {
            std::vector<std::uint16_t>& indices = subMeshIndices.emplace_back(subMesh->indexData->indexCount);
            // Indices are read as 16-bit values, two bytes each.
            subMesh->indexData->indexBuffer->readData(0, indices.size() * 2, indices.data());
        }
    }

    ~MeshReadBack() { Ogre::MeshManager::getSingleton().remove(mesh); }
};
