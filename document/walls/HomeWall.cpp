/*
 * Turns a wall's ends, thickness and offset into plan rectangles, a 3D box and points on its long
 * faces, computed afresh at each call. Setters emit signals; a change of thickness or offset
 * reaches onFieldChanged, which moves the joined walls before it has neighbours and openings
 * redrawn. Openings are shown, numbered and destroyed with their wall. setAlive hides and unlinks
 * in a way that can be taken back, while destroy ends joints and openings for good.
 */
#include "document/walls/HomeWall.h"

#include "document/home/I2DSceneManager.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"
#include "document/walls/WallAttachment.h"
#include "document/walls/WallLink.h"
#include "foundation/geometry/Angles.h"
#include "foundation/geometry/DesignRange.h"

#include <algorithm>

namespace {

// 5 scene units: the pointer catches a wall this close to its long faces.
constexpr float kHitMargin = 1.0f / 14.0f;

// Literals: every wall's slots share the text of their names.
const QString& materialName(int slot)
{
    static const QString names[4] = {QStringLiteral("face0"), QStringLiteral("face1"), QStringLiteral("edge0"),
                                     QStringLiteral("edge1")};
    return names[slot];
}

} // namespace

HomeWall::HomeWall()
{
    for (int i = 0; i < 4; ++i)
        m_materials[i] = newSlotMaterial(materialName(i));
    setLayerId(0);
    markGeometryField("offset");
    markGeometryField("thickness");
    markGeometryField("isHeavy");
    fieldChanged.connect(this, &HomeWall::onFieldChanged, 0.5f);
}

HomeWall::~HomeWall()
{
    // Walls still watched are alive: a watched wall that ends tells us first.
    for (HomeWall* other : m_watched)
        other->destroyed.disconnect(this, &HomeWall::onJoinedWallDestroyed);
    for (RenderMaterial* material : m_materials)
        material->destroy();
}

void HomeWall::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addFloatField("thickness", &HomeWall::m_thickness, kMaxDesignMagnitude);
    d.addVector2Field("position1", &HomeWall::m_position1, kMaxDesignMagnitude);
    d.addVector2Field("position2", &HomeWall::m_position2, kMaxDesignMagnitude);
    d.addIntField("direction", &HomeWall::m_direction, AlongX, Free);
    d.addBoolField("isHeavy", &HomeWall::m_isHeavy);
    d.addFloatField("offset", &HomeWall::m_offset, kMaxDesignMagnitude);
}

void HomeWall::destroy()
{
    if (isDestroying())
        return;
    // The list is emptied before a record ends, so that a call back into this wall meets no record
    // already destroyed.
    const std::vector<WallLink*> links = std::move(m_links);
    m_links.clear();
    for (WallLink* link : links)
        link->destroy();
    // Each opening takes itself out of the list while it ends.
    const std::vector<WallAttachment*> attachments = m_attachments;
    for (WallAttachment* attachment : attachments)
        attachment->destroy();
    HomeEntityBase::destroy();
}

void* HomeWall::queryInterface(int id)
{
    // Cast before it becomes void*: the IBox3dEntity part may lie at another address than the
    // HomeWall, and a void* must be cast back to the very type it came from.
    return id == Box3dEntityId ? static_cast<IBox3dEntity*>(this) : nullptr;
}

Vector2 HomeWall::getPosition(int component) const
{
    return component == Start ? m_position1 : m_position2;
}

Vector2 HomeWall::getOppositeEnd(int component) const
{
    return component == Start ? m_position2 : m_position1;
}

Vector2 HomeWall::getDirectionFrom(int component) const
{
    switch (component) {
    case Start: return m_position2 - m_position1;
    case End: return m_position1 - m_position2;
    default: return Vector2(0, 0);
    }
}

float HomeWall::getLength() const
{
    return (m_position2 - m_position1).length();
}

