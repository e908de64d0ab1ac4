#pragma once

#include "foundation/geometry/Vector2.h"
#include "scene3d/tools/Operate3DInPlaneViewHandler.h"

class IResizableInPlaneEntity;
class NativeMeshObject;
class ObjectBase3d;

// Resizes an item on a wall face by four flat handles (top, right, bottom, left), keeping the
// opposite edge where it was; the label shows the measure the dragged handle changes.
class ResizeInPlaneHandler : public Operate3DInPlaneViewHandler
{
public:
    // The plan's smallest width or height of an item.
    static constexpr float MinimumExtent = 0.01f;

    ResizeInPlaneHandler();
    ~ResizeInPlaneHandler() override;

    void setTarget(ObjectBase3d* object);
    void updateGizmo() override;

    // 0 top, 1 right, 2 bottom, 3 left; null until the first activation.
    NativeMeshObject* handle(int index) const { return m_handles[index]; }

protected:
    void endDrag() override;
    void buildGizmo() override;
    int pickPart(const Ogre::Ray& ray, Ogre::Vector3& hit) override;
    void beginDrag(Ogre::Plane& plane, const Ogre::Vector3& hit) override;
    void dragBy(const Ogre::Vector3& displacement, int part) override;
    void restoreDragStart() override;

private:
    IResizableInPlaneEntity* liveResizable() const;

    NativeMeshObject* m_handles[4] = {};
    IResizableInPlaneEntity* m_resizable = nullptr;
    Vector2 m_startPosition;
    Vector2 m_startSize;
};
