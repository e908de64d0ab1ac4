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
    // What a face of a light's cube map may draw of its casters, in whole faces
    // (CustomShadowRender).
    static constexpr float kFacesPerDraw = 8.0f;
    // What the maps drawn for one picture may cover in all, in whole faces: a face that could
    // pass what is left waits for a later frame, its light meanwhile shining without a shadow.
    // Sixteen lights whose maps each see thousands of solids stacked within their reach would
    // otherwise draw 96 faces' budgets in one frame.
    static constexpr float kFacesPerPicture = 96.0f;

    PointLightShared();
    ~PointLightShared();
    PointLightShared(const PointLightShared&) = delete;
    PointLightShared& operator=(const PointLightShared&) = delete;

    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::MaterialPtr depthMaterial;
    CustomShadowRender renderer;
    // What the maps drawn for the picture under way covered, in whole faces.
    float facesDrawn = 0;
};
