/*
 * Builds a coordinate frame for each face of a turned and moved box, and finds the face a ray
 * meets. The face number selects a fixed local rotation and origin corner, which the box's
 * orientation and position then carry into the world. Points are measured on a face through that
 * same frame. Picking does without the frames: it meets the ray's line with the face planes in the
 * world and tests the hit in box coordinates.
 */
#include "foundation/geometry/Box3d.h"

#include <OgrePlane.h>
#include <OgreRay.h>

namespace {

Ogre::Quaternion rotX(float degrees)
{
    return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_X);
}

Ogre::Quaternion rotY(float degrees)
{
    return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Y);
}

// Strictly inside the rectangle that face spans in local coordinates.
bool insideFace(const Box3d& box, int face, const Ogre::Vector3& l)
{
    const auto between = [](float lo, float v, float hi) { return lo < v && v < hi; };
    // Faces come in pairs along one axis, so face / 2 names the coordinate to leave out: 0 for x,
    // 1 for y, otherwise z.
    switch (face / 2) {
    case 0:
        return between(box.min.y, l.y, box.max.y) && between(box.min.z, l.z, box.max.z);
    case 1:
        return between(box.min.x, l.x, box.max.x) && between(box.min.z, l.z, box.max.z);
    default:
        return between(box.min.x, l.x, box.max.x) && between(box.min.y, l.y, box.max.y);
    }
}

} // namespace

Ogre::Quaternion Box3d::faceFrame(int face, Ogre::Vector3& origin) const
{
    Ogre::Quaternion local;
    Ogre::Vector3 corner;
    // Rotations apply right to left. For face 0, rotY(90) takes x to -Z and z to +X, then rotX(90)
    // takes that -Z to +Y: the frame's x runs along +Y, its y along +Z and its normal along +X.
    // The corner must be the one both axes lead away from across the face, so that points on it
    // measure from 0 up to faceSize.
    switch (face) {
    case 0:
        local = rotX(90) * rotY(90);
        corner = {max.x, min.y, min.z};
        break;
    case 1:
        local = rotX(90) * rotY(-90);
        corner = {min.x, max.y, min.z};
        break;
    case 2:
        local = rotY(180) * rotX(-90);
        corner = {max.x, max.y, min.z};
        break;
    case 3:
        local = rotX(90);
        corner = min;
        break;
    case 4:
        local = Ogre::Quaternion::IDENTITY;
        corner = {min.x, min.y, max.z};
        break;
    default:
        local = rotX(180);
        corner = {min.x, max.y, min.z};
        break;
    }
    origin = position + orientation * corner;
    return orientation * local;
}

FaceFrame Box3d::faceFrame(int face) const
{
    FaceFrame frame;
    frame.orientation = faceFrame(face, frame.origin);
    return frame;
}

Ogre::Vector2 Box3d::faceSize(int face) const
{
    const Ogre::Vector3 size = max - min;
    switch (face) {
    case 0:
    case 1:
        return {size.y, size.z};
    case 2:
    case 3:
        return {size.x, size.z};
    case 4:
    case 5:
        return {size.x, size.y};
    default:
        return Ogre::Vector2::ZERO;
    }
}

Ogre::Vector3 Box3d::toFaceLocal(int face, const Ogre::Vector3& worldPoint) const
{
    Ogre::Vector3 origin;
    const Ogre::Quaternion rotation = faceFrame(face, origin);
    const Ogre::Vector3 d = worldPoint - origin;
    // With a unit orientation the frame's axes are perpendicular unit vectors, so dot products
    // give the coordinates without an inverse. The z result is the signed height over the face,
    // positive outside.
    return {d.dotProduct(rotation * Ogre::Vector3::UNIT_X), d.dotProduct(rotation * Ogre::Vector3::UNIT_Y),
            d.dotProduct(rotation * Ogre::Vector3::UNIT_Z)};
}

int Box3d::pickFace(const Ogre::Vector3& rayOrigin, const Ogre::Vector3& rayDirection) const
{
    const Ogre::Vector3 axes[6] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X,
                                   Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Y,
                                   Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Z};
    // Distance of each face from position along its own outward normal, hence the flipped signs:
    // min.x = -2 puts face 1 at distance 2.
    const float distances[6] = {max.x, -min.x, max.y, -min.y, max.z, -min.z};
    const Ogre::Ray ray(rayOrigin, rayDirection);
    const Ogre::Quaternion toLocal = orientation.Inverse();
    for (int face = 0; face < 6; ++face) {
        const Ogre::Vector3 normal = orientation * axes[face];
        // Skips faces turned away from the ray and those parallel to it, whose plane has no single
        // meeting point with the line. The negated form skips NaN as well.
        if (!(normal.dotProduct(rayDirection) < 0))
            continue;
        const Ogre::Plane plane(normal, position + normal * distances[face]);
        // The line's parameter is used even when it lies behind the ray's origin.
        const Ogre::Vector3 hit = ray.getPoint(ray.intersects(plane).second);
        if (insideFace(*this, face, toLocal * (hit - position)))
            return face;
    }
    return -1;
}
