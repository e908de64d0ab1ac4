#pragma once

#include "render/meshes/MeshVertexLayout.h"

#include <OgreMesh.h>

namespace Ogre {
class Entity;
class SceneNode;
} // namespace Ogre

// The sky: a unit box of infinite bounds drawn with "house_sky" in render queue 60 on its own
// node at the origin, never picked and never shadowing.
class SkyBox
{
public:
    SkyBox();
    ~SkyBox();
    SkyBox(const SkyBox&) = delete;
    SkyBox& operator=(const SkyBox&) = delete;

    // The box of side 1 about the origin, 24 vertices and 36 indices, empty bounds.
    static Ogre::MeshPtr createBoxMesh();

    Ogre::SceneNode* sceneNode() const { return m_node; }
    Ogre::Entity* entity() const { return m_entity; }

private:
    Ogre::MeshPtr m_mesh;
    Ogre::SceneNode* m_node = nullptr;
    Ogre::Entity* m_entity = nullptr;
};
