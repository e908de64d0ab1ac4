#pragma once

#include "scene3d/materials/TargetBinding.h"
#include "scene3d/tools/Operate3DViewHandler.h"

#include <OgreQuaternion.h>

#include <memory>

class DistanceLabel;
class HomeEntityBase;
class ObjectBase3d;

// A gizmo tool working in the plane of a wall face: x along the wall, y = normal x x. It
// follows its target entity, updating the gizmo on every change of its geometry.
class Operate3DInPlaneViewHandler : public Operate3DViewHandler
{
public:
    Operate3DInPlaneViewHandler();
    ~Operate3DInPlaneViewHandler() override;

    void deactivate() override;

    virtual void updateGizmo() = 0;
    DistanceLabel* label() const { return m_label.get(); }

    Ogre::Vector3 planeToWorld(float x, float y) const;
    Ogre::Vector3 worldToPlane(const Ogre::Vector3& point) const;
    Ogre::Vector3 worldVectorToPlane(const Ogre::Vector3& vector) const;

protected:
    // Reads the frame from the target's in-plane interface.
    template<class InPlane>
    void takeFrame(InPlane* target)
    {
        m_wallPlane = target->plane();
        m_xAxis = target->planeXAxis();
        m_yAxis = m_wallPlane.normal.crossProduct(m_xAxis);
        m_planeOrigin = target->planeOrigin();
    }
    Ogre::Quaternion frameOrientation() const;
    // Places the gizmo root so that a part at (x, y, 0) under it sits at the plane point (x, y).
    void placeRootInPlane();
    // Abandons a running drag and follows the object's entity, which it returns.
    HomeEntityBase* followEntityOf(ObjectBase3d* object);

    TargetBinding<HomeEntityBase> m_binding;
    std::unique_ptr<DistanceLabel> m_label;
    Ogre::Plane m_wallPlane;
    Ogre::Vector3 m_planeOrigin = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_xAxis = Ogre::Vector3::UNIT_X;
    Ogre::Vector3 m_yAxis = Ogre::Vector3::UNIT_Z;

private:
    void onGeometryChanged(HomeEntityBase*) { updateGizmo(); }
};
