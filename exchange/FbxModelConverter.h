#pragma once

#include "render/meshes/MeshVertexLayout.h"

#include <OgreMesh.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fbx {
class Mesh;
}

// Turns the meshes directly below an FBX file's root into ".mesh" files and a part list that
// places them (a custom model). Made for one import.
class FbxModelConverter
{
public:
    using MeshFile = std::pair<QString, QByteArray>;
    // Triangle corners per material index, each material's list in polygon order.
    using IndexLists = std::map<std::int64_t, std::vector<std::uint32_t>>;

    FbxModelConverter();
    ~FbxModelConverter();

    // Returns the part list and appends one (name, bytes) per distinct mesh to meshFiles.
    // Throws VellConvertException for a file it cannot load; meshFiles and the engine's mesh
    // manager are then as before. Meshes it refuses leave a text in `warnings` each; a caller
    // that finds any must use neither the part list nor the files.
    QByteArray importFile(const QString& path, std::vector<MeshFile>& meshFiles);

    // The engine mesh of converted vertices and corner lists. The caller removes the mesh
    // from the mesh manager.
    Ogre::MeshPtr buildEngineMesh(const fbx::Mesh& mesh, const std::vector<MeshVertex>& vertices,
                                  const IndexLists& indexLists, const std::string& nodeName);
    // The mesh's ".mesh" bytes.
    QByteArray meshBytes(const Ogre::MeshPtr& mesh);

    QStringList warnings;
};
