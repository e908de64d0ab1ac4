/*
 * Shows a box as a shared unit cube whose child node carries the size, so resizing never touches
 * the mesh. Both public constructors end in the private one, which fetches the mesh for the UV
 * mode, creates an entity of its own and hangs it on the child node. Bounds and attachment both go
 * through m_placement, which is told the current content visibility on each call.
 */
#include "scene3d/building/HouseBox.h"

#include "foundation/UniqueNames.h"
#include "render/materials/EntityColour.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/materials/MaterialClone.h"
#include "scene3d/scene/ProceduralFaces.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {

struct BoxFace
{
    Ogre::Vector3 normal;
    FaceCorner corners[4];
};

// Each row holds the outward normal, then four corners as position and uv, the fourth diagonally
// opposite the first. The cross product of the edges from the first corner to the second and to
// the third points against the normal in all six rows; a changed row has to keep that order.
const BoxFace Faces[6] = {
    {{0, -1, 0}, {{{0, 0, 0}, {0, 1}}, {{0, 0, 1}, {0, 0}}, {{1, 0, 0}, {1, 1}}, {{1, 0, 1}, {1, 0}}}},
    {{0, 1, 0}, {{{0, 1, 0}, {1, 1}}, {{1, 1, 0}, {0, 1}}, {{0, 1, 1}, {1, 0}}, {{1, 1, 1}, {0, 0}}}},
    {{-1, 0, 0}, {{{0, 0, 0}, {1, 1}}, {{0, 1, 0}, {0, 1}}, {{0, 0, 1}, {1, 0}}, {{0, 1, 1}, {0, 0}}}},
    {{1, 0, 0}, {{{1, 0, 0}, {0, 1}}, {{1, 0, 1}, {0, 0}}, {{1, 1, 0}, {1, 1}}, {{1, 1, 1}, {1, 0}}}},
    {{0, 0, -1}, {{{0, 0, 0}, {1, 1}}, {{1, 0, 0}, {0, 1}}, {{0, 1, 0}, {1, 0}}, {{1, 1, 0}, {0, 0}}}},
    {{0, 0, 1}, {{{0, 0, 1}, {0, 1}}, {{0, 1, 1}, {0, 0}}, {{1, 0, 1}, {1, 1}}, {{1, 1, 1}, {1, 0}}}},
};

// The unit cube of the face table, or with every uv replaced by (x, z).
FaceBuilder unitCube(bool mapsXz)
{
    return [mapsXz](std::vector<MeshVertex>& vertices, std::vector<std::uint16_t>& indices) {
        for (const BoxFace& face : Faces)
            appendFace(vertices, indices, face.corners, face.normal);
        if (mapsXz) {
            // Corner (1, 0, 1) gets uv (1, 1). On the faces towards x and z one of the two
            // coordinates is constant, so the texture is stretched from a single line there.
            for (MeshVertex& v : vertices) {
                v.uv[0] = v.position[0];
                v.uv[1] = v.position[2];
            }
        }
    };
}

} // namespace

HouseBox::HouseBox(SceneContainerNode* parent, const char* materialName, int uvMode)
    : HouseBox(parent, uvMode,
               cloneEngineMaterial(materialName ? materialName : "box_default_material", newUuidString()))
{
}

HouseBox::HouseBox(SceneContainerNode* parent, const Ogre::MaterialPtr& material) : HouseBox(parent, 0, material) {}

HouseBox::HouseBox(SceneContainerNode* parent, int uvMode, const Ogre::MaterialPtr& material)
    : SceneContainerNode(parent), m_material(material)
{
    const bool mapsXz = uvMode == 1;
    // The name decides which boxes share a mesh, so each UV mode needs its own.
    m_mesh = sharedProceduralMesh(mapsXz ? "house_box_mesh_xz" : "house_box_mesh", unitCube(mapsXz));
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_entity = scene->createEntity("Box_" + nextUniqueName(), m_mesh);
    m_boxNode = sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    m_boxNode->attachObject(m_entity);
    m_entity->setMaterial(m_material);
}

HouseBox::~HouseBox()
{
    m_entity->detachFromParent();
    ViewGlobals::sceneManager()->destroyEntity(m_entity);
}

void HouseBox::setScale(const Ogre::Vector3& scale)
{
    setNodeScale(m_boxNode, scale);
}

void HouseBox::setMaterial(const Ogre::MaterialPtr& material)
{
    // material() still returns the material given at construction after this.
    m_entity->setMaterial(material);
}

void HouseBox::setColour(const Ogre::ColourValue& colour)
{
    setEntityColour(m_entity, colour);
}

void HouseBox::setBoundsEnabled(bool enabled)
{
    m_placement.setBoundsEnabled(enabled, *m_boxNode, *m_entity, contentVisible());
}

void HouseBox::attachContent(bool attach)
{
    m_placement.setContentAttached(attach, *m_boxNode, *m_entity, contentVisible());
}
