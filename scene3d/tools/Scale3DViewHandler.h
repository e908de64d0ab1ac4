#pragma once

#include "scene3d/materials/TargetBinding.h"
#include "scene3d/tools/Operate3DViewHandler.h"

#include <memory>
#include <vector>

class DistanceLabel;
class HomeEntityBase;
class IResizable3DEntity;
class NativeMeshObject;

// Resizes an object along one of its own axes by one of six cube handles on the faces of its
// scaled box, keeping the opposite face in place; the label shows the size along the axis.
class Scale3DViewHandler : public Operate3DViewHandler
{
public:
    Scale3DViewHandler();
    ~Scale3DViewHandler() override;

    void deactivate() override;

    void setTarget(IResizable3DEntity* resizable, HomeEntityBase* entity);
    void updateHandles();

    // 0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z; empty until the first activation.
    const std::vector<NativeMeshObject*>& handles() const { return m_handles; }
    DistanceLabel* label() const { return m_label.get(); }
    int draggedPart() const { return m_draggedPart; }

protected:
    void endDrag() override;
    void buildGizmo() override;
    int pickPart(const Ogre::Ray& ray, Ogre::Vector3& hit) override;
    void beginDrag(Ogre::Plane& plane, const Ogre::Vector3& hit) override;
    void dragBy(const Ogre::Vector3& displacement, int part) override;
    void restoreDragStart() override;

private:
    void onGeometryChanged(HomeEntityBase*) { updateHandles(); }
    IResizable3DEntity* liveResizable() const;

    IResizable3DEntity* m_resizable = nullptr;
    TargetBinding<HomeEntityBase> m_binding;
    std::vector<NativeMeshObject*> m_handles;
    Ogre::Vector3 m_dragAxis = Ogre::Vector3::UNIT_X;
    // The direction of the drag plane in which a move counts along the axis: the axis itself,
    // or the screen's up for an axis along the line of sight.
    Ogre::Vector3 m_dragMeasure = Ogre::Vector3::UNIT_X;
    Ogre::Vector3 m_startPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_startScale = Ogre::Vector3::UNIT_SCALE;
    std::unique_ptr<DistanceLabel> m_label;
    int m_draggedPart = -1;
};
