#pragma once

#include "foundation/DestroySender.h"
#include "foundation/EntityInterfaces.h"

#include <vector>

class NativeMeshObject;

namespace Ogre {
class SceneNode;
}

// Lets the rotate tool turn the sun: the orientation is read from the sun light and written
// back into it and into the design's environment, and an arrow along the light shows where
// it shines.
class LightDirection : public DestroySender, public IRotatable3DEntity
{
public:
    LightDirection() = default;
    ~LightDirection() override;
    LightDirection(const LightDirection&) = delete;
    LightDirection& operator=(const LightDirection&) = delete;

    void setPosition3d(const Ogre::Vector3& position) override;
    Ogre::Vector3 position3d() override { return m_position; }
    // Local +Z along the sun's light.
    Ogre::Quaternion orientation() override;
    // Turns the sun so that it shines along the orientation's +Z. The design's environment
    // takes the direction and announces it, without an undo step (the rotate tool records
    // the turn); the design counts as modified, so the change is not lost unasked.
    void setOrientation(const Ogre::Quaternion& orientation) override;
    // The current design's environment, whose sun direction the arrow turns.
    EntityBase* turnedEntity() override;

    // The arrow is built on the first showing. Callers hide it only after showing it once.
    void showGizmo(bool show);

    // The orientation whose local Z is d, its x axis square to d and to world Z, or to world Y
    // where d lies close to Z; d must have length.
    static Ogre::Quaternion orientationAlong(const Ogre::Vector3& d);

    Ogre::SceneNode* gizmoNode() const { return m_gizmoNode; }
    const std::vector<NativeMeshObject*>& arrowMeshes() const { return m_arrowMeshes; }

private:
    Ogre::Vector3 m_position = Ogre::Vector3::ZERO;
    Ogre::SceneNode* m_gizmoNode = nullptr;
    std::vector<NativeMeshObject*> m_arrowMeshes;
};
