#pragma once

#include "foundation/geometry/Box3d.h"
#include "foundation/geometry/OrientedRect2d.h"
#include "foundation/geometry/Vector2.h"

#include <OgreAxisAlignedBox.h>
#include <OgrePlane.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <optional>

class EntityBase;
class HomeEntityBase;

// The interfaces an entity may answer through EntityBase::queryInterface. The answer is the
// entity's sub-object of that interface (cast the void* to the interface named here); where
// one interface derives another, both ids give the same sub-object.
enum EntityInterfaceId {
    MovableEntityId = 0,          // IMovableEntity
    ResizableEntityId = 1,        // IResizableEntity
    RotatableEntityId = 2,        // IRotatableEntity
    ClonableEntityId = 3,         // IClonableEntity
    Movable3DEntityId = 5,        // IMovable3DEntity
    MovableInPlaneEntityId = 6,   // IMovableInPlaneEntity
    ResizableInPlaneEntityId = 7, // IResizableInPlaneEntity
    Rotatable3DEntityId = 8,      // IRotatable3DEntity
    Resizable3DEntityId = 9,      // IResizable3DEntity
    Box3dEntityId = 10,           // IBox3dEntity
    MaterialEntityId = 11,        // answered by 3D objects only
};

class IMovableEntity {
public:
    virtual ~IMovableEntity() = default;
    virtual Vector2 position() = 0;
    // True when the move was applied.
    virtual bool setPosition(const Vector2& position) = 0;
};

class IResizableEntity : public IMovableEntity {
public:
    virtual Vector2 size() = 0;
    virtual bool setSize(const Vector2& size) = 0;
    // 2: every resize handle; 0: only the two width handles.
    virtual int resizeMode() { return 2; }
    // Unit vector of the width direction in the plan.
    virtual Vector2 widthAxis() = 0;
};

class IRotatableEntity {
public:
    virtual ~IRotatableEntity() = default;
    virtual float rotation() = 0; // degrees
    virtual void setRotation(float degrees) = 0;
    virtual Vector2 rotationCenter() = 0;
};

class IClonableEntity {
public:
    virtual ~IClonableEntity() = default;
    // A copy, added to the current document at the source's position.
    virtual HomeEntityBase* clone() = 0;
};

class IMovable3DEntity {
public:
    virtual ~IMovable3DEntity() = default;
    virtual void setPosition3d(const Ogre::Vector3& position) = 0;
    virtual Ogre::Vector3 position3d() = 0;
    // A 3D drag ended.
    virtual void moveFinished() {}
};

class IMovableInPlaneEntity {
public:
    virtual ~IMovableInPlaneEntity() = default;
    // The wall face the entity sits on, and the frame of plane coordinates in it.
    virtual Ogre::Plane plane() = 0;
    virtual Ogre::Vector3 planeXAxis() = 0;
    virtual Ogre::Vector3 planeOrigin() = 0;
    virtual Vector2 positionInPlane() = 0;
    virtual void setPositionInPlane(const Vector2& position) = 0;
    virtual OrientedRect2d rectInPlane() = 0;
};

class IResizableInPlaneEntity : public IMovableInPlaneEntity {
public:
    virtual void setSizeInPlane(float width, float height) = 0;
};

// The plane queries of an in-plane interface answered from the frame of the box face the
// entity sits on; while it sits on none, the ground plane at the origin.
template <class InPlaneInterface>
class FacePlaneEntity : public InPlaneInterface {
public:
    Ogre::Plane plane() override { return frameOrGround().plane(); }
    Ogre::Vector3 planeXAxis() override { return frameOrGround().xAxis(); }
    Ogre::Vector3 planeOrigin() override { return frameOrGround().origin; }

protected:
    virtual std::optional<FaceFrame> faceFrame() const = 0;

private:
    FaceFrame frameOrGround() const { return faceFrame().value_or(FaceFrame()); }
};

class IRotatable3DEntity : public IMovable3DEntity {
public:
    virtual void setOrientation(const Ogre::Quaternion& orientation) = 0;
    virtual Ogre::Quaternion orientation() = 0;
    // The entity whose fields hold the turn where another answers for it (the sun's arrow for
    // the environment): undo gives those fields back exactly. Null by default.
    virtual EntityBase* turnedEntity() { return nullptr; }
    // Axes a rotate gizmo offers: x 1, y 2, z 4.
    virtual int rotationAxes() { return 7; }
};

class IResizable3DEntity : public IRotatable3DEntity {
public:
    virtual Ogre::AxisAlignedBox localBox() = 0;
    virtual Ogre::Vector3 scale3d() = 0;
    virtual void setScale3d(const Ogre::Vector3& scale) = 0;
    virtual void setPositionAndScale(const Ogre::Vector3& position, const Ogre::Vector3& scale)
    {
        setPosition3d(position);
        setScale3d(scale);
    }
    // A 3D scale drag ended.
    virtual void resizeFinished() {}
};

class IBox3dEntity {
public:
    virtual ~IBox3dEntity() = default;
    virtual Box3d box3d() = 0;
};
