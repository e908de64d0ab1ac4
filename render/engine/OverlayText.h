#pragma once

#include <OgreUTFString.h>

// Overlay captions take the engine's own string type, which its overlay component provides.
Ogre::UTFString toUTFString(const wchar_t* text);
