#pragma once

#include "render/meshes/MeshVertexLayout.h"

#include <OgreMesh.h>
#include <OgreVector.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One quad face of a procedural mesh: four corners with their texture coordinates.
struct FaceCorner
{
    Ogre::Vector3 position;
    Ogre::Vector2 uv;
};

// Appends the face's four vertices (normal given, tangent from the face's first triangle
// 0, 2, 1) and its six indices b, b+2, b+1, b+1, b+2, b+3.
void appendFace(std::vector<MeshVertex>& vertices, std::vector<std::uint16_t>& indices, const FaceCorner (&corners)[4],
                const Ogre::Vector3& normal);

using FaceBuilder = std::function<void(std::vector<MeshVertex>& vertices, std::vector<std::uint16_t>& indices)>;

// The mesh of that name in the group "General", built from `build` when the engine does not
// hold it yet and kept until the engine ends. Procedural objects of one shape share it and
// differ only by their nodes; a mesh each would cost its buffers, its shadow copies and an
// entry in the engine's resource lists per object.
Ogre::MeshPtr sharedProceduralMesh(const std::string& name, const FaceBuilder& build);