Vector2 HomeWall::axis() const
{
    Vector2 u = m_position2 - m_position1;
    return u.normalise() > 0 ? u : Vector2(1, 0);
}

Vector2 HomeWall::frameToPlan(const Vector2& framePoint) const
{
    // For a wall from (2, 1) to (2, 5) the axis is (0, 1) and the left normal (-1, 0), so the
    // frame point (3, 0.5) becomes (1.5, 4).
    return m_position1 + axis().fromLocal(framePoint.x, framePoint.y);
}

Ogre::Quaternion HomeWall::frameRotation() const
{
    // The angle of a zero vector is 0, matching axis() for a wall of length 0.
    return Ogre::Quaternion(Ogre::Radian(degToRad((m_position2 - m_position1).angle())), Ogre::Vector3::UNIT_Z);
}

void HomeWall::setPosition1(const Vector2& p, bool silent)
{
    m_position1 = p;
    if (!silent)
        geometryChanged.emit(this);
}

void HomeWall::setPosition2(const Vector2& p)
{
    m_position2 = p;
    // Position1 must be set first, as the rule reads it: with position1 (1, 2) and AlongX, an end
    // given as (5, 3) is stored as (5, 2).
    if (m_direction == AlongX)
        m_position2.y = m_position1.y;
    else if (m_direction == AlongY)
        m_position2.x = m_position1.x;
    geometryChanged.emit(this);
}

void HomeWall::setDirection(int mode)
{
    m_direction = mode;
    if (mode == AlongX)
        m_position2.y = m_position1.y;
    else if (mode == AlongY)
        m_position2.x = m_position1.x;
    directionChanged.emit();
}

void HomeWall::setThickness(float thickness)
{
    setScalarField("thickness", thickness);
}

void HomeWall::setOffset(float offset)
{
    setScalarField("offset", offset);
}

void HomeWall::setHeavy(bool heavy)
{
    m_isHeavy = heavy;
    setAttachmentsVisible(!heavy);
    geometryChanged.emit(this);
}

void HomeWall::onFieldChanged(Field* field, EntityBase*)
{
    // Written back by undo or by a property editor: the openings follow the flag as with
    // setHeavy (a deleted wall keeps them hidden until it is restored).
    if (field && field->name == "isHeavy") {
        if (m_alive)
            setAttachmentsVisible(!m_isHeavy);
        return;
    }
    // A null field passes both tests and counts as a change of thickness or offset; the openings'
    // visibility is then left alone.
    if (field && field->name != "thickness" && field->name != "offset")
        return;
    // Followers move first, so that the faces redrawn below are trimmed against walls already in
    // place.
    updateLinkedWalls();
    // They did not move, but their faces are trimmed by this wall's thickness and offset.
    for (HomeWall* wall : wallsJoinedAtEnds())
        wall->geometryChanged.emit(wall);
    for (WallAttachment* attachment : m_attachments)
        attachment->geometryChanged.emit(attachment);
}

OrientedRect2d HomeWall::bounds() const
{
    OrientedRect2d rect = selectionBounds();
    // The points are in the wall frame, and x = 0 is already inside, so only the long sides move
    // out, not the ends. Thickness 0.12 and offset 0 widen the band from +-0.06 to about +-0.131.
    rect.extend(Vector2(0, m_offset - m_thickness / 2 - kHitMargin));
    rect.extend(Vector2(0, m_offset + m_thickness / 2 + kHitMargin));
    return rect;
}

OrientedRect2d HomeWall::selectionBounds() const
{
    const Box2d body(Vector2(0, m_offset - m_thickness / 2), Vector2(getLength(), m_offset + m_thickness / 2));
    return OrientedRect2d(body, axis(), m_position1);
}

Box3d HomeWall::box3d()
{
    Box3d box;
    box.position = Ogre::Vector3(m_position1.x, m_position1.y, 0);
    box.orientation = frameRotation();
    box.min = Ogre::Vector3(0, m_offset - m_thickness / 2, 0);
    box.max = Ogre::Vector3(getLength(), m_offset + m_thickness / 2, kBoxHeight);
    return box;
}

