/*
 * Builds a textured cube that is seen from the inside and hangs it in the scene as the sky.
 * createBoxMesh() makes the centred mesh; the constructor gives it infinite bounds, the sky
 * material and a render queue of its own, then attaches it to a node under the root. The object
 * owns mesh, entity and node, and the destructor takes them down in an order that respects their
 * use of each other.
 */
#include "scene3d/lights/SkyBox.h"

#include "foundation/UniqueNames.h"
#include "render/meshes/ObjectMeshes.h"
#include "render/scene/ObjectNodes.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/ProceduralFaces.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>

namespace {
// Ogre draws queue groups in ascending order, so the sky comes after entities left in the default
// group 50.
constexpr Ogre::uint8 SkyQueue = 60;

struct SkyFace
{
    Ogre::Vector3 normal;
    FaceCorner corners[4];
};

// Corners of the cube [0,1]^3 with the texture coordinates the sky material expects.
const SkyFace skyFaces[] = {
    {{0, -1, 0}, {{{0, 0, 0}, {1, 0}}, {{0, 0, 1}, {1, 1}}, {{1, 0, 0}, {0, 0}}, {{1, 0, 1}, {0, 1}}}},
    {{0, 1, 0}, {{{0, 1, 0}, {0, 0}}, {{1, 1, 0}, {1, 0}}, {{0, 1, 1}, {0, 1}}, {{1, 1, 1}, {1, 1}}}},
    {{-1, 0, 0}, {{{0, 0, 0}, {0, 1}}, {{0, 1, 0}, {0, 0}}, {{0, 0, 1}, {1, 1}}, {{0, 1, 1}, {1, 0}}}},
    {{1, 0, 0}, {{{1, 0, 0}, {1, 1}}, {{1, 0, 1}, {0, 1}}, {{1, 1, 0}, {1, 0}}, {{1, 1, 1}, {0, 0}}}},
    {{0, 0, -1}, {{{0, 0, 0}, {1, 1}}, {{1, 0, 0}, {0, 1}}, {{0, 1, 0}, {1, 0}}, {{1, 1, 0}, {0, 0}}}},
    {{0, 0, 1}, {{{0, 0, 1}, {0, 1}}, {{0, 1, 1}, {0, 0}}, {{1, 0, 1}, {1, 1}}, {{1, 1, 1}, {1, 0}}}},
};
} // namespace

Ogre::MeshPtr SkyBox::createBoxMesh()
{
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    // Filled by appendFace() and then dropped; the indices that count are written in the loop
    // below.
    std::vector<uint16_t> faceIndices;
    for (const SkyFace& face : skyFaces) {
        // Taken before the face is appended, so it is the index of the face's first corner: 0, 4,
        // 8 and so on.
        const auto b = static_cast<uint16_t>(vertices.size());
        // Only the vertices and their tangent; the sky winds its faces its own way.
        appendFace(vertices, faceIndices, face.corners, face.normal);
        // The second face gives 4, 5, 6 and 5, 7, 6. With the corner order of the table, both
        // triangles run counter-clockwise when seen from inside the cube; another order would turn
        // faces away from the viewer.
        for (int offset : {0, 1, 2, 1, 3, 2})
            indices.push_back(static_cast<uint16_t>(b + offset));
    }
    // Moves the cube from 0..1 to -0.5..0.5, so that it lies centred on its node.
    for (MeshVertex& vertex : vertices) {
        for (float& coordinate : vertex.position)
            coordinate -= 0.5f;
    }
    // The fresh id in the name lets several boxes exist without a clash of mesh names.
    Ogre::MeshPtr mesh = SceneContainerNode::buildMesh("box_mesh" + newUuidString(), vertices, indices);
    // The mesh leaves here with an empty box, which Ogre treats as not visible, so a caller has to
    // set bounds before showing it.
    mesh->_setBounds(Ogre::AxisAlignedBox(), false);
    return mesh;
}

SkyBox::SkyBox()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_mesh = createBoxMesh();
    // Infinite bounds keep the sky from being culled, wherever the camera looks.
    m_mesh->_setBounds(Ogre::AxisAlignedBox::BOX_INFINITE, false);
    m_entity = scene->createEntity(m_mesh);
    m_entity->setMaterialName("house_sky", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    m_entity->setRenderQueueGroup(SkyQueue);
    m_entity->setCastShadows(false);
    m_node = scene->getRootSceneNode()->createChildSceneNode();
    setProbeMask(m_node, 0);
    m_node->attachObject(m_entity);
}

SkyBox::~SkyBox()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    // The entity leaves the node and is destroyed before either the node or the mesh it was made
    // from.
    m_node->detachObject(m_entity);
    scene->destroyEntity(m_entity);
    destroyNodeTree(m_node);
    removeObjectMesh(m_mesh);
}
