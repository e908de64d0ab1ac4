#pragma once

#include "foundation/Files.h"
#include "render/meshes/MeshVertexLayout.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <QByteArray>
#include <QTemporaryDir>

#include <cstdint>
#include <utility>
#include <vector>

// The ".mesh" bytes of a box of the size, standing on the ground, as an import would store
// them; each face has its own normal so that the light tells the faces apart. Needs the
// engine's render window (the mesh is built in hardware buffers before it is written).
inline QByteArray boxMesh(const Ogre::Vector3& size)
{
    const Ogre::Vector3 centre(0, 0, size.z / 2);
    const Ogre::Vector3 half = size / 2;
    std::vector<MeshVertex> v;
    std::vector<std::uint16_t> faces;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            Ogre::Vector3 normal = Ogre::Vector3::ZERO;
            normal[axis] = sign;
            Ogre::Vector3 u = Ogre::Vector3::ZERO;
            Ogre::Vector3 w = Ogre::Vector3::ZERO;
            u[(axis + 1) % 3] = 1;
            w[(axis + 2) % 3] = 1;
            if (sign < 0)
                std::swap(u, w);
            const auto first = static_cast<std::uint16_t>(v.size());
            for (const auto& corner : {std::make_pair(-1, -1), std::make_pair(1, -1), std::make_pair(1, 1),
                                       std::make_pair(-1, 1)}) {
                const Ogre::Vector3 p = centre + (normal + u * float(corner.first) + w * float(corner.second)) * half;
                MeshVertex vertex{};
                std::copy(p.ptr(), p.ptr() + 3, vertex.position);
                std::copy(normal.ptr(), normal.ptr() + 3, vertex.normal);
                v.push_back(vertex);
            }
            for (const int corner : {0, 1, 2, 0, 2, 3})
                faces.push_back(static_cast<std::uint16_t>(first + corner));
        }
    }
    Ogre::MeshPtr mesh = SceneContainerNode::buildMesh("test_box_model", v, faces);
    QTemporaryDir dir;
    const QString file = dir.filePath("box.mesh");
    Ogre::MeshSerializer().exportMesh(mesh.get(), file.toStdString());
    Ogre::MeshManager::getSingleton().remove(mesh);
    return readFileBytes(file);
}
