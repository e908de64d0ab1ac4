/*
 * Shows a moulding by sweeping its profile into a mesh of unit length and letting the nodes
 * stretch, turn and place it. build() makes the mesh, nodes and material and connects the signals;
 * until then the update methods return early. Afterwards a move goes through applyEntity, a
 * reshaped profile through rebuild and then applyEntity, and a field change through
 * onFieldChanged. The inputs of the last sweep are kept, so that placing the moulding sweeps again
 * only when the mesh would differ.
 */
#include "scene3d/objects/DecorateLine3dObject.h"

#include "document/materials/RenderMaterial.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/UniqueNames.h"
#include "foundation/geometry/Box3d.h"
#include "render/meshes/ObjectMeshes.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/materials/MaterialClone.h"
#include "scene3d/materials/PassConstants.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cstring>

namespace {

constexpr unsigned kMouldingProbeMask = 0x400;

bool isField(ClassDefinitionBase::Field* field, const char* name)
{
    // A change that names no field counts as a change of the asked one.
    return !field || field->name == name;
}

} // namespace

DecorateLine3dObject::DecorateLine3dObject(HomeDecorateLine* line) : ObjectBase3d(line, nullptr), m_line(line)
{
    setProbeMask(sceneNode(), kMouldingProbeMask);
}

DecorateLine3dObject::~DecorateLine3dObject()
{
    // The connections go first, so that no signal of the line or its profile reaches an object
    // half taken down. The mesh goes last, after the content that shows it.
    m_lineConnections.clear();
    clearContent();
    removeObjectMesh(m_mesh);
}

void DecorateLine3dObject::registerCreator()
{
    ObjectBase3d::registerCreator(HomeDecorateLine::kTypeId, [](HomeEntityBase* entity) -> ObjectBase3d* {
        auto* line = dynamic_cast<HomeDecorateLine*>(entity);
        return line ? new DecorateLine3dObject(line) : nullptr;
    });
}

SweepInputs DecorateLine3dObject::currentInputs() const
{
    SweepInputs inputs;
    inputs.headAngle0 = m_line->headAngle0();
    inputs.headAngle1 = m_line->headAngle1();
    // Square ends do not depend on the edge or the length: the profile node scales the sweep.
    const bool mitred = inputs.headAngle0 != 0 || inputs.headAngle1 != 0;
    // With square ends both values stay 0, so stretching a moulding from 2 to 3 metres leaves the
    // inputs equal and costs no sweep. With a head angle of 45 the lengths 2 and 3 differ, and the
    // mesh is swept again because the mitre offset is divided by the length.
    inputs.relyEdge = mitred ? m_line->relyEdge() : 0;
    inputs.length = mitred ? m_line->length() : 0;
    return inputs;
}

ProfileSweep DecorateLine3dObject::sweepCurrentInputs()
{
    const SweepInputs inputs = currentInputs();
    // Without a profile the sweep is empty and its length 0, which writeInnerUvScale turns into a
    // scale of 1.
    ProfileSweep sweep = m_line->profile() ? sweepProfile(*m_line->profile(), inputs) : ProfileSweep{};
    m_sweptInputs = inputs;
    m_profileLength = sweep.profileLength;
    ++m_sweepCount;
    return sweep;
}

void DecorateLine3dObject::build()
{
    ProfileSweep sweep = sweepCurrentInputs();
    const std::string uuid = newUuidString();
    m_mesh = buildMesh("decorate_line_mesh" + uuid, sweep.vertices, sweep.indices);

    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_entity = scene->createEntity("decorate_line_" + newUuidString(), m_mesh);
    m_offsetNode = sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    m_profileNode = m_offsetNode->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    m_profileNode->attachObject(m_entity);
    addEntity(m_entity);

    // Each moulding needs a copy of its own, because writeInnerUvScale writes a value into it that
    // depends on this moulding's length.
    m_material = cloneEngineMaterial("objectdefault", "DecorateLine_" + nextUniqueName());
    Ogre::SubEntity* part = m_entity->getSubEntity(0);
    if (RenderMaterial* material = m_line->material())
        applyRenderMaterial(material, part, m_material, nullptr);
    m_entity->setMaterial(m_material);

    // Editing the profile reshapes every moulding that shows it.
    if (BezierCurveLine2d* profile = m_line->profile())
        m_lineConnections.connect(profile->changed, this, &DecorateLine3dObject::onProfileChanged, profile, 0.5f);
    if (RenderMaterial* material = m_line->material()) {
        bindMaterial(part, material);
        applyAllMaterials();
    }
    m_lineConnections.connect(m_line->fieldChanged, this, &DecorateLine3dObject::onFieldChanged, m_line);
    m_entity->setCastShadows(m_line->castShadow());
    writeInnerUvScale();
}

