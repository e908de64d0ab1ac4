#pragma once

#include "render/MeshVertexLayout.h"

#include <OgreAxisAlignedBox.h>
#include <OgreVector.h>

#include <cstdint>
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

// A procedural mesh of its own in the group "General", loaded, with padded bounds.
Ogre::MeshPtr buildProceduralMesh(const std::string& name, const std::vector<MeshVertex>& vertices,
                                  const std::vector<std::uint16_t>& indices, Ogre::AxisAlignedBox& bounds);

namespace Ogre {
class Entity;
class SceneNode;
}

// Shows the mesh's bounds on its node, or a null box so that culling and picking pass it by.
void setProceduralBoundsEnabled(Ogre::Mesh& mesh, Ogre::SceneNode& node, const Ogre::AxisAlignedBox& bounds,
                                bool enabled);

// Attaches the entity to its node or detaches it, each only once.
void attachProceduralEntity(Ogre::SceneNode& node, Ogre::Entity& entity, bool attach);
