#pragma once

#include <cstddef>

namespace Ogre {
class VertexDeclaration;
}

// The one vertex of procedural and imported meshes: position, normal, texture coordinates and
// tangent as floats, all in source 0, so that every mesh the program builds can be drawn with
// the same programs.
struct MeshVertex
{
    float position[3];
    float normal[3];
    float uv[2];
    float tangent[3];
};
static_assert(sizeof(MeshVertex) == 44, "the mesh vertex is stored as 44 packed bytes");

constexpr std::size_t kMeshVertexSize = sizeof(MeshVertex);

// Adds the elements of MeshVertex to an empty declaration: position at 0, normal at 12,
// texture coordinates at 24, tangent at 32.
void declareMeshVertex(Ogre::VertexDeclaration& declaration);
