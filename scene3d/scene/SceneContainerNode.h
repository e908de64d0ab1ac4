#pragma once

#include "foundation/DestroySender.h"
#include "render/meshes/MeshVertexLayout.h"
#include "render/meshes/ObjectMeshes.h"
#include "render/scene/SubtreeBounds.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMesh.h>
#include <OgreVector.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Ogre {
class SceneNode;
}

// An engine scene node that belongs to one program object; the node and everything below it
// go when the object is destroyed. Home of the manual-mesh helpers the procedural objects
// share.
class SceneContainerNode : public DestroySender
{
public:
    // The node hangs below the parent's node, or, without a parent, is a top-level object's
    // node below the root (render/scene/ObjectNodes.h).
    explicit SceneContainerNode(SceneContainerNode* parent);
    ~SceneContainerNode() override;

    // Attaches (true) or detaches (false) the container's engine objects to or from its node.
    virtual void attachContent(bool attach);
    // Whether content hung below the container again is to be shown: the visibility its 3D
    // object last gave its nodes, or true outside any object.
    virtual bool contentVisible() const;

    Ogre::SceneNode* sceneNode() const { return m_sceneNode; }
    // The container whose node this one's hangs below; null for a top-level object.
    SceneContainerNode* parentContainer() const { return m_parent; }
    Ogre::Vector3 position() const;
    void setPosition(const Ogre::Vector3& position);

    // A mesh of the given sizes: one sub-mesh over the shared vertices (MeshVertex layout) and
    // 16-bit indices. Buffers keep shadow copies, so the picking probe can read the triangles
    // back. By default it is one object's own, to be given back through removeObjectMesh; a
    // mesh shared by many objects goes in another group.
    static Ogre::MeshPtr createManualMesh(const std::string& name, size_t vertexCount, size_t indexCount,
                                          const std::string& group = objectMeshGroup());
    // createManualMesh filled with the vertices and indices, bounded by the positions.
    static Ogre::MeshPtr buildMesh(const std::string& name, const std::vector<MeshVertex>& vertices,
                                   const std::vector<std::uint16_t>& indices,
                                   const std::string& group = objectMeshGroup());
    // Gives the mesh new buffers of the new sizes and fills them; bounds follow, and the mesh
    // is noted as filled anew (MeshFills).
    static void updateMesh(const Ogre::MeshPtr& mesh, const std::vector<MeshVertex>& vertices,
                           const std::vector<std::uint16_t>& indices);

private:
    SceneContainerNode* m_parent;
    Ogre::SceneNode* m_sceneNode = nullptr;
};


// True when node is ancestor itself or lies anywhere below it.
bool isChildNode(const Ogre::SceneNode* ancestor, const Ogre::SceneNode* node);
