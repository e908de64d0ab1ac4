#pragma once

#include <OgreHardwareBufferManager.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <string>
#include <vector>

// A cube of side 1 about the origin in two parts: sub-mesh 0 is its top face (z = 0.5),
// sub-mesh 1 the other five faces; both share the eight corners. Made with shadow buffers.
// With three parts the bottom face is a third sub-mesh of its own.
inline Ogre::MeshPtr makeTwoPartCube(const std::string& name, const std::string& group = Ogre::RGN_DEFAULT,
                                     bool threeParts = false)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, group);
    mesh->sharedVertexData = new Ogre::VertexData;
    Ogre::VertexData* data = mesh->sharedVertexData;
    data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    std::vector<float> corners;
    for (int i = 0; i < 8; ++i) {
        corners.push_back(i & 1 ? 0.5f : -0.5f);
        corners.push_back(i & 2 ? 0.5f : -0.5f);
        corners.push_back(i & 4 ? 0.5f : -0.5f);
    }
    data->vertexCount = 8;
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    auto vertexBuffer = buffers.createVertexBuffer(12, 8, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    vertexBuffer->writeData(0, corners.size() * sizeof(float), corners.data(), true);
    data->vertexBufferBinding->setBinding(0, vertexBuffer);
    std::vector<std::vector<uint16_t>> parts = {
        {4, 5, 7, 4, 7, 6},
        {0, 2, 3, 0, 3, 1, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5},
    };
    if (threeParts) {
        parts[1].erase(parts[1].begin(), parts[1].begin() + 6);
        parts.push_back({0, 2, 3, 0, 3, 1});
    }
    for (const std::vector<uint16_t>& indices : parts) {
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = true;
        sub->indexData->indexBuffer = buffers.createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        sub->indexData->indexBuffer->writeData(0, indices.size() * 2, indices.data(), true);
        sub->indexData->indexCount = indices.size();
        sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    }
    mesh->_setBounds(Ogre::AxisAlignedBox(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
    mesh->load();
    return mesh;
}
