#pragma once

#include "render/scene/IView3DEventHandler.h"

#include <OgrePlane.h>
#include <OgreRay.h>
#include <OgreVector.h>

namespace Ogre {
class SceneNode;
}

// Base of the gizmo tools that drag a part of their gizmo in a plane: a left press on a part
// starts the drag, moves hand the displacement on the drag plane to the tool, any release
// ends it and lets the tool record its command. Leaving the slot, or a new target, in the
// middle of a drag puts the start values back and records nothing.
class Operate3DViewHandler : public IView3DEventHandler
{
public:
    ~Operate3DViewHandler() override;

    bool mousePressed(View3DMouseEvent* event, IView3D* view) override;
    bool mouseReleased(View3DMouseEvent* event, IView3D* view) override;
    bool mouseMoved(View3DMouseEvent* event, IView3D* view) override;
    void activate() override;
    void deactivate() override;

    Ogre::SceneNode* gizmoRoot() const { return m_root; }
    bool isDragging() const { return m_dragging; }
    int pickedPart() const { return m_pickedPart; }

protected:
    virtual void endDrag() {}
    virtual void buildGizmo() {}
    virtual int pickPart(const Ogre::Ray& ray, Ogre::Vector3& hit) = 0;
    virtual void beginDrag(Ogre::Plane& plane, const Ogre::Vector3& hit) = 0;
    virtual void dragBy(const Ogre::Vector3& displacement, int part) = 0;
    // Puts the target back to the values kept by beginDrag.
    virtual void restoreDragStart() = 0;

    // Ends a running drag without recording it; the target gets its start values back.
    void abandonDrag();

    Ogre::SceneNode* m_root = nullptr;
    bool m_dragging = false;
    int m_pickedPart = -1;
    Ogre::Plane m_dragPlane;
    Ogre::Vector3 m_dragStart = Ogre::Vector3::ZERO;
};
