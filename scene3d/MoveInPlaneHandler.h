#pragma once

#include "foundation/geometry/Vector2.h"
#include "scene3d/Operate3DInPlaneViewHandler.h"
#include "scene3d/TargetBinding.h"

#include <memory>

class DistanceLabel;
class HomeEntityBase;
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

    void deactivate() override;

    void setTarget(ObjectBase3d* object);
    void updateGizmo();

    NativeMeshObject* horizontalArrow() const { return m_horizontal; }
    NativeMeshObject* verticalArrow() const { return m_vertical; }
    DistanceLabel* label() const { return m_label.get(); }

protected:
    void endDrag() override;
    void buildGizmo() override;
    int pickPart(const Ogre::Ray& ray, Ogre::Vector3& hit) override;
    void beginDrag(Ogre::Plane& plane, const Ogre::Vector3& hit) override;
    void dragBy(const Ogre::Vector3& displacement, int part) override;
    void restoreDragStart() override;

private:
    void onGeometryChanged(HomeEntityBase*) { updateGizmo(); }
    IMovableInPlaneEntity* liveMovable() const;

    NativeMeshObject* m_horizontal = nullptr;
    NativeMeshObject* m_vertical = nullptr;
    TargetBinding<HomeEntityBase> m_binding;
    IMovableInPlaneEntity* m_movable = nullptr;
    Vector2 m_startPosition;
    std::unique_ptr<DistanceLabel> m_label;
};
