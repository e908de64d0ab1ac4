#pragma once

#include "foundation/DestroySender.h"
#include "foundation/VectorFieldValues.h"
#include "foundation/WeakRef.h"
#include "scene3d/materials/TargetBinding.h"
#include "scene3d/tools/WithButton3DViewHandler.h"

#include <OgreQuaternion.h>
#include <OgreRay.h>
#include <OgreVector.h>

class HomeEntityBase;
class IRotatable3DEntity;
class NativeMeshObject;

namespace Ogre {
class SceneNode;
}

// Turns an object (or the sun through its proxy) about one world axis by dragging one of
// three rings: one degree per pixel along the ring's tangent on screen.
class Rotate3DViewHandler : public WithButton3DViewHandler
{
public:
    static constexpr int NoRing = 3;

    Rotate3DViewHandler();
    ~Rotate3DViewHandler() override;

    bool mousePressed(View3DMouseEvent* event, IView3D* view) override;
    bool mouseReleased(View3DMouseEvent* event, IView3D* view) override;
    bool mouseMoved(View3DMouseEvent* event, IView3D* view) override;
    void activate() override;
    void deactivate() override;

    // The command target owns the rotatable; the tool forgets both once it ends. A running
    // drag is abandoned first.
    void setTarget(IRotatable3DEntity* rotatable, DestroySender* commandTarget);
    void clearTarget();
    void onCameraMoved();
    // The ring the ray takes as the rings are drawn (0 X, 1 Y, 2 Z, NoRing), lit; hit is where
    // the ray meets or passes it.
    int pickRing(const Ogre::Ray& ray, Ogre::Vector3& hit);

    Ogre::SceneNode* gizmoRoot() const { return m_root; }
    // X, Y, Z; null until the first activation.
    NativeMeshObject* ring(int index) const { return m_rings[index]; }
    int pickedRing() const { return m_pickedRing; }
    float gizmoScale() const { return m_gizmoScale; }

private:
    IRotatable3DEntity* liveRotatable() const;
    // The rings stand where the target stands, whatever moved it (an undo of a move among
    // others).
    void onTargetMoved(HomeEntityBase*);
    void abandonDrag();
    void resetRingColours();

    Ogre::SceneNode* m_root = nullptr;
    NativeMeshObject* m_rings[3] = {};
    IRotatable3DEntity* m_rotatable = nullptr;
    WeakRef<DestroySender> m_commandTarget;
    // The target when it is an entity of the design.
    TargetBinding<HomeEntityBase> m_binding;
    int m_axisMask = 7;
    int m_pickedRing = NoRing;
    Ogre::Quaternion m_startOrientation;
    // The target's vector fields at the press, which Escape and undo give back exactly.
    VectorFieldValues m_startFields;
    Ogre::Quaternion m_ringStartOrientation;
    int m_pressX = 0;
    int m_pressY = 0;
    Ogre::Vector2 m_screenDirection = Ogre::Vector2::UNIT_X;
    float m_gizmoScale = 1.0f;
};
