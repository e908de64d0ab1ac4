/*
 * Converts a light's colour and cone angles into shader constants by plain arithmetic, keeping no
 * state.
 */
#include "render/lights/LightConstants.h"

#include <cmath>

Ogre::Vector3 localLightColour(const Ogre::ColourValue& colour)
{
    // An alpha of 0.5 gives a scale of 1; the alpha itself is not raised to 2.2.
    const float scale = colour.a * 2.0f;
    return Ogre::Vector3(std::pow(colour.r, 2.2f), std::pow(colour.g, 2.2f), std::pow(colour.b, 2.2f)) * scale;
}

Ogre::Vector2 spotLightAspect(float innerAngleDegrees, float outerAngleDegrees)
{
    const float toRadians = Ogre::Math::PI / 180.0f;
    return Ogre::Vector2(std::cos(innerAngleDegrees * 0.5f * toRadians),
                         std::cos(outerAngleDegrees * 0.5f * toRadians));
}
