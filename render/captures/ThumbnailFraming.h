#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreMath.h>
#include <OgreQuaternion.h>

// How far from the centre of a finite box a camera of the given orientation and vertical
// field of view (square picture) stands so that the box's wider side across the view fills
// the picture with a margin of 20 %: half the box's depth along the view plus the distance
// at which 1.2 times that side just fits.
float thumbnailDistance(const Ogre::AxisAlignedBox& box, const Ogre::Quaternion& orientation, Ogre::Radian fovY);

// The near and far clip distances of a camera of the given orientation standing `distance`
// from the centre of a finite box along its view: half way from the eye to the box's nearest
// depth, and twice its farthest, so that a box of any size, from millimetres to hundreds of
// metres, lies between them and the depth buffer's precision goes to it.
struct ThumbnailClip {
    float nearClip;
    float farClip;
};
ThumbnailClip thumbnailClip(const Ogre::AxisAlignedBox& box, const Ogre::Quaternion& orientation, float distance);
