/*
 * Shows a door by loading the model of its type, picking the moving parts out by node name and
 * fitting the whole to the wall opening. Loading fills the part records in onModelLoaded(),
 * layoutDoor() places them, and setOpen() swings or slides them from their rest positions.
 * Geometry changes only repeat the layout, while a change of door type reloads the model first.
 */
#include "scene3d/building/Door3dObject.h"

#include "document/contents/HomeDoor.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/SubtreeBounds.h"
#include "scene3d/building/DoorFit.h"

#include <OgreSceneNode.h>

#include <cstring>

Door3dObject::Door3dObject(SceneContainerNode* parent, HomeDoor* door) : Wall3dAttachement(parent, door), m_door(door)
{
    setProbeMask(sceneNode(), 8);
    loadDoorModel();
    m_openingConnections.connect(door->geometryChanged, this, &Door3dObject::onGeometry, door);
    m_openingConnections.connect(door->fieldChanged, this, &Door3dObject::onFieldChanged, door);
    layoutDoor();
}

Door3dObject::~Door3dObject() = default;

void Door3dObject::loadDoorModel()
{
    // The records point at nodes of the previous model. Parts the next model lacks stay empty, and
    // the later steps skip them.
    m_leaf = m_leftLeaf = m_rightLeaf = DoorPart();
    m_slidePanel2 = m_slidePanel3 = DoorSlidePart();
    m_frameBounds.setNull();
    // Set before the load, because onModelLoaded() chooses the parts by it.
    m_loadedType = m_door->getDoorType();
    // Another door type has no model: the door shows nothing until it is given one.
    if (const char* path = doorModelPath(m_loadedType))
        loadMetaSceneModel(QString::fromLatin1(path));
}

Ogre::SceneNode* Door3dObject::namedPart(const char* name) const
{
    auto found = namedNodes().find(name);
    return found == namedNodes().end() ? nullptr : found->second;
}

void Door3dObject::takeLeaf(const char* name, DoorPart& leaf)
{
    Ogre::SceneNode* node = namedPart(name);
    if (!node)
        return;
    leaf.part = node;
    // Bounds and rest position are read before the leaf moves under its pivot, while it still
    // hangs where the model put it.
    leaf.bounds = subtreeWorldBounds(node);
    leaf.rest = node->getPosition();
    leaf.pivot = modelNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    // Ogre does not accept a child that still has a parent, so the leaf is taken off first.
    if (Ogre::SceneNode* parent = node->getParentSceneNode())
        parent->removeChild(node);
    leaf.pivot->addChild(node);
}

void Door3dObject::takePanel(const char* name, DoorSlidePart& panel)
{
    if (Ogre::SceneNode* node = namedPart(name)) {
        panel.part = node;
        panel.bounds = subtreeWorldBounds(node);
        panel.rest = node->getPosition();
    }
}

void Door3dObject::onModelLoaded()
{
    // The model node hangs nowhere yet and stands untransformed: the world boxes taken now
    // are boxes in the model's own frame.
    modelNode()->_update(true, false);
    // Type 3 is measured over the whole model, the others over the door_frame node; without that
    // node the box stays null.
    if (m_loadedType == 3)
        m_frameBounds = subtreeWorldBounds(modelNode());
    else if (Ogre::SceneNode* frame = namedPart("door_frame"))
        m_frameBounds = subtreeWorldBounds(frame);
    switch (m_loadedType) {
    case 0: takeLeaf("door_piece", m_leaf); break;
    case 1:
        takeLeaf("door_piece0", m_leftLeaf);
        takeLeaf("door_piece1", m_rightLeaf);
        break;
    case 2: takePanel("slide_piece0", m_slidePanel2); break;
    case 3: takePanel("slide_piece", m_slidePanel3); break;
    default: break;
    }
}

void Door3dObject::placeLeaf(DoorPart& part, int leafIndex)
{
    if (!part.part)
        return;
    const Ogre::Vector2 c = hingeCorner(m_door->getOpenType(), leafIndex, part.bounds);
    // The leaf moves back by the hinge corner and the pivot forward by it, so a closed leaf does
    // not shift: rest x 0.2 and hinge x 0.5 give -0.3 and 0.5, together 0.2. Starting from rest
    // keeps repeated layouts from adding up.
    setNodePosition(part.part, part.rest - Ogre::Vector3(c.x, c.y, 0));
    setNodePosition(part.pivot, {c.x, c.y, 0});
}

void Door3dObject::layoutDoor()
{
    DoorOpening opening;
    fillOpening(opening);
    opening.openType = m_door->getOpenType();
    // The parts belong to the model of the type last loaded: the fit follows what is on
    // screen, whichever change arrives first.
    opening.doorType = m_loadedType;
    placeLeaf(m_leaf, 0);
    placeLeaf(m_leftLeaf, 1);
    placeLeaf(m_rightLeaf, 2);
    const DoorFit fit = fitDoor(opening, m_frameBounds, m_slidePanel3.bounds);
    setPosition(fit.containerPosition);
    // Without a fit only the container's position changes; scale and model placement stay as they
    // were.
    if (fit.fitted) {
        setNodeScale(sceneNode(), fit.containerScale);
        setNodeOrientation(modelNode(), fit.modelOrientation);
        setNodePosition(modelNode(), fit.modelPosition);
    }
    // The leaf angles depend on the open type, which may have changed, so the kept open state is
    // applied again.
    setOpen(m_open);
}

void Door3dObject::turnLeaf(DoorPart& part, int leafIndex)
{
    if (part.pivot)
        part.pivot->setOrientation(Ogre::Quaternion(
            Ogre::Degree(leafAngle(m_door->getOpenType(), leafIndex, m_open)), Ogre::Vector3::UNIT_Z));
}

void Door3dObject::setOpen(bool open)
{
    m_open = open;
    turnLeaf(m_leaf, 0);
    turnLeaf(m_leftLeaf, 1);
    turnLeaf(m_rightLeaf, 2);
    for (auto [panel, type] : {std::pair{&m_slidePanel2, 2}, std::pair{&m_slidePanel3, 3}}) {
        // The offset is added to the rest position, not the current one, so opening twice gives
        // the same place.
        if (panel->part)
            setNodePosition(panel->part, panel->rest + Ogre::Vector3(slideOffset(type, open, panel->bounds), 0, 0));
    }
}

void Door3dObject::onFieldChanged(Field* field, EntityBase*)
{
    if (!field || field->name != "doorType")
        return;
    // The old content goes before loadDoorModel() resets the part records and brings in the new
    // nodes.
    clearContent();
    loadDoorModel();
    // The new model is fitted here: the geometry signal of the same change may have come first.
    layoutDoor();
    // Emitted after the layout, so listeners find the new model already fitted.
    modelChanged.emit();
    contentChanged.emit();
}

void* Door3dObject::queryInterface(int id)
{
    return id == IMaterialEntity::InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr;
}

void Door3dObject::applyMaterial(RenderMaterial* material)
{
    m_door->addMaterial(material);
}
