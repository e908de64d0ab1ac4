#pragma once

#include "render/lights/CustomShadowRender.h"

#include <OgreMaterial.h>

namespace Ogre {
class Camera;
class SceneNode;
} // namespace Ogre

// What every point light's shadow render shares: the camera "pointlight_camera" on a node of
// its own, the distance depth material and the renderer that remembers what each face saw.
// The engine makes it with the first point light and drops it before the engine root.
struct PointLightShared
{
    PointLightShared();
    ~PointLightShared();
    PointLightShared(const PointLightShared&) = delete;
    PointLightShared& operator=(const PointLightShared&) = delete;

    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::MaterialPtr depthMaterial;
    CustomShadowRender renderer;
};
