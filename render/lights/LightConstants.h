#pragma once

#include <OgreColourValue.h>
#include <OgreVector.h>

// What the local-light programs are given for a light's colour: each channel taken to the
// linear scale (power 2.2) and scaled by twice the alpha, which carries the intensity.
Ogre::Vector3 localLightColour(const Ogre::ColourValue& colour);

// The cosines of half the inner and half the outer cone angle (degrees), between which a
// spot light fades out.
Ogre::Vector2 spotLightAspect(float innerAngleDegrees, float outerAngleDegrees);
