#include "CommandSamples.h"

void PlacedBox::declareFields(ClassDefinitionBase& definition)
{
    HomeEntityBase::declareFields(definition);
    definition.addVector2Field("position", &PlacedBox::planPosition);
    definition.addVector2Field("size", &PlacedBox::planSize);
    definition.addFloatField("rotate", &PlacedBox::planRotation);
}

void* PlacedBox::queryInterface(int interfaceId)
{
    switch (interfaceId) {
    case MovableEntityId:
    case ResizableEntityId: return static_cast<IResizableEntity*>(this);
    case RotatableEntityId: return static_cast<IRotatableEntity*>(this);
    case Movable3DEntityId:
    case Rotatable3DEntityId:
    case Resizable3DEntityId: return static_cast<IResizable3DEntity*>(this);
    case MovableInPlaneEntityId:
    case ResizableInPlaneEntityId: return static_cast<IResizableInPlaneEntity*>(this);
    default: return nullptr;
    }
}

bool PlacedBox::setPosition(const Vector2& value)
{
    planPosition = value;
    changes.push_back("position");
    return true;
}

bool PlacedBox::setSize(const Vector2& value)
{
    planSize = value;
    changes.push_back("size");
    return true;
}

void PlacedBox::setRotation(float degrees)
{
    planRotation = degrees;
    changes.push_back("rotation");
}

void PlacedBox::setPosition3d(const Ogre::Vector3& value)
{
    position3 = value;
    changes.push_back("position3d");
}

void PlacedBox::setScale3d(const Ogre::Vector3& value)
{
    scale3 = value;
    changes.push_back("scale3d");
}

void PlacedBox::setPositionInPlane(const Vector2& value)
{
    inPlanePosition = value;
    changes.push_back("positionInPlane");
}

OrientedRect2d PlacedBox::rectInPlane()
{
    return OrientedRect2d(Box2d(Vector2(0, 0), inPlaneSize), Vector2(1, 0), inPlanePosition);
}

void PlacedBox::setSizeInPlane(float width, float height)
{
    inPlaneSize = Vector2(width, height);
    changes.push_back("sizeInPlane");
}

void registerCommandSamples()
{
    PlacedBox::staticClassDefinition();
}
