/*
 * Turns the sun through an orientation whose +Z is the direction of its light. The sun light
 * itself holds the direction: reading asks the light, and writing aims the light first, then turns
 * the arrow to match, then stores the direction in the environment. Only the arrow's position is
 * kept here, so it can be set before the arrow exists.
 */
#include "scene3d/tools/LightDirection.h"

#include "document/environment/HomeEnv.h"
#include "document/home/HomeDocument.h"
#include "foundation/CommandManager.h"
#include "render/materials/EntityColour.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/lights/Env3dObject.h"
#include "scene3d/lights/LightNode.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/GizmoShapes.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

namespace {

// Below this length of d x up the cross product is too short to give a steady axis.
constexpr float MinCrossLength = 0.2f;

} // namespace

LightDirection::~LightDirection()
{
    // The arrow's node hangs under the gizmo node, so the meshes go first, while that parent still
    // exists.
    for (NativeMeshObject* mesh : m_arrowMeshes)
        delete mesh;
    if (m_gizmoNode)
        ViewGlobals::sceneManager()->destroySceneNode(m_gizmoNode);
}

void LightDirection::setPosition3d(const Ogre::Vector3& position)
{
    m_position = position;
    if (m_gizmoNode)
        m_gizmoNode->setPosition(position);
}

Ogre::Quaternion LightDirection::orientationAlong(const Ogre::Vector3& direction)
{
    const Ogre::Vector3 d = direction.normalisedCopy();
    // Directions close to level start with Z, steeper ones with Y. The cross product's length is
    // the sine of the angle between them, so the test below swaps axes within about 11.5 degrees:
    // (0, -1, 0) starts with Y, gets length 0 and takes Z.
    Ogre::Vector3 up = std::fabs(d.y) < 0.2f ? Ogre::Vector3::UNIT_Z : Ogre::Vector3::UNIT_Y;
    // A sun straight overhead (or straight along Y) is parallel to the chosen axis.
    if (d.crossProduct(up).length() < MinCrossLength)
        up = up == Ogre::Vector3::UNIT_Z ? Ogre::Vector3::UNIT_Y : Ogre::Vector3::UNIT_Z;
    const Ogre::Vector3 x = d.crossProduct(up).normalisedCopy();
    // Taken in this order, x cross y gives d back, so the three axes are right-handed and form a
    // pure rotation.
    const Ogre::Vector3 y = d.crossProduct(x).normalisedCopy();
    return Ogre::Quaternion(x, y, d);
}

Ogre::Quaternion LightDirection::orientation()
{
    if (!ViewGlobals::sun)
        return Ogre::Quaternion::IDENTITY;
    return orientationAlong(lightDirection(ViewGlobals::sun));
}

EntityBase* LightDirection::turnedEntity()
{
    HomeDocument* document = HomeDocument::current();
    return document ? document->getEnv() : nullptr;
}

void LightDirection::setOrientation(const Ogre::Quaternion& q)
{
    const Ogre::Vector3 d = (q * Ogre::Vector3::UNIT_Z).normalisedCopy();
    if (!Env3dObject::aimSun(d))
        return;
    // Read back from the sun instead of using q, so any roll about the light's direction is
    // dropped.
    if (m_gizmoNode)
        m_gizmoNode->setOrientation(orientation());
    HomeDocument* document = HomeDocument::current();
    HomeEnv* env = document ? document->getEnv() : nullptr;
    if (!env)
        return;
    // Announced, so that the sun's panel shows the direction while the arrow turns.
    env->setVector3Field("directLightDir", d);
    // The main window marks the design modified on every change of the history.
    if (ICommandManager* commands = ICommandManager::service())
        commands->changed.emit();
}

void LightDirection::showGizmo(bool show)
{
    if (show && !m_gizmoNode) {
        // The arrow is 1 long (shaft 0.8, tip 0.2) and 3 after scaling. Set back by 1.2 below, it
        // runs from -1.2 to 1.8 along the gizmo node's Z, so it turns about a point within its
        // shaft.
        Ogre::SceneNode* arrow = GizmoArrow(Ogre::Vector3::UNIT_Z, &m_arrowMeshes, 0.8f);
        arrow->setScale(3, 3, 3);
        m_gizmoNode = ViewGlobals::sceneManager()->getRootSceneNode()->createChildSceneNode(
            Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        // An Ogre node can have only one parent; addChild throws if the arrow is still attached
        // elsewhere.
        if (Ogre::SceneNode* parent = arrow->getParentSceneNode())
            parent->removeChild(arrow);
        arrow->setPosition(0, 0, -1.2f);
        m_gizmoNode->addChild(arrow);
    }
    if (!m_gizmoNode)
        return;
    // Taken afresh on every call, so the arrow follows a changed sun colour and loses the blue it
    // got from its Z axis.
    const Ogre::ColourValue colour =
        ViewGlobals::sun ? ViewGlobals::sun->getDiffuseColour() : Ogre::ColourValue::White;
    m_gizmoNode->setOrientation(orientation());
    m_gizmoNode->setVisible(show, true);
    m_gizmoNode->setPosition(m_position);
    for (NativeMeshObject* mesh : m_arrowMeshes)
        setEntityColour(mesh->entity(), colour);
}
