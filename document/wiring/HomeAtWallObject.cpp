/*
 * Keeps an item's world position and rotation in step with the wall face it hangs on. Attaching,
 * the wall's geometry signal and resolving after a load each recompute the stored values from the
 * face. The world getters compute from the face while there is a wall and fall back on the stored
 * values otherwise, so those are what a free item lives on.
 */
#include "document/wiring/HomeAtWallObject.h"

#include "document/walls/HomeWall.h"
#include "foundation/geometry/DesignRange.h"

HomeAtWallObject::HomeAtWallObject()
    : m_attachWall([this](SignalSaferGroup& group, HomeEntityBase* wall) {
        group.connect(wall->geometryChanged, this, &HomeAtWallObject::onAttachedWallGeometry, wall);
    })
{
    markGeometryField("positionAtWall");
}

void HomeAtWallObject::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addEntityRefField("attachWall", &HomeAtWallObject::m_attachWall);
    d.addIntField("attachWallFace", &HomeAtWallObject::m_attachWallFace, 0, 1);
    d.addVector2Field("positionAtWall", &HomeAtWallObject::m_positionAtWall, kMaxDesignMagnitude);
    d.addVector3Field("worldPosition", &HomeAtWallObject::m_worldPosition, kMaxDesignMagnitude);
    d.addQuaternionField("worldRotate", &HomeAtWallObject::m_worldRotate);
}

void* HomeAtWallObject::queryInterface(int id)
{
    // The cast must come before the conversion to void*: the caller reads the pointer as that
    // interface, whose base part can lie at another address than the item itself.
    return id == MovableInPlaneEntityId ? static_cast<IMovableInPlaneEntity*>(this) : nullptr;
}

void HomeAtWallObject::resolveWall(const SaveIdMap& saveIds)
{
    resolveRefFields(saveIds);
    // An id that names something other than a wall leaves the item free.
    if (m_attachWall.get() && !getAttachWall())
        m_attachWall.set(nullptr);
}

void HomeAtWallObject::resolveReferences(const SaveIdMap& saveIds)
{
    resolveWall(saveIds);
    if (HomeWall* wall = getAttachWall()) {
        m_worldPosition = getWorldPosition(0);
        m_worldRotate = wall->getFaceOrientation(m_attachWallFace);
    }
}

HomeWall* HomeAtWallObject::getAttachWall() const
{
    // The reference can hold any entity, so null means either no target or a target that is not a
    // wall.
    return dynamic_cast<HomeWall*>(m_attachWall.get());
}

void HomeAtWallObject::attachToWall(HomeWall* wall, int face, const Vector2& positionAtWall)
{
    m_attachWall.set(wall);
    m_attachWallFace = face;
    m_positionAtWall = positionAtWall;
    geometryChanged.emit(this);
    // With a null wall this returns the stored position plus a zero offset, so the position stays
    // as it was, and the rotation is left alone too.
    m_worldPosition = getWorldPosition(0);
    if (HomeWall* attached = getAttachWall())
        m_worldRotate = attached->getFaceOrientation(face);
}

// The stored values are refreshed before the signal goes out, so listeners that read them find the
// item's new place.
void HomeAtWallObject::onAttachedWallGeometry(HomeEntityBase*)
{
    if (HomeWall* wall = getAttachWall()) {
        m_worldPosition = getWorldPosition(0);
        m_worldRotate = wall->getFaceOrientation(m_attachWallFace);
    }
    geometryChanged.emit(this);
}

void HomeAtWallObject::setFreeTransform(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    // The wall is dropped first, so listeners of the signal below find a free item whose world
    // getters return the values given here.
    m_attachWall.set(nullptr);
    m_worldPosition = position;
    m_worldRotate = rotation;
    geometryChanged.emit(this);
}

Vector2 HomeAtWallObject::getPositionAtWall() const
{
    if (getAttachWall())
        return m_positionAtWall;
    const Ogre::Vector3 turned = m_worldRotate * m_worldPosition;
    return Vector2(turned.x, turned.y);
}

Ogre::Vector3 HomeAtWallObject::getWorldPosition(float distance) const
{
    // The offset is turned with the item: at distance 0.1 an unrotated free item at (1, 2, 0)
    // gives (1, 2.1, 0).
    const Ogre::Vector3 out(0, distance, 0);
    if (HomeWall* wall = getAttachWall())
        return wall->getFacePointWorld(m_attachWallFace, m_positionAtWall) + wall->getFaceOrientation(m_attachWallFace) * out;
    return m_worldPosition + m_worldRotate * out;
}

Ogre::Quaternion HomeAtWallObject::getWorldRotation() const
{
    if (HomeWall* wall = getAttachWall())
        return wall->getFaceOrientation(m_attachWallFace);
    return m_worldRotate;
}

std::optional<FaceFrame> HomeAtWallObject::faceFrame() const
{
    HomeWall* wall = getAttachWall();
    if (!wall)
        return std::nullopt;
    // Box face 3 (-Y) is wall face 0, box face 2 (+Y) wall face 1.
    return wall->box3d().faceFrame(m_attachWallFace == 0 ? 3 : 2);
}

void HomeAtWallObject::setPositionInPlane(const Vector2& position)
{
    setVector2Field("positionAtWall", position);
}

OrientedRect2d HomeAtWallObject::sizeRect(float halfWidth, float halfHeight) const
{
    // The box is centred on zero and the position moves it: half sizes 0.25 and 0.175 at (2, 1)
    // cover 1.75 to 2.25 along the wall and 0.825 to 1.175 in height.
    return OrientedRect2d(Box2d(Vector2(-halfWidth, -halfHeight), Vector2(halfWidth, halfHeight)), Vector2(1, 0),
                          getPositionAtWall());
}
