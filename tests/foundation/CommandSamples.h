#pragma once

#include "foundation/EntityInterfaces.h"
#include "foundation/geometry/Box2d.h"
#include "foundation/HomeEntityBase.h"

#include <string>
#include <vector>

// A small placeable entity answering the plan and 3D transform interfaces. Every change
// through an interface is written into `changes`, so tests can see the order of the calls.
class PlacedBox : public HomeEntityBase,
                  public IResizableEntity,
                  public IRotatableEntity,
                  public IResizable3DEntity,
                  public IResizableInPlaneEntity {
    REFLECTED_CLASS(PlacedBox, 4)

    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 8; }
    void* queryInterface(int interfaceId) override;

    // Plan
    Vector2 position() override { return planPosition; }
    bool setPosition(const Vector2& value) override;
    Vector2 size() override { return planSize; }
    bool setSize(const Vector2& value) override;
    Vector2 widthAxis() override { return Vector2(1, 0); }
    float rotation() override { return planRotation; }
    void setRotation(float degrees) override;
    Vector2 rotationCenter() override { return planPosition; }

    // 3D
    void setPosition3d(const Ogre::Vector3& value) override;
    Ogre::Vector3 position3d() override { return position3; }
    void setOrientation(const Ogre::Quaternion& value) override { orientation3 = value; }
    Ogre::Quaternion orientation() override { return orientation3; }
    Ogre::AxisAlignedBox localBox() override { return Ogre::AxisAlignedBox(-0.5, -0.5, 0, 0.5, 0.5, 1); }
    Ogre::Vector3 scale3d() override { return scale3; }
    void setScale3d(const Ogre::Vector3& value) override;
    void resizeFinished() override { ++resizesFinished; }
    void moveFinished() override { ++movesFinished; }

    // In a wall's plane
    Ogre::Plane plane() override { return Ogre::Plane(Ogre::Vector3::UNIT_Y, 0); }
    Ogre::Vector3 planeXAxis() override { return Ogre::Vector3::UNIT_X; }
    Ogre::Vector3 planeOrigin() override { return Ogre::Vector3::ZERO; }
    Vector2 positionInPlane() override { return inPlanePosition; }
    void setPositionInPlane(const Vector2& value) override;
    OrientedRect2d rectInPlane() override;
    void setSizeInPlane(float width, float height) override;

    Vector2 planPosition;
    Vector2 planSize{1, 1};
    float planRotation = 0;
    Ogre::Vector3 position3 = Ogre::Vector3::ZERO;
    Ogre::Vector3 scale3 = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion orientation3 = Ogre::Quaternion::IDENTITY;
    Vector2 inPlanePosition;
    Vector2 inPlaneSize{0.8f, 2.0f};
    int resizesFinished = 0;
    int movesFinished = 0;
    std::vector<std::string> changes;
};

void registerCommandSamples();
