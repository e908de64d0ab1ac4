#include "render/CubeFaces.h"

Ogre::Quaternion CubeFace::orientation() const
{
    const Ogre::Vector3 z = -direction.normalisedCopy();
    const Ogre::Vector3 x = up.crossProduct(z).normalisedCopy();
    const Ogre::Vector3 y = z.crossProduct(x).normalisedCopy();
    return Ogre::Quaternion(x, y, z);
}

Ogre::Plane CubeFace::mirrorAt(const Ogre::Vector3& centre) const
{
    return Ogre::Plane(mirrorNormal, mirrorNormal.dotProduct(centre));
}

const std::array<CubeFace, 6>& cubeFaces()
{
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
