#include "render/captures/HomeEnvCubeEngine.h"

#include "document/environment/HomeEnvCube.h"

void notifyCubeMapUpdated(HomeEnvCube& cube, Ogre::TexturePtr texture)
{
    cube.notifyCubeMapUpdated();
    texture.reset();
}
