/*
 * Stands between computed values and the engine's nodes: each setter passes on a usable value, and
 * otherwise logs it and leaves the node as it was. SafeBounds applies the same test to points
 * gathered into a box.
 */
#include "render/scene/EngineGuard.h"

#include "foundation/Log.h"

#include <OgreSceneNode.h>

#include <cmath>
#include <limits>

namespace {

bool isSafeNumber(float value)
{
    return std::fabs(value) <= kMaxEngineMagnitude; // false for NaN
}

void refuse(const char* what, const Ogre::Vector3& value)
{
    writeLog("engine: %s (%g, %g, %g) is not finite or beyond +-%g; not handed over", what, value.x, value.y,
             value.z, kMaxEngineMagnitude);
}

} // namespace

bool isEngineSafe(const Ogre::Vector3& value)
{
    return isSafeNumber(value.x) && isSafeNumber(value.y) && isSafeNumber(value.z);
}

// One test covers all four parts, since a NaN or infinite part makes the norm so too. The lower
// limit refuses a zero quaternion, which has no turn to normalise.
bool isEngineSafe(const Ogre::Quaternion& value)
{
    const float norm = value.Norm();
    return std::isfinite(norm) && norm >= std::numeric_limits<float>::min();
}

void setNodePosition(Ogre::Node* node, const Ogre::Vector3& position)
{
    if (isEngineSafe(position))
        node->setPosition(position);
    else
        refuse("position", position);
}

void setNodeScale(Ogre::Node* node, const Ogre::Vector3& scale)
{
    if (isEngineSafe(scale))
        node->setScale(scale);
    else
        refuse("scale", scale);
}

void setNodeOrientation(Ogre::Node* node, const Ogre::Quaternion& orientation)
{
    if (isEngineSafe(orientation))
        node->setOrientation(orientation);
    else
        refuse("turn", Ogre::Vector3(orientation.x, orientation.y, orientation.z));
}

void setNodeDirection(Ogre::SceneNode* node, const Ogre::Vector3& direction)
{
    // A zero direction is skipped without a log line, as it cannot be normalised.
    if (!isEngineSafe(direction))
        refuse("direction", direction);
    else if (!direction.isZeroLength())
        node->setDirection(direction.normalisedCopy(), Ogre::Node::TS_WORLD);
}

void SafeBounds::merge(const Ogre::Vector3& point)
{
    if (!m_safe)
        return;
    if (isEngineSafe(point)) {
        m_box.merge(point);
        return;
    }
    // One bad point empties the box for good. Later points return early, so it is logged once and
    // no partial box remains.
    refuse("mesh point", point);
    m_safe = false;
    m_box.setNull();
}