void* DecorateLine3dObject::queryInterface(int id)
{
    return id == IMaterialEntity::InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr;
}

std::vector<RenderMaterial*> DecorateLine3dObject::materials()
{
    if (RenderMaterial* material = m_line->material())
        return {material};
    return {};
}

void DecorateLine3dObject::rebuild()
{
    if (!m_mesh)
        return;
    ProfileSweep sweep = sweepCurrentInputs();
    updateMesh(m_mesh, sweep.vertices, sweep.indices);
    // New buffers move no node, so the node is marked out of date by hand for its bounds to be
    // taken again.
    m_profileNode->needUpdate();
    // The texture repeats once per profile length, which the new profile may have changed.
    writeInnerUvScale();
}

void DecorateLine3dObject::onProfileChanged()
{
    rebuild();
    // The profile node's scale maps the profile's extent onto the moulding's height; a new
    // extent needs a new scale, or the moulding would show another height until it moves.
    applyEntity(m_line);
}

void DecorateLine3dObject::rebuildIfInputsChanged()
{
    // No recorded inputs means that nothing was swept yet, which counts as a change.
    if (!m_sweptInputs || *m_sweptInputs != currentInputs())
        rebuild();
}

void DecorateLine3dObject::writeInnerUvScale()
{
    if (!m_material)
        return;
    // The mesh's u runs from 0 to 1 whatever the length, so the scale carries the repeats: a 3
    // metre moulding with a profile length of 0.15 gets 20.
    const float scale[2] = {m_profileLength > 0 ? m_line->length() / m_profileLength : 1.0f, 1.0f};
    setVertexConstant(firstPass(m_material), "innerUvScale", scale, 2);
}

void DecorateLine3dObject::applyEntity(HomeEntityBase*)
{
    if (!m_profileNode)
        return;
    ++m_placeCount;
    // Without a carrier the object's node and the offset node keep their last placement; a carrier
    // without a box still gets the offset written.
    if (HomeEntityBase* carrier = m_line->attachEntity()) {
        if (auto* boxed = static_cast<IBox3dEntity*>(carrier->queryInterface(Box3dEntityId))) {
            const FaceFrame frame = boxed->box3d().faceFrame(m_line->attachFace());
            setNodeOrientation(sceneNode(), frame.orientation);
            setNodePosition(sceneNode(), frame.origin);
        }
        setNodePosition(m_offsetNode, m_line->localPos());
    }

    const float length = m_line->length();
    const float profileHeight = m_line->getProfileHeight();
    // x keeps the profile's depth, y fits its height and z stretches the unit sweep to the length.
    // A profile 0.08 high on a moulding 0.12 high is scaled by 1.5 in y; a profile without height
    // keeps 1.
    setNodeScale(m_profileNode, {1.0f, profileHeight > 0 ? m_line->getHeight() / profileHeight : 1.0f, length});
    // Applied before the turn about z, this lays the sweep's z along -x and points the profile's x
    // along +z, out of the face.
    const Ogre::Quaternion ry(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y);
    if (m_line->relyEdge() == 0) {
        setNodeOrientation(m_profileNode, Ogre::Quaternion(Ogre::Degree(m_line->rotate()), Ogre::Vector3::UNIT_Z) * ry);
        // At rotate 0 the sweep runs towards -x, so it starts at x = length and ends at 0.
        setNodePosition(m_profileNode, {length, 0, 0});
    } else if (m_line->relyEdge() == 1) {
        // The half turn flips the profile's y and makes the sweep run towards +x, so it starts at
        // 0 and covers the same stretch as edge 0.
        setNodeOrientation(m_profileNode,
                           Ogre::Quaternion(Ogre::Degree(m_line->rotate() + 180.0f), Ogre::Vector3::UNIT_Z) * ry);
        m_profileNode->setPosition(0, 0, 0);
    }
    writeInnerUvScale();
    // Comes to a sweep here when, say, the length of a mitred moulding changed. rebuild does not
    // place the object, so the two cannot call each other in a circle.
    rebuildIfInputsChanged();
}

void DecorateLine3dObject::onFieldChanged(Field* field, EntityBase*)
{
    if (!m_entity)
        return;
    if (isField(field, "castShadow"))
        m_entity->setCastShadows(m_line->castShadow());
    // The edge is not a geometry field, yet it turns the profile over.
    if (field && field->name == "relyEdge")
        applyEntity(m_line);
    // Head angles are not looked for by name; comparing the inputs catches them whichever field
    // was reported.
    rebuildIfInputsChanged();
}
