#pragma once

#include "foundation/geometry/Vector2.h"
#include "scene3d/tools/Operate3DInPlaneViewHandler.h"

class IMovableInPlaneEntity;
class NativeMeshObject;
class ObjectBase3d;

// Moves an item on a wall face inside the wall's plane: the horizontal arrow along the wall,
// the vertical one up and down; after a vertical drag the label shows the height above the
// plane's base line.
class MoveInPlaneHandler : public Operate3DInPlaneViewHandler
{
public:
    MoveInPlaneHandler();
    ~MoveInPlaneHandler() override;

    void setTarget(ObjectBase3d* object);
    void updateGizmo() override;

    NativeMeshObject* horizontalArrow() const { return m_horizontal; }
    NativeMeshObject* verticalArrow() const { return m_vertical; }

protected:
    void endDrag() override;
    void buildGizmo() override;
    int pickPart(const Ogre::Ray& ray, Ogre::Vector3& hit) override;
    void beginDrag(Ogre::Plane& plane, const Ogre::Vector3& hit) override;
    void dragBy(const Ogre::Vector3& displacement, int part) override;
    void restoreDragStart() override;

private:
    IMovableInPlaneEntity* liveMovable() const;

    NativeMeshObject* m_horizontal = nullptr;
    NativeMeshObject* m_vertical = nullptr;
    IMovableInPlaneEntity* m_movable = nullptr;
    Vector2 m_startPosition;
};
