#pragma once

#include "render/lights/CustomShadowRender.h"
#include "render/lights/SunShadowFit.h"

#include <OgreMaterial.h>
#include <OgreTexture.h>

#include <memory>

namespace Ogre {
class Camera;
class DepthBuffer;
class Light;
class RenderTarget;
class SceneNode;
} // namespace Ogre

// The sun's shadow map of one compositor: a 1024 x 1024 half-float map drawn every frame from
// an orthographic light camera fitted around what the main queue drew, and the matrices the
// directional-light pass looks a pixel up with. Until the first fit the extents are zero,
// which the light pass reads as "nothing seen from the light yet".
class MyLightCameraSetup {
public:
    // What the map may draw of its casters, in whole maps (CustomShadowRender); a map has twice
    // the pixels of a view.
    static constexpr float kMapsPerDraw = 16.0f;

    MyLightCameraSetup();
    virtual ~MyLightCameraSetup();
    MyLightCameraSetup(const MyLightCameraSetup&) = delete;
    MyLightCameraSetup& operator=(const MyLightCameraSetup&) = delete;

    // Fits the light camera to the light's direction and the box; an empty or unbounded box
    // (nothing finite was drawn) keeps the previous fit.
    virtual void setupLightCamera(const Ogre::Light* light, const Ogre::AxisAlignedBox& bounds);
    // The fit, then the depth of the casters into the map; nothing is drawn before a first fit.
    void render(const Ogre::Light* light, const Ogre::AxisAlignedBox& bounds);

    // Light camera projection (render-system depth, rows top first) times view.
    const Ogre::Matrix4& lightViewProj() const { return m_lightViewProj; }
    const Ogre::Matrix3& lightViewRotation() const { return m_lightViewRotation; }
    const Ogre::Vector3& winSz() const { return m_winSz; }
    bool hasFit() const { return m_hasFit; }
    const Ogre::TexturePtr& shadowMap() const { return m_shadowMap; }
    Ogre::Camera* lightCamera() const { return m_lightCamera; }
    const CustomShadowRender& shadowRenderer() const { return m_shadowRender; }

private:
    Ogre::Matrix4 m_lightViewProj = Ogre::Matrix4::IDENTITY;
    Ogre::Matrix3 m_lightViewRotation = Ogre::Matrix3::IDENTITY;
    Ogre::Vector3 m_winSz = Ogre::Vector3::ZERO;
    bool m_hasFit = false;
    Ogre::Affine3 m_lightView = Ogre::Affine3::IDENTITY;
    Ogre::TexturePtr m_shadowMap;
    Ogre::RenderTarget* m_shadowTarget = nullptr;
    std::unique_ptr<Ogre::DepthBuffer> m_depthBuffer;
    Ogre::Camera* m_lightCamera = nullptr;
    Ogre::SceneNode* m_lightNode = nullptr;
    CustomShadowRender m_shadowRender;
    Ogre::MaterialPtr m_depthMaterial;
};
