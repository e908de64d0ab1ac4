#include "render/captures/ThumbnailFraming.h"

#include <algorithm>

float thumbnailDistance(const Ogre::AxisAlignedBox& box, const Ogre::Quaternion& orientation, Ogre::Radian fovY)
{
    // The corners in the camera's axes; where the camera stands moves them all alike.
    const Ogre::Quaternion toView = orientation.Inverse();
    Ogre::AxisAlignedBox view;
    for (const Ogre::Vector3& corner : box.getAllCorners())
        view.merge(toView * (corner - box.getCenter()));
    const Ogre::Vector3 size = view.getSize();
    const float side = std::max(size.x, size.y);
    return size.z * 0.5f + side * 1.2f * 0.5f / Ogre::Math::Tan(fovY * 0.5f);
}
