/*
 * Passes the changes of a door's or window's document entity on to its wall object, as
 * placementChanged for a move and openingsChanged for a change in the holes. Deleting the opening
 * only takes its node out of the scene, so restoring it can hang the same object back; a change of
 * wall destroys the object.
 */
#include "scene3d/building/Wall3dAttachement.h"

#include "document/walls/HomeWall.h"
#include "document/walls/WallAttachment.h"
#include "scene3d/building/WallLayout.h"

#include <OgreSceneNode.h>

Wall3dAttachement::Wall3dAttachement(SceneContainerNode* parent, WallAttachment* attachment)
    : ObjectBase3d(attachment, parent), m_attachment(attachment)
{
    m_openingConnections.connect(attachment->wallChanged, this, &Wall3dAttachement::onWallChanged, attachment);
    m_openingConnections.connect(attachment->geometryChanged, this, &Wall3dAttachement::onGeometry, attachment);
    m_openingConnections.connect(attachment->aliveChanged, this, &Wall3dAttachement::onAlive, attachment);
    // Showing or hiding the opening in 3D changes the set of holes as much as deleting it.
    m_openingConnections.connect(attachment->visible3dChanged, this, &Wall3dAttachement::onVisible3d, attachment);
    if (!attachment->isAlive())
        unhook();
}

Wall3dAttachement::~Wall3dAttachement()
{
    m_openingConnections.clear();
    // A node unhooked from its wall has no parent; the container's end destroys it alone.
}

void Wall3dAttachement::applyEntity(HomeEntityBase*)
{
    placementChanged.emit();
}

std::vector<RenderMaterial*> Wall3dAttachement::materials()
{
    return m_attachment->getMaterials();
}

HomeWall* Wall3dAttachement::hostWall() const
{
    return m_attachment->wall();
}

WallOpeningBox openingBox(const WallAttachment& a)
{
    return {a.getPosition(), a.getWidth(), a.getHeight(), a.getVPosition()};
}

void Wall3dAttachement::fillOpening(OpeningInWall& opening) const
{
    // Only the base part is assigned, so fields such as a door's types stay as the caller set
    // them, as do thickness and offset without a wall.
    static_cast<WallOpeningBox&>(opening) = openingBox(*m_attachment);
    if (HomeWall* wall = hostWall()) {
        opening.wallThickness = wall->thickness();
        opening.wallOffset = wall->offset();
    }
}

void Wall3dAttachement::onWallChanged(WallAttachment*, HomeWall*)
{
    openingsChanged.emit();
    // Comes last, as the object must not be used after it.
    destroy();
}

void Wall3dAttachement::unhook()
{
    // A second call finds no parent and leaves the saved one alone.
    if (Ogre::SceneNode* parent = sceneNode()->getParentSceneNode()) {
        m_savedParent = parent;
        parent->removeChild(sceneNode());
    }
}

void Wall3dAttachement::onAlive(bool alive)
{
    if (alive) {
        // Ogre refuses to add a node that already has a parent.
        if (m_savedParent && !sceneNode()->getParentSceneNode())
            m_savedParent->addChild(sceneNode());
    } else {
        unhook();
    }
    // Sent after the node is back in place: the wall's rebuild passes visibility down its node
    // tree, which reaches a restored opening only once it hangs there.
    openingsChanged.emit();
}
