#pragma once

#include "render/meshes/MeshBuildVertex.h"

#include <OgreVector.h>

#include <cstdint>
#include <vector>

// Appends a cylinder, cone (top radius 0) or open band (no caps) along axis, starting at
// offset, to the lists. Every face is wound clockwise seen from outside; reverseSides winds
// the side the other way, for a band seen from inside. Vertices are opaque red. Segments of
// 0 or less give no triangles.
void TubeMeshGenerator(const Ogre::Vector3& axis, float length, float bottomRadius, float topRadius, int segments,
                       std::vector<MeshBuildVertex>& vertices, std::vector<uint16_t>& indices, bool withCaps,
                       bool reverseSides, const Ogre::Vector3& offset);
