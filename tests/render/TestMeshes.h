#pragma once

#include <OgreHardwareBufferManager.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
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

// A cube of side 1 about the origin with a normal and texture coordinates at every corner of
// each face, as the deferred passes need; one sub-mesh of the given material.
inline Ogre::MeshPtr makeLitCube(Ogre::SceneManager* scene, const std::string& name, const std::string& material,
                                 const std::string& group = Ogre::RGN_DEFAULT)
{
    Ogre::ManualObject* manual = scene->createManualObject();
    manual->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST, group);
    const Ogre::Vector3 axes[3] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z};
    Ogre::uint32 base = 0;
    for (int a = 0; a < 3; ++a) {
        for (float sign : {-1.0f, 1.0f}) {
            const Ogre::Vector3 n = axes[a] * sign;
            const Ogre::Vector3 u = axes[(a + 1) % 3] * sign;
            const Ogre::Vector3 v = n.crossProduct(u);
            const Ogre::Vector3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
            for (int i = 0; i < 4; ++i) {
                manual->position(corners[i] * 0.5f);
                manual->normal(n);
                manual->textureCoord(i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f);
            }
            manual->quad(base, base + 1, base + 2, base + 3);
            base += 4;
        }
    }
    manual->end();
    Ogre::MeshPtr mesh = manual->convertToMesh(name, group);
    scene->destroyManualObject(manual);
    return mesh;
}

// A copy of the mesh whose buffers keep a copy beside the GPU's, as the program's own meshes do,
// so that what they hold can be read without the GPU.
inline Ogre::MeshPtr readableCopy(const Ogre::MeshPtr& mesh, const std::string& name)
{
    Ogre::MeshPtr copy = mesh->clone(name);
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    for (Ogre::SubMesh* sub : copy->getSubMeshes()) {
        Ogre::VertexBufferBinding* binding =
            (sub->useSharedVertices ? copy->sharedVertexData : sub->vertexData)->vertexBufferBinding;
        const auto bound = binding->getBindings();
        for (const auto& [index, buffer] : bound) {
            if (buffer->hasShadowBuffer())
                continue;
            std::vector<char> bytes(buffer->getSizeInBytes());
            buffer->readData(0, bytes.size(), bytes.data());
            const Ogre::HardwareVertexBufferSharedPtr readable = buffers.createVertexBuffer(
                buffer->getVertexSize(), buffer->getNumVertices(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
            readable->writeData(0, bytes.size(), bytes.data(), true);
            binding->setBinding(index, readable);
        }
        const Ogre::HardwareIndexBufferSharedPtr indices = sub->indexData->indexBuffer;
        if (!indices || indices->hasShadowBuffer())
            continue;
        std::vector<char> bytes(indices->getSizeInBytes());
        indices->readData(0, bytes.size(), bytes.data());
        sub->indexData->indexBuffer = buffers.createIndexBuffer(indices->getType(), indices->getNumIndexes(),
                                                                Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        sub->indexData->indexBuffer->writeData(0, bytes.size(), bytes.data(), true);
    }
    return copy;
}
