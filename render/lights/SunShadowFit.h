#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreMatrix3.h>
#include <OgreMatrix4.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

// The sun's orthographic shadow camera fitted around a box: it looks along the light with a
// fixed up axis, its window and depth enclose the box seen from the light, and it stands 6
// units behind the box's near face.
struct SunShadowFit
{
    Ogre::Vector3 up;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    Ogre::Vector2 window;
    float nearClip = 1.0f;
    float farClip = 0.0f;
    // (window width, window height, depth + 5): what the depth map's values are scaled by.
    Ogre::Vector3 winSz;
    Ogre::Affine3 view;
};

// The up axis the shadow camera keeps for a (unit) light direction: a light nearly along the
// y axis takes its cross product with x, any other the direction-perpendicular part of y.
Ogre::Vector3 sunShadowUp(const Ogre::Vector3& direction);

// False, leaving fit alone, for a zero direction or a box that is empty or unbounded.
bool fitSunShadowCamera(const Ogre::Vector3& direction, const Ogre::AxisAlignedBox& bounds, SunShadowFit& fit);