Ogre::Quaternion HomeWall::getFaceOrientation(int face) const
{
    const Ogre::Quaternion q = frameRotation();
    // The frame's +y leaves through face 1, so that face takes q as it is and face 0 needs half a
    // turn more.
    if (face != 0)
        return q;
    return q * Ogre::Quaternion(Ogre::Radian(degToRad(180.0f)), Ogre::Vector3::UNIT_Z);
}

Ogre::Vector3 HomeWall::getFacePointWorld(int face, const Vector2& p) const
{
    const Vector2 u = axis();
    const Vector2 n = u.perpendicular();
    // A wall from (0, 0) to (4, 0) with thickness 0.2 and offset 0 puts p = (1, 2) at (1, -0.1, 2)
    // on face 0 and at (3, 0.1, 2) on face 1.
    const Vector2 plan = face == 0 ? m_position1 + u * p.x + n * (m_offset - m_thickness / 2)
                                   : m_position2 - u * p.x + n * (m_offset + m_thickness / 2);
    return Ogre::Vector3(plan.x, plan.y, p.y);
}

Vector2 HomeWall::getFacePointLocal(int face, const Ogre::Vector3& point) const
{
    const Vector2 u = axis();
    const Vector2 plan(point.x, point.y);
    switch (face) {
    case 0: return Vector2(u.dotProduct(plan - m_position1), point.z);
    // Measured back from position2, hence the minus: on a wall from (0, 0) to (4, 0), x = 3 gives
    // 1. Nothing is clamped, so a point beyond position2 gives a negative distance.
    case 1: return Vector2(-u.dotProduct(plan - m_position2), point.z);
    default: return Vector2(0, 0);
    }
}

void HomeWall::addAttachment(WallAttachment* attachment)
{
    // Listed and tied to its wall before the pick set and the listeners of attachmentAdded see it.
    m_attachments.push_back(attachment);
    attachment->setWall(this);
    if (I2DSceneManager* pickSet = I2DSceneManager::service())
        pickSet->addEntity(attachment);
    attachmentAdded.emit(attachment);
    entityChanges::notify(this);
}

void HomeWall::removeAttachment(WallAttachment* attachment)
{
    auto it = std::find(m_attachments.begin(), m_attachments.end(), attachment);
    if (it == m_attachments.end())
        return;
    if (I2DSceneManager* pickSet = I2DSceneManager::service())
        pickSet->removeEntity(attachment);
    // Only the list entry goes: the opening is neither destroyed nor given another wall here,
    // which is left to the caller.
    m_attachments.erase(it);
    entityChanges::notify(this);
}

void HomeWall::setAttachmentsVisible(bool visible)
{
    for (WallAttachment* attachment : m_attachments)
        attachment->setVisible(visible, false);
}

void HomeWall::setAlive(bool alive)
{
    HomeEntityBase::setAlive(alive);
    if (alive) {
        // A load-bearing wall comes back with its openings still hidden.
        setAttachmentsVisible(!m_isHeavy);
        relinkToNeighbours();
    } else {
        setAttachmentsVisible(false);
        unlinkFromNeighbours();
    }
}

int HomeWall::assignSaveId(int n)
{
    // Each call returns the next free number: if the wall and two openings take one each, n = 10
    // numbers them 10, 11 and 12, and 13 is returned.
    int next = HomeEntityBase::assignSaveId(n);
    for (WallAttachment* attachment : m_attachments)
        next = attachment->assignSaveId(next);
    return next;
}

void HomeWall::registerSaveId(SaveIdMap& saveIds)
{
    HomeEntityBase::registerSaveId(saveIds);
    for (WallAttachment* attachment : m_attachments)
        attachment->registerSaveId(saveIds);
}
