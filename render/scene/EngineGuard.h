#pragma once

#include "foundation/geometry/DesignRange.h"

#include <OgreAxisAlignedBox.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace Ogre {
class Node;
class SceneNode;
}

// The one gate through which the 3D objects hand placements and bounds to the engine. The
// engine ends the program on an assertion for a NaN position, scale or turn, and its boxes
// turn infinite or huge values into NaN and assert on those. No sound design comes near; a
// value that does anyway (an edit through code, a computation gone wrong) is not handed over:
// the node keeps what it had, the mesh is drawn nowhere, and the log says so.

// A hundred times the design range: whatever the 3D objects make of a sound design (joints,
// frames, offsets, a model's scaled parts) passes, and products of such values stay far
// inside float range.
constexpr float kMaxEngineMagnitude = 100.0f * kMaxDesignMagnitude;

bool isEngineSafe(const Ogre::Vector3& value);
// Finite, and still a turn once the engine normalises it (not zero, no overflow).
bool isEngineSafe(const Ogre::Quaternion& value);

// The node's own setters, leaving it as it was for a value that is not safe.
void setNodePosition(Ogre::Node* node, const Ogre::Vector3& position);
void setNodeScale(Ogre::Node* node, const Ogre::Vector3& scale);
void setNodeOrientation(Ogre::Node* node, const Ogre::Quaternion& orientation);
// Turns the node's -Z axis to the world direction; a zero direction changes nothing.
void setNodeDirection(Ogre::SceneNode* node, const Ogre::Vector3& direction);

// The bounds of a mesh's points, gathered one at a time. A point that is not safe makes the
// box null, which the engine draws nowhere (merging it would assert).
class SafeBounds
{
public:
    void merge(const Ogre::Vector3& point);
    const Ogre::AxisAlignedBox& box() const { return m_box; }

private:
    Ogre::AxisAlignedBox m_box;
    bool m_safe = true;
};
