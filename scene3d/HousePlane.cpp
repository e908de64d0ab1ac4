/*
 * Shows a unit square scaled to a width and height and turned to one of six axis-aligned facings.
 * The scale and an offset sit on m_planeNode and the rotation on its parent m_kindNode, so the
 * offset is rotated too. setSize() ends in setKind() because the offsets depend on the size.
 */
#include "scene3d/HousePlane.h"

#include "foundation/UniqueNames.h"
#include "render/EngineGuard.h"
#include "render/ViewGlobals.h"
#include "scene3d/MaterialClone.h"
#include "scene3d/PassConstants.h"
#include "scene3d/ProceduralFaces.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

HousePlane::HousePlane(float width, float height, const std::string& materialName, float uvTile,
                       SceneContainerNode* parent)
    : SceneContainerNode(parent), m_size(width, height), m_uvTile(uvTile, uvTile)
{
    // One id goes into the mesh, entity and material names, since Ogre refuses a second one of the
    // same name.
    const std::string uuid = newUuidString();
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    const FaceCorner corners[4] = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{0, 0, 1}, {0, 1}}, {{1, 0, 1}, {1, 1}}};
    appendFace(vertices, indices, corners, Ogre::Vector3::UNIT_Y);
    m_mesh = buildProceduralMesh("plane_mesh" + uuid, vertices, indices, m_bounds);

    m_entity = ViewGlobals::sceneManager()->createEntity("HousePlane" + uuid, m_mesh);
    m_kindNode = sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    m_planeNode = m_kindNode->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    m_planeNode->attachObject(m_entity);
    m_material = cloneEngineMaterial(materialName, materialName + uuid);
    m_entity->setMaterial(m_material);
    setSize(width, height);
    m_entity->setCastShadows(true);
}

HousePlane::~HousePlane()
{
    m_entity->detachFromParent();
    ViewGlobals::sceneManager()->destroyEntity(m_entity);
    // The managers hold references of their own, so resetting the pointers alone would leave the
    // mesh and material listed.
    Ogre::MeshManager::getSingleton().remove(m_mesh);
    m_mesh.reset();
    Ogre::MaterialManager::getSingleton().remove(m_material);
    m_material.reset();
}

void HousePlane::setSize(float width, float height)
{
    m_size = Ogre::Vector2(width, height);
    setNodeScale(m_planeNode, {width, 1.0f, height});
    // Texture repeats: a width of 3 with a tile of 0.5 gives 6.
    const float inner[2] = {width / m_uvTile.x, height / m_uvTile.y};
    setVertexConstant(firstPass(m_material), "innerUvScale", inner, 2);
    setKind(m_kind);
}

// The offset makes up for what the rotation would push below zero. In kind 2, z runs from -h to 0
// and the quarter turn maps it to y from h to 0, facing +z. An unknown kind keeps the last
// placement.
void HousePlane::setKind(int kind)
{
    const float w = m_size.x;
    const float h = m_size.y;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    auto turn = [](float degrees, const Ogre::Vector3& axis) {
        return Ogre::Quaternion(Ogre::Degree(degrees), axis);
    };
    switch (kind) {
    case 0: position = {0, 0, 0}; orientation = Ogre::Quaternion::IDENTITY; break;
    case 1: position = {0, 0, -h}; orientation = turn(180, Ogre::Vector3::UNIT_X); break;
    case 2: position = {0, 0, -h}; orientation = turn(90, Ogre::Vector3::UNIT_X); break;
    case 3: position = {0, 0, 0}; orientation = turn(-90, Ogre::Vector3::UNIT_X); break;
    case 4: position = {-w, 0, 0}; orientation = turn(-90, Ogre::Vector3::UNIT_Z); break;
    case 5: position = {0, 0, 0}; orientation = turn(90, Ogre::Vector3::UNIT_Z); break;
    default: return;
    }
    m_kind = kind;
    setNodePosition(m_planeNode, position);
    m_kindNode->setOrientation(orientation);
}

void HousePlane::placeAlong(float x1, float y1, float x2, float y2)
{
    // Only the length is taken from the segment: (1, 1) to (4, 5) gives width 5, and the height
    // stays.
    setSize(Ogre::Vector2(x2 - x1, y2 - y1).length(), m_size.y);
    setPosition(Ogre::Vector3(x1, y1, 0));
}

void HousePlane::setBoundsEnabled(bool enabled)
{
    setProceduralBoundsEnabled(*m_mesh, *m_planeNode, m_bounds, enabled);
}

void HousePlane::attachContent(bool attach)
{
    attachProceduralEntity(*m_planeNode, *m_entity, attach);
}
