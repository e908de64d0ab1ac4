#pragma once

#include <OgreTexture.h>
#include <OgreVector.h>

namespace Ogre {
class Camera;
class Entity;
class Light;
class RenderTarget;
} // namespace Ogre

// One point light of the scene with the cube shadow map it draws into while it holds one (see
// PointShadowPool). The light hangs on a scene node of its own (createObjectNode): its owner places
// it through light()->getParentSceneNode() and sets its diffuse colour (alpha carries the
// intensity), attenuation range and visibility on the light. Made and destroyed through
// RenderEngine::createPointLight / destroyPointLight.
class PointLightShadow {
public:
    PointLightShadow();
    // Gives its map back; the light itself goes with RenderEngine::destroyPointLight.
    ~PointLightShadow();
    PointLightShadow(const PointLightShadow&) = delete;
    PointLightShadow& operator=(const PointLightShadow&) = delete;

    Ogre::Light* light() const { return m_light; }
    // The map the pool lent the light; null while it has none.
    const Ogre::TexturePtr& shadowMap() const { return m_shadowMap; }
    // A map lent by the pool (or taken back, null): a new one is drawn before it is read.
    void setShadowMap(const Ogre::TexturePtr& map);

    // Adds the light into the lit colour of target's first viewport with the shared volume:
    // nothing when the light is hidden or its range sphere is out of the camera's view. With
    // shadows on and a map lent, the cube map is drawn again first when the map is new to the
    // light or the light moved, or when a caster within its range changed, a face at a time
    // while the picture's maps are not spent (PointLightShared::kFacesPerPicture): the faces
    // left are drawn in later frames. Without a map, or while its map waits, the light casts
    // no shadow.
    void renderLightPass(Ogre::RenderTarget* target, bool shadowsEnabled, Ogre::Entity* volume, Ogre::Camera* camera);

    // Whether the light's pass covers the whole view rather than its volume: the volume's far
    // side covers the pixels the light may reach, which from within the reach is the whole
    // view, and a far side past the far clip plane would go with the light, the pixels before
    // it left dark (the sphere is drawn a tenth larger than the reach).
    static bool drawnOverWholeView(const Ogre::Camera& camera, const Ogre::Vector3& position, float range);

    // Drops the shared point-light material at engine shut-down.
    static void releaseSharedMaterials();

private:
    void renderShadowMap();

    Ogre::Light* m_light = nullptr;
    Ogre::Vector3 m_lastShadowPosition = Ogre::Vector3::ZERO;
    bool m_shadowDrawn = false;
    // The faces of the map drawn for the casters and the place of the last gather.
    size_t m_facesDone = 0;
    Ogre::TexturePtr m_shadowMap;
};
