#include "scene3d/scene/NativeMeshObject.h"

#include "foundation/UniqueNames.h"
#include "render/materials/EntityColour.h"
#include "render/meshes/ObjectMeshes.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ObjectNodes.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/ViewGlobals.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>

namespace {
constexpr Ogre::uint8 GizmoQueue = 80;
const char* const Group = "General";
} // namespace

NativeMeshObject::NativeMeshObject(const std::vector<MeshBuildVertex>& vertices, const std::vector<uint16_t>& indices)
    : m_vertices(vertices)
    , m_indices(indices)
{
    buildMesh();
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_node = scene->getRootSceneNode()->createChildSceneNode();
    setProbeMask(m_node, 0);
    m_entity = scene->createEntity(m_mesh);
    m_entity->setMaterialName("editor_native", Group);
    m_node->attachObject(m_entity);
    m_entity->setRenderQueueGroup(GizmoQueue);
    m_entity->setCastShadows(false);
}

NativeMeshObject::~NativeMeshObject()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    scene->destroyEntity(m_entity);
    // The twin exists only once the object was highlighted.
    if (m_twin)
        scene->destroyEntity(m_twin);
    destroyNodeTree(m_node);
    removeObjectMesh(m_mesh);
}

void NativeMeshObject::buildMesh()
{
    m_mesh = Ogre::MeshManager::getSingleton().createManual(newUuidString(), objectMeshGroup());
    Ogre::SubMesh* sub = m_mesh->createSubMesh();
    m_mesh->sharedVertexData = OGRE_NEW Ogre::VertexData();
    Ogre::VertexData* data = m_mesh->sharedVertexData;
    data->vertexCount = m_vertices.size();

    Ogre::VertexDeclaration* declaration = data->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    declaration->addElement(0, 24, Ogre::VET_FLOAT3, Ogre::VES_TANGENT);
    declaration->addElement(0, 36, Ogre::VET_UBYTE4_NORM, Ogre::VES_DIFFUSE);

    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    if (!m_vertices.empty()) {
        Ogre::HardwareVertexBufferSharedPtr vertexBuffer = buffers.createVertexBuffer(
            sizeof(MeshBuildVertex), m_vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
        vertexBuffer->writeData(0, vertexBuffer->getSizeInBytes(), m_vertices.data(), true);
        data->vertexBufferBinding->setBinding(0, vertexBuffer);
    }

    sub->useSharedVertices = true;
    sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = m_indices.size();
    if (!m_indices.empty()) {
        Ogre::HardwareIndexBufferSharedPtr indexBuffer = buffers.createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, m_indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
        indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), m_indices.data(), true);
        sub->indexData->indexBuffer = indexBuffer;
    }

    SafeBounds bounds;
    for (const MeshBuildVertex& vertex : m_vertices)
        bounds.merge(vertex.position);
    m_mesh->_setBounds(bounds.box(), true);
    m_mesh->load();
}

void NativeMeshObject::setHighlighted(bool highlighted)
{
    if (!highlighted) {
        if (m_twin && m_twin->isAttached())
            m_node->detachObject(m_twin);
        return;
    }
    if (!m_twin) {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        m_twin = scene->createEntity(nextUniqueName() + "entity_native_hl", m_mesh);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
            "editor_native_nolight", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        if (material)
            m_twin->setMaterial(material);
        setEntityColour(m_twin, Ogre::ColourValue(100 / 255.0f, 180 / 255.0f, 1.0f, 0.8f));
        m_twin->setRenderQueueGroup(GizmoQueue);
        m_twin->setCastShadows(false);
    }
    if (!m_twin->isAttached())
        m_node->attachObject(m_twin);
}

void NativeMeshObject::attachTo(Ogre::SceneNode* parent)
{
    if (Ogre::SceneNode* current = m_node->getParentSceneNode())
        current->removeChild(m_node);
    parent->addChild(m_node);
}

void NativeMeshObject::setPosition(const Ogre::Vector3& position)
{
    setNodePosition(m_node, position);
}

void NativeMeshObject::setScale(const Ogre::Vector3& scale)
{
    setNodeScale(m_node, scale);
}

void NativeMeshObject::setVisible(bool visible)
{
    m_node->setVisible(visible, true);
}

Ogre::AxisAlignedBox NativeMeshObject::worldBounds() const
{
    // From the node's derived placement, which follows its own moves without a node update.
    return m_entity->getWorldBoundingBox(true);
}
