/*
 * Shows a room as three entities on one shared mesh: a floor, a ceiling and the ceiling's upper
 * side. applyEntity() creates the nodes, entities and material clones once, when the polygon first
 * has three corners, and from then on only refills the mesh and moves the object to the polygon's
 * first corner.
 */
#include "scene3d/building/Area3dObject.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "foundation/UniqueNames.h"
#include "render/meshes/ObjectMeshes.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/building/AreaGeometry.h"
#include "scene3d/materials/MaterialClone.h"

#include <OgreEntity.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

namespace {

constexpr float CeilingHeight = 2.9f;
constexpr float UpperCeilingHeight = 3.0f;

std::vector<Vector2> corners(const HomeArea* area)
{
    std::vector<Vector2> points;
    for (HomeAreaPoint* p : area->getPolygon())
        points.push_back(p->position());
    return points;
}

} // namespace

Area3dObject::Area3dObject(HomeArea* area) : ObjectBase3d(area, nullptr), m_area(area) {}

Area3dObject::~Area3dObject()
{
    // An area never shown with three corners has no mesh, entities or clones to give back.
    if (m_upperCeilingEntity) {
        // This entity was not passed to addEntity() as the floor and ceiling were, so it is
        // destroyed by hand.
        m_upperCeilingEntity->detachFromParent();
        ViewGlobals::sceneManager()->destroyEntity(m_upperCeilingEntity);
        m_upperCeilingEntity = nullptr;
    }
    clearContent();
    // The mesh goes last, after the entities that show it.
    removeObjectMesh(m_mesh);
    m_mesh.reset();
}

void Area3dObject::applyEntity(HomeEntityBase*)
{
    if (!m_mesh)
        createMesh();
    // Tested again because createMesh() leaves the mesh null below three corners; the next
    // applyEntity() then tries once more.
    if (m_mesh)
        updateGeometry();
}

void Area3dObject::createMesh()
{
    if (m_area->getPolygon().size() < 3)
        return;
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    // Holds no polygon yet: updateGeometry() fills it right after. The three entities share it, so
    // one refill changes floor and ceilings together.
    m_mesh = createManualMesh("area_mesh_" + nextUniqueName(), 0, 0);

    m_floorEntity = scene->createEntity("HouseArea_ground_" + nextUniqueName(), m_mesh);
    m_floorNode = sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    setProbeMask(m_floorNode, 0x10);
    m_floorNode->attachObject(m_floorEntity);
    addEntity(m_floorEntity);
    m_floorMaterial = cloneEngineMaterial("wood_ground_deferr", "HouseAreaMaterial_" + nextUniqueName());
    m_floorEntity->setMaterial(m_floorMaterial);
    m_floorEntity->setCastShadows(false);
    // Without a ground material the floor keeps its wood clone.
    if (RenderMaterial* ground = m_area->getGroundMaterial())
        bindMaterial(m_floorEntity->getSubEntity(0), ground);

    m_ceilingNode = sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    m_upperCeilingNode = sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    setProbeMask(m_ceilingNode, 0x20);
    m_ceilingEntity = scene->createEntity("HouseArea_sky_" + nextUniqueName(), m_mesh);
    m_ceilingNode->attachObject(m_ceilingEntity);
    // Mirrored in z, the upward polygon faces down.
    m_ceilingNode->setScale(1, 1, -1);
    addEntity(m_ceilingEntity);
    if (RenderMaterial* sky = m_area->getSkyMaterial())
        bindMaterial(m_ceilingEntity->getSubEntity(0), sky);
    m_ceilingMaterial = cloneEngineMaterial("white_wall_deferr", "HouseAreaSkyMaterial_" + nextUniqueName());
    m_ceilingEntity->setMaterial(m_ceilingMaterial);
    if (Ogre::Technique* technique = m_ceilingMaterial->getTechnique(0)) {
        if (Ogre::Pass* pass = technique->getPass(0))
            pass->setCullingMode(Ogre::CULL_CLOCKWISE);
    }
    // The polygon lies at z = 0, so mirroring moves no vertex and the node's position alone sets
    // the height, here 2.9.
    m_ceilingNode->setPosition(0, 0, CeilingHeight);

    // The ceiling's twin, on the ceiling's own material: a clone of the entity would look the
    // material up by a name the engine does not list.
    m_upperCeilingEntity = scene->createEntity("HouseArea_sky1_" + nextUniqueName(), m_mesh);
    m_upperCeilingEntity->setMaterial(m_ceilingMaterial);
    m_upperCeilingNode->attachObject(m_upperCeilingEntity);
    m_upperCeilingNode->setPosition(0, 0, UpperCeilingHeight);
    m_upperCeilingNode->setScale(1, 1, -1);

    // Waits until both binds are made and both clones are set; the ceiling's clone is set after
    // its bind.
    applyAllMaterials();
    // The nodes are new and visible by default, so an object hidden before its third corner came
    // must hide them now.
    sceneNode()->setVisible(isVisible(), true);
}

void Area3dObject::updateGeometry()
{
    AreaGeometry geometry;
    // Too few corners or a polygon that cannot be cut: the last good floor stays.
    if (!buildAreaGeometry(corners(m_area), geometry))
        return;
    updateMesh(m_mesh, geometry.vertices, geometry.indices);
    m_mesh->load();
    // Vertices are relative to the first corner: with corners (2, 3) and (5, 3) the second vertex
    // is (3, 0) and the object stands at (2, 3). A failed cut returns earlier, so mesh and
    // position change together.
    setPosition(Ogre::Vector3(geometry.origin.x, geometry.origin.y, 0));
}

void* Area3dObject::queryInterface(int id)
{
    return id == IMaterialEntity::InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr;
}

std::vector<RenderMaterial*> Area3dObject::materials()
{
    // Same order as the surface numbers of surfaceOfNode(): 0 the ground, 1 the sky. Either entry
    // may be null.
    return {m_area->getGroundMaterial(), m_area->getSkyMaterial()};
}

int Area3dObject::surfaceOfNode(Ogre::SceneNode* node) const
{
    // Before the mesh is made the node members are null, so a null argument would otherwise match
    // the floor and return 0.
    if (!node)
        return -1;
    if (node == m_floorNode)
        return 0;
    return node == m_ceilingNode || node == m_upperCeilingNode ? 1 : -1;
}
