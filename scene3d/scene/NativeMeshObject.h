#pragma once

#include "render/meshes/MeshBuildVertex.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMesh.h>

#include <cstdint>
#include <vector>

namespace Ogre {
class Entity;
class SceneNode;
} // namespace Ogre

// A generated gizmo mesh shown by one entity on its own node under the root: drawn with
// "editor_native" in render queue 80 without shadows, never picked. Highlighting adds a
// see-through twin of the same mesh, made on first use and kept for the next highlight.
class NativeMeshObject
{
public:
    NativeMeshObject(const std::vector<MeshBuildVertex>& vertices, const std::vector<uint16_t>& indices);
    ~NativeMeshObject();
    NativeMeshObject(const NativeMeshObject&) = delete;
    NativeMeshObject& operator=(const NativeMeshObject&) = delete;

    Ogre::SceneNode* sceneNode() const { return m_node; }
    Ogre::Entity* entity() const { return m_entity; }
    Ogre::Entity* highlightTwin() const { return m_twin; }
    const Ogre::MeshPtr& mesh() const { return m_mesh; }
    const std::vector<MeshBuildVertex>& vertices() const { return m_vertices; }
    const std::vector<uint16_t>& indices() const { return m_indices; }

    void setHighlighted(bool highlighted);
    void attachTo(Ogre::SceneNode* parent);
    void setPosition(const Ogre::Vector3& position);
    void setScale(const Ogre::Vector3& scale);
    // Cascades to the children.
    void setVisible(bool visible);
    // The tools pick gizmo parts by this box, not by the scene probe.
    Ogre::AxisAlignedBox worldBounds() const;

private:
    void buildMesh();

    Ogre::SceneNode* m_node = nullptr;
    std::vector<MeshBuildVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    Ogre::MeshPtr m_mesh;
    Ogre::Entity* m_entity = nullptr;
    Ogre::Entity* m_twin = nullptr;
};
