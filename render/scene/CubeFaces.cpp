/*
 * Supplies the camera orientation and mirror plane for each cube face from one fixed table.
 */
#include "render/scene/CubeFaces.h"

#include "render/scene/LookAlong.h"

Ogre::Quaternion CubeFace::orientation() const
{
    return lookAlong(direction, up);
}

Ogre::Plane CubeFace::mirrorAt(const Ogre::Vector3& centre) const
{
    // The plane's constant is the centre's distance along the normal: a Z normal and centre (2, 3,
    // 5) give the plane z = 5.
    return Ogre::Plane(mirrorNormal, mirrorNormal.dotProduct(centre));
}

const std::array<CubeFace, 6>& cubeFaces()
{
    // Each mirror normal is perpendicular to both direction and up, so the mirror swaps only left
    // and right.
    static const std::array<CubeFace, 6> table{{
        {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z},
        {Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z},
        {Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_X},
        {Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_X},
        {Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_X},
        {Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_X},
    }};
    return table;
}
