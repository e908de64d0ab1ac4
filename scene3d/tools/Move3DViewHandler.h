#pragma once

#include "render/scene/IView3DEventHandler.h"
#include "scene3d/materials/TargetBinding.h"

#include <OgrePlane.h>
#include <OgreRay.h>
#include <OgreVector.h>

class HomeEntityBase;
class IMovable3DEntity;
class NativeMeshObject;
class ObjectBase3d;

// Moves a freely placed object along one world axis by one of three arrows that sit just
// outside its world box on the camera's side and keep their size on screen.
class Move3DViewHandler : public IView3DEventHandler
{
public:
    Move3DViewHandler();
    ~Move3DViewHandler() override;

    bool mousePressed(View3DMouseEvent* event, IView3D* view) override;
    bool mouseReleased(View3DMouseEvent* event, IView3D* view) override;
    bool mouseMoved(View3DMouseEvent* event, IView3D* view) override;
    void activate() override;
    void deactivate() override;

    // A running drag is abandoned first: the old target gets its start position back.
    void setTarget(ObjectBase3d* object, IMovable3DEntity* movable);
    void onCameraMoved();
    void placeArrows();
    bool pickArrow(const Ogre::Ray& ray, Ogre::Vector3& axis);

    // X, Y, Z; null until the first activation.
    NativeMeshObject* arrow(int index) const { return m_arrows[index]; }
    bool isDragging() const { return m_dragging; }
    // The axis of the running drag.
    const Ogre::Vector3& dragAxis() const { return m_axis; }

private:
    // Runs after the object's own answer to the signal, which brings its nodes up to date.
    void onGeometryChanged(HomeEntityBase*);
    void placeArrowsAround(const Ogre::AxisAlignedBox& bounds);
    void abandonDrag();
    ObjectBase3d* liveTarget() const;
    static Ogre::AxisAlignedBox targetBounds(ObjectBase3d* target);
    void showArrows(bool visible);

    // X, Y, Z.
    NativeMeshObject* m_arrows[3] = {};
    IMovable3DEntity* m_movable = nullptr;
    TargetBinding<ObjectBase3d> m_binding;
    Ogre::Vector3 m_axis = Ogre::Vector3::UNIT_X;
    Ogre::Vector3 m_startPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_dragStart = Ogre::Vector3::ZERO;
    Ogre::Plane m_dragPlane;
    bool m_dragging = false;
    bool m_flip[3] = {};
};
