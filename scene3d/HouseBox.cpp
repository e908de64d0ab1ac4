/*
 * Builds a textured box whose mesh spans 0 to 1 on each axis, with a mesh, an entity and a
 * material clone of its own under unique names. A corner, not the centre, lies at the origin, so a
 * larger scale extends the box along the positive axes and an owner that wants it centred must
 * shift it.
 */
#include "scene3d/HouseBox.h"

#include "foundation/UniqueNames.h"
#include "render/EngineGuard.h"
#include "render/EntityColour.h"
#include "render/ViewGlobals.h"
#include "scene3d/MaterialClone.h"
#include "scene3d/ProceduralFaces.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {

struct BoxFace
{
    Ogre::Vector3 normal;
    FaceCorner corners[4];
};

// In all six rows the edge from the first corner to the second, crossed with the edge from the
// first to the third, points against the normal. A changed row must keep that order to match the
// others.
const BoxFace Faces[6] = {
    {{0, -1, 0}, {{{0, 0, 0}, {0, 1}}, {{0, 0, 1}, {0, 0}}, {{1, 0, 0}, {1, 1}}, {{1, 0, 1}, {1, 0}}}},
    {{0, 1, 0}, {{{0, 1, 0}, {1, 1}}, {{1, 1, 0}, {0, 1}}, {{0, 1, 1}, {1, 0}}, {{1, 1, 1}, {0, 0}}}},
    {{-1, 0, 0}, {{{0, 0, 0}, {1, 1}}, {{0, 1, 0}, {0, 1}}, {{0, 0, 1}, {1, 0}}, {{0, 1, 1}, {0, 0}}}},
    {{1, 0, 0}, {{{1, 0, 0}, {0, 1}}, {{1, 0, 1}, {0, 0}}, {{1, 1, 0}, {1, 1}}, {{1, 1, 1}, {1, 0}}}},
    {{0, 0, -1}, {{{0, 0, 0}, {1, 1}}, {{1, 0, 0}, {0, 1}}, {{0, 1, 0}, {1, 0}}, {{1, 1, 0}, {0, 0}}}},
    {{0, 0, 1}, {{{0, 0, 1}, {0, 1}}, {{0, 1, 1}, {0, 0}}, {{1, 0, 1}, {1, 1}}, {{1, 1, 1}, {1, 0}}}},
};

} // namespace

HouseBox::HouseBox(SceneContainerNode* parent, const char* materialName, int uvMode) : SceneContainerNode(parent)
{
    const std::string uuid = newUuidString();
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    for (const BoxFace& face : Faces)
        appendFace(vertices, indices, face.corners, face.normal);
    if (uvMode == 1) {
        // With x and z as coordinates the two y faces span the whole texture, while u is constant
        // on the x faces and v on the z faces.
        for (MeshVertex& v : vertices) {
            v.uv[0] = v.position[0];
            v.uv[1] = v.position[2];
        }
    }
    m_mesh = buildProceduralMesh("box_mesh_" + uuid, vertices, indices, m_bounds);

    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_entity = scene->createEntity("Box_" + nextUniqueName(), m_mesh);
    m_holderNode = sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    m_boxNode = m_holderNode->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    m_boxNode->attachObject(m_entity);
    m_material = cloneEngineMaterial(materialName ? materialName : "box_default_material", newUuidString());
    m_entity->setMaterial(m_material);
}

HouseBox::~HouseBox()
{
    // The entity uses the mesh and the material, so it goes before both.
    m_entity->detachFromParent();
    ViewGlobals::sceneManager()->destroyEntity(m_entity);
    Ogre::MeshManager::getSingleton().remove(m_mesh);
    m_mesh.reset();
    // The clone's name is used nowhere else.
    Ogre::MaterialManager::getSingleton().remove(m_material);
    m_material.reset();
}

void HouseBox::setScale(const Ogre::Vector3& scale)
{
    // Only the inner node is scaled; the holder node above it keeps its own scale.
    setNodeScale(m_boxNode, scale);
}

void HouseBox::setMaterial(const Ogre::MaterialPtr& material)
{
    // m_material keeps the clone made in the constructor, so the destructor removes that one and
    // not the material given here.
    m_entity->setMaterial(material);
}

void HouseBox::setColour(const Ogre::ColourValue& colour)
{
    setEntityColour(m_entity, colour);
}

void HouseBox::setBoundsEnabled(bool enabled)
{
    setProceduralBoundsEnabled(*m_mesh, *m_boxNode, m_bounds, enabled);
}

void HouseBox::attachContent(bool attach)
{
    attachProceduralEntity(*m_boxNode, *m_entity, attach);
}
