/*
 * Ties an engine node's life to its container and builds the indexed triangle meshes that hang on
 * such nodes. buildMesh gets an unfilled mesh from createManualMesh, has fillAndBound write the
 * data and the bounds, then loads it. updateMesh puts new buffers into an existing mesh and goes
 * through the same fill. All of them rely on one layout: vertices in the shared vertex data at
 * binding 0, indices in sub-mesh 0.
 */
#include "scene3d/scene/SceneContainerNode.h"

#include "render/engine/RenderEngine.h"
#include "render/meshes/MeshFills.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ObjectNodes.h"
#include "render/scene/ViewGlobals.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

SceneContainerNode::SceneContainerNode(SceneContainerNode* parent) : m_parent(parent)
{
    // The comma operator calls RenderEngine::instance() first and drops its result, so the engine
    // is asked for before the scene manager is read.
    m_sceneNode = parent ? parent->sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY)
                         : (RenderEngine::instance(), createObjectNode(ViewGlobals::sceneManager()));
}

SceneContainerNode::~SceneContainerNode()
{
    destroyNodeTree(m_sceneNode);
}

void SceneContainerNode::attachContent(bool) {}

bool SceneContainerNode::contentVisible() const
{
    // Walks up the parents until an override answers; a chain without one ends in true at the top.
    return m_parent ? m_parent->contentVisible() : true;
}

Ogre::Vector3 SceneContainerNode::position() const
{
    return m_sceneNode->getPosition();
}

void SceneContainerNode::setPosition(const Ogre::Vector3& position)
{
    setNodePosition(m_sceneNode, position);
}

namespace {

Ogre::HardwareVertexBufferSharedPtr newVertexBuffer(size_t count)
{
    return Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        kMeshVertexSize, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
}

Ogre::HardwareIndexBufferSharedPtr newIndexBuffer(size_t count)
{
    return Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
}

// Expects buffers at least as large as the two vectors and counts that are already set, as both
// callers arrange.
void fillAndBound(const Ogre::MeshPtr& mesh, const std::vector<MeshVertex>& vertices,
                  const std::vector<std::uint16_t>& indices)
{
    Ogre::VertexData* data = mesh->sharedVertexData;
    Ogre::IndexData* indexData = mesh->getSubMesh(0)->indexData;
    // Empty input leaves the one-element buffer unwritten; a count of 0 keeps that element from
    // being used.
    if (!vertices.empty())
        data->vertexBufferBinding->getBuffer(0)->writeData(0, vertices.size() * kMeshVertexSize,
                                                           vertices.data(), true);
    if (!indices.empty())
        indexData->indexBuffer->writeData(0, indices.size() * sizeof(std::uint16_t), indices.data(), true);
    SafeBounds bounds;
    for (const MeshVertex& v : vertices)
        bounds.merge(Ogre::Vector3(v.position[0], v.position[1], v.position[2]));
    // Points the engine cannot take are not drawn either.
    if (bounds.box().isNull())
        indexData->indexCount = 0;
    // The second argument lets Ogre widen the box by its bounds padding factor.
    mesh->_setBounds(bounds.box(), true);
}

} // namespace

// Ogre throws if the name is already taken in the group. The buffers hold no defined data and the
// mesh has no bounds until fillAndBound has run. With 16-bit indices only vertices 0 to 65535 can
// be addressed.
Ogre::MeshPtr SceneContainerNode::createManualMesh(const std::string& name, size_t vertexCount, size_t indexCount,
                                                   const std::string& group)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, group);
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = true;
    sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    // Stock Ogre has no helper for the shared vertex data of a manual mesh.
    mesh->sharedVertexData = OGRE_NEW Ogre::VertexData();
    declareMeshVertex(*mesh->sharedVertexData->vertexDeclaration);
    mesh->sharedVertexData->vertexCount = vertexCount;
    // A size of 0 is raised to 1 so that no zero-byte buffer is requested, while vertexCount keeps
    // the true 0. The index buffer below follows the same rule.
    mesh->sharedVertexData->vertexBufferBinding->setBinding(0, newVertexBuffer(std::max<size_t>(vertexCount, 1)));
    sub->indexData->indexBuffer = newIndexBuffer(std::max<size_t>(indexCount, 1));
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = indexCount;
    return mesh;
}

Ogre::MeshPtr SceneContainerNode::buildMesh(const std::string& name, const std::vector<MeshVertex>& vertices,
                                            const std::vector<std::uint16_t>& indices, const std::string& group)
{
    Ogre::MeshPtr mesh = createManualMesh(name, vertices.size(), indices.size(), group);
    fillAndBound(mesh, vertices, indices);
    // No manual loader was given, so this reads no file; it moves the mesh to the loaded state
    // once its data and bounds are in.
    mesh->load();
    return mesh;
}

void SceneContainerNode::updateMesh(const Ogre::MeshPtr& mesh, const std::vector<MeshVertex>& vertices,
                                    const std::vector<std::uint16_t>& indices)
{
    Ogre::VertexData* data = mesh->sharedVertexData;
    data->vertexBufferBinding->setBinding(0, newVertexBuffer(std::max<size_t>(vertices.size(), 1)));
    data->vertexCount = vertices.size();
    Ogre::IndexData* indexData = mesh->getSubMesh(0)->indexData;
    indexData->indexBuffer = newIndexBuffer(std::max<size_t>(indices.size(), 1));
    indexData->indexStart = 0;
    // Has to be set before the fill, which may put it to 0 for unusable points. Setting it on
    // every update also brings back a mesh whose last fill had emptied it.
    indexData->indexCount = indices.size();
    fillAndBound(mesh, vertices, indices);
    MeshFills::noteFilled(mesh.get());
}

// Climbs from node to the root, so the cost grows with the depth. A null node gives false, even
// for a null ancestor.
bool isChildNode(const Ogre::SceneNode* ancestor, const Ogre::SceneNode* node)
{
    for (; node; node = node->getParentSceneNode()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

