/*
 * Keeps the frame of a wall plane and converts between it and world space for the tools built on
 * it. Dot products with the axes lead into the plane, and a quaternion made from the same axes
 * leads back, which requires them to be orthonormal.
 */
#include "scene3d/tools/Operate3DInPlaneViewHandler.h"

#include "foundation/HomeEntityBase.h"
#include "render/scene/EngineGuard.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/DistanceLabel.h"

#include <OgreSceneNode.h>

Operate3DInPlaneViewHandler::Operate3DInPlaneViewHandler()
{
    m_binding.setRebind([this](SignalSaferGroup& group, HomeEntityBase* entity) {
        group.connect(entity->geometryChanged, this, &Operate3DInPlaneViewHandler::onGeometryChanged, entity);
    });
}

Operate3DInPlaneViewHandler::~Operate3DInPlaneViewHandler() = default;

void Operate3DInPlaneViewHandler::deactivate()
{
    // The base puts back an unfinished drag through the target, so the binding may be cleared only
    // afterwards.
    Operate3DViewHandler::deactivate();
    if (m_binding.target())
        m_binding.setTarget(nullptr);
    if (m_label)
        m_label->setVisible(false);
}

HomeEntityBase* Operate3DInPlaneViewHandler::followEntityOf(ObjectBase3d* object)
{
    // Restoring the start values needs the old binding, so this precedes the switch.
    abandonDrag();
    HomeEntityBase* entity = object->entity();
    if (entity != m_binding.target())
        m_binding.setTarget(entity);
    return entity;
}

Ogre::Quaternion Operate3DInPlaneViewHandler::frameOrientation() const
{
    Ogre::Quaternion q;
    q.FromAxes(m_xAxis, m_yAxis, m_wallPlane.normal);
    return q;
}

Ogre::Vector3 Operate3DInPlaneViewHandler::planeToWorld(float x, float y) const
{
    return frameOrientation() * Ogre::Vector3(x, y, 0) + m_planeOrigin;
}

Ogre::Vector3 Operate3DInPlaneViewHandler::worldToPlane(const Ogre::Vector3& point) const
{
    return worldVectorToPlane(point - m_planeOrigin);
}

Ogre::Vector3 Operate3DInPlaneViewHandler::worldVectorToPlane(const Ogre::Vector3& v) const
{
    // The origin plays no part for a direction. With normal (1, 0, 0) and x axis (0, 1, 0), the y
    // axis is (0, 0, 1), and (0, 2, 3) becomes (2, 3, 0).
    return {v.dotProduct(m_xAxis), v.dotProduct(m_yAxis), v.dotProduct(m_wallPlane.normal)};
}

void Operate3DInPlaneViewHandler::placeRootInPlane()
{
    if (!m_root)
        return;
    setNodeOrientation(m_root, frameOrientation());
    setNodePosition(m_root, m_planeOrigin);
}
