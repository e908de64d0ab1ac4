#pragma once

#include <OgreVector.h>

#include <cstdint>
#include <vector>

namespace Ogre {
class IndexData;
class VertexData;
} // namespace Ogre

// UV spheres about the origin with y as the polar axis: rings + 1 rings of segments + 1
// vertices (each ring's seam vertex doubled) and 6 x rings x (segments + 1) indices.
namespace MeshGeometry {

// Fills engine vertex and index data in static buffers: positions, then normals and texture
// coordinates (segment / segments, ring / rings) when asked for.
void fillSphereVertexData(Ogre::VertexData* vertexData, Ogre::IndexData* indexData, float radius, int rings,
                          int segments, bool withNormals, bool withTexCoords);

// Appends the sphere to plain lists; with a tangents list, one tangent per vertex along the ring.
void createUvSphere(std::vector<Ogre::Vector3>& positions, std::vector<uint16_t>& indices, float radius, int rings,
                    int segments, std::vector<Ogre::Vector3>* tangents = nullptr);

} // namespace MeshGeometry
