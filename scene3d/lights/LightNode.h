#pragma once

#include <OgreVector.h>

namespace Ogre {
class Light;
}

// Engine lights are placed and aimed through the scene node that carries them (a light's own
// position and direction are left at the origin and -Z). A light without a node gets one
// under the root on first use.
void setLightPosition(Ogre::Light* light, const Ogre::Vector3& position);
// The light shines along direction (world axes); a zero direction changes nothing.
void setLightDirection(Ogre::Light* light, const Ogre::Vector3& direction);
// Where the light's node puts it in the world.
Ogre::Vector3 lightPosition(Ogre::Light* light);
Ogre::Vector3 lightDirection(Ogre::Light* light);
