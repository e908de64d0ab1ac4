#pragma once

#include "render/meshes/MeshBuildVertex.h"

#include <OgreVector.h>

#include <cstdint>
#include <vector>

class NativeMeshObject;

namespace Ogre {
class SceneNode;
}

// The arrow of the move tool and the sun direction: a cone tip 0.2 long on a shaft of the
// given length, coloured by its axis. The new object goes into output when given, which then
// owns it; the arrow's node is returned.
Ogre::SceneNode* GizmoArrow(const Ogre::Vector3& axis, std::vector<NativeMeshObject*>* output, float shaftLength);

// The scale tool's handle: a unit cube about the origin, 24 vertices and 36 indices.
void buildCubeHandleMesh(std::vector<MeshBuildVertex>& vertices, std::vector<uint16_t>& indices);
NativeMeshObject* buildCubeHandle();

// A flat arrow lying in the plane of xAxis and normal x xAxis, pointing along +xAxis from the
// origin and extruded by thickness along normal. Empty lists when the outline cannot be
// triangulated (zero widths).
void buildFlatArrowMesh(const Ogre::Vector3& xAxis, const Ogre::Vector3& normal, float headLength, float headWidth,
                        float shaftWidth, float shaftLength, float thickness, std::vector<MeshBuildVertex>& vertices,
                        std::vector<uint16_t>& indices);
NativeMeshObject* buildFlatArrow(const Ogre::Vector3& xAxis, const Ogre::Vector3& normal, float headLength,
                                 float headWidth, float shaftWidth, float shaftLength, float thickness);
