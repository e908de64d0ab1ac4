/*
 * Converts between world space and the wall plane's own frame, whose zero is m_planeOrigin, and
 * sets the root node into that frame.
 */
#include "scene3d/Operate3DInPlaneViewHandler.h"

#include <OgreSceneNode.h>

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
    // The dot products undo frameOrientation() only while the axes are unit length and
    // perpendicular; z is the distance off the plane.
    return {v.dotProduct(m_xAxis), v.dotProduct(m_yAxis), v.dotProduct(m_wallPlane.normal)};
}

void Operate3DInPlaneViewHandler::placeRootInPlane()
{
    if (!m_root)
        return;
    m_root->setOrientation(frameOrientation());
    m_root->setPosition(m_planeOrigin);
}
