#pragma once

#include <OgreTexture.h>

class HomeEnvCube;

// The engine side of a reflection cube. After capturing the cube's map the capture side
// announces it here: the cube emits envCubeUpdated with its guid, so every material that
// mirrors it learns of the new map, and the reference to the captured texture is released
// (the capture keeps its own).
void notifyCubeMapUpdated(HomeEnvCube& cube, Ogre::TexturePtr texture);
