/*
 * Rotates the box's corners into the light's frame to measure its extent there, then derives the
 * window, clip distances and camera position from that extent. Orientation comes first because the
 * measurement depends on it.
 */
#include "render/lights/SunShadowFit.h"

#include "render/scene/LookAlong.h"

#include <OgreMath.h>

Ogre::Vector3 sunShadowUp(const Ogre::Vector3& d)
{
    // Within about 27 degrees of the y axis, the cross product with y shrinks towards zero, so x
    // replaces it.
    if (d.x * d.x + d.z * d.z < 0.2f)
        return d.crossProduct(Ogre::Vector3::UNIT_X);
    return d.crossProduct(Ogre::Vector3::UNIT_Y).crossProduct(d);
}

bool fitSunShadowCamera(const Ogre::Vector3& direction, const Ogre::AxisAlignedBox& bounds, SunShadowFit& fit)
{
    if (direction.isZeroLength() || !bounds.isFinite())
        return false;
    const Ogre::Vector3 d = direction.normalisedCopy();
    const Ogre::Vector3 up = sunShadowUp(d);
    const Ogre::Quaternion orientation = lookAlong(d, up);
    // Seen from the light the box's extent does not depend on where the camera stands.
    const Ogre::Matrix4 rotation = Ogre::Math::makeViewMatrix(Ogre::Vector3::ZERO, orientation);
    Ogre::AxisAlignedBox lightSpace;
    for (const Ogre::Vector3& corner : bounds.getAllCorners())
        lightSpace.merge(rotation * corner);
    const Ogre::Vector3 size = lightSpace.getSize();

    fit.up = up;
    fit.orientation = orientation;
    // A box 4 deep puts the camera 8 from its centre: the box spans 6 to 10, farClip is 10,
    // winSz.z 9.
    fit.position = bounds.getCenter() - d * (size.z * 0.5f + 1.0f + 5.0f);
    fit.window = Ogre::Vector2(size.x, size.y);
    fit.nearClip = 1.0f;
    fit.farClip = size.z + 1.0f + 5.0f;
    fit.winSz = Ogre::Vector3(size.x, size.y, size.z + 5.0f);
    fit.view = Ogre::Math::makeViewMatrix(fit.position, orientation);
    return true;
}
