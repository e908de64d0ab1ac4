/*
 * Shows a flat rectangle as a shared unit quad, sized by the scale of a child node and turned by
 * its kind. Size, texture scale and kind depend on each other, so setSize updates the node's scale
 * and the entity's UV scale and then applies the kind again. The container's own position is left
 * to the caller, since kinds move only the child node.
 */
#include "scene3d/building/HousePlane.h"

#include "foundation/UniqueNames.h"
#include "render/materials/InnerUvScale.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/materials/MaterialClone.h"
#include "scene3d/materials/PassConstants.h"
#include "scene3d/scene/ProceduralFaces.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

namespace {

// The unit quad in the x-z plane, facing +y.
void unitQuad(std::vector<MeshVertex>& vertices, std::vector<std::uint16_t>& indices)
{
    const FaceCorner corners[4] = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{0, 0, 1}, {0, 1}}, {{1, 0, 1}, {1, 1}}};
    appendFace(vertices, indices, corners, Ogre::Vector3::UNIT_Y);
}

// The copy of the engine material that every plane made with its name shows.
Ogre::MaterialPtr planeMaterial(const std::string& name)
{
    return sharedMaterialCopy("plane " + name, [&] {
        Ogre::MaterialPtr copy = cloneEngineMaterial(name, name + "_plane");
        // The scale is read per renderable, so one material can serve planes of different sizes.
        readInnerUvScalePerRenderable(firstPass(copy));
        return copy;
    });
}

} // namespace

HousePlane::HousePlane(float width, float height, const std::string& materialName, float uvTile,
                       SceneContainerNode* parent)
    : SceneContainerNode(parent), m_size(width, height), m_uvTile(uvTile, uvTile)
{
    m_mesh = sharedProceduralMesh("house_plane_mesh", unitQuad);

    m_entity = ViewGlobals::sceneManager()->createEntity("HousePlane" + nextUniqueName(), m_mesh);
    m_planeNode = sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    m_planeNode->attachObject(m_entity);
    m_entity->setMaterial(planeMaterial(materialName));
    setSize(width, height);
    m_entity->setCastShadows(true);
}

HousePlane::~HousePlane()
{
    m_entity->detachFromParent();
    ViewGlobals::sceneManager()->destroyEntity(m_entity);
}

Ogre::MaterialPtr HousePlane::material() const
{
    // Read from the entity, because a binding may have replaced the material set at construction.
    return m_entity->getSubEntity(0)->getMaterial();
}

void HousePlane::setSize(float width, float height)
{
    m_size = Ogre::Vector2(width, height);
    setNodeScale(m_planeNode, {width, 1.0f, height});
    // A plane 3 wide with a tile of 0.5 gets a scale of 6 across.
    setInnerUvScale(m_entity->getSubEntity(0), m_size / m_uvTile);
    // The offsets of kinds 1, 2 and 4 contain the size, so they have to be worked out again.
    // Before a kind is set this call changes nothing.
    setKind(m_kind);
}

void HousePlane::setKind(int kind)
{
    const float w = m_size.x;
    const float h = m_size.y;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    auto turn = [](float degrees, const Ogre::Vector3& axis) {
        return Ogre::Quaternion(Ogre::Degree(degrees), axis);
    };
    // Each offset brings the turned quad back to start at the container's origin and run along the
    // positive axes. For kind 1 the half turn sends z to -z; the offset (0, 0, -h) turns into (0,
    // 0, h), so the quad again covers 0 to h. Kinds 0 and 1 stand in x and z, 2 and 3 lie in x and
    // y with the height along y, 4 and 5 stand in y and z with the width along y.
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
    // The turn, then the offset in the turned frame: one node does both, as a node scales,
    // then turns, then moves.
    setNodeOrientation(m_planeNode, orientation);
    setNodePosition(m_planeNode, orientation * position);
}

void HousePlane::placeAlong(float x1, float y1, float x2, float y2)
{
    // The height is kept: a segment from (0, 0) to (3, 4) gives a width of 5.
    setSize(Ogre::Vector2(x2 - x1, y2 - y1).length(), m_size.y);
    setPosition(Ogre::Vector3(x1, y1, 0));
}

void HousePlane::setBoundsEnabled(bool enabled)
{
    m_placement.setBoundsEnabled(enabled, *m_planeNode, *m_entity, contentVisible());
}

void HousePlane::attachContent(bool attach)
{
    m_placement.setContentAttached(attach, *m_planeNode, *m_entity, contentVisible());
}
