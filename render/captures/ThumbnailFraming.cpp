#include "render/captures/ThumbnailFraming.h"

#include <algorithm>

namespace {

// The box's extent in the camera's axes; where the camera stands moves every corner alike.
Ogre::Vector3 viewSize(const Ogre::AxisAlignedBox& box, const Ogre::Quaternion& orientation)
{
    const Ogre::Quaternion toView = orientation.Inverse();
    Ogre::AxisAlignedBox view;
    for (const Ogre::Vector3& corner : box.getAllCorners())
        view.merge(toView * (corner - box.getCenter()));
    return view.getSize();
}

} // namespace

float thumbnailDistance(const Ogre::AxisAlignedBox& box, const Ogre::Quaternion& orientation, Ogre::Radian fovY)
{
    const Ogre::Vector3 size = viewSize(box, orientation);
    const float side = std::max(size.x, size.y);
    return size.z * 0.5f + side * 1.2f * 0.5f / Ogre::Math::Tan(fovY * 0.5f);
}

ThumbnailClip thumbnailClip(const Ogre::AxisAlignedBox& box, const Ogre::Quaternion& orientation, float distance)
{
    const float halfDepth = viewSize(box, orientation).z * 0.5f;
    return {(distance - halfDepth) * 0.5f, (distance + halfDepth) * 2.0f};
}
